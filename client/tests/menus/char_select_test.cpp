#include "client/src/phase_messages.hpp"
#include "client/tests/menus/menu_stage.hpp"

namespace client::test {
namespace {

class CharSelect : public testing::Test, public MenuStage {
 protected:
  void enter_room(RoomMode mode) {
    ASSERT_TRUE(shared.connect_game());
    shared.room = {.code = "abc", .mode = mode, .peers = {"bob"}};
    scene = scenes::make_char_select(Selection::Room);
  }
};

TEST_F(CharSelect, APickIsAnnouncedOnceAndLockedByReady) {
  shared.character = 3;
  enter_room(RoomMode::Classic);
  step();
  step();
  EXPECT_THAT(sent(), ElementsAre(R"({"type":"phase_msg","data":{"data":{"classIdx":3,"unitClass":"dictator"},)"
                                  R"("from":"me","phase":"char_select","type":"char_pick"}})"));
  click(on_roster(0));
  click(kOnStart);
  click(kOnStart);
  click(on_roster(5));
  shared.character = 7;
  step();
  EXPECT_EQ(shared.character, 0U);
  EXPECT_THAT(sent(), ElementsAre(HasSubstr("char_pick"),
                                  R"({"type":"phase_msg","data":{"data":{"classIdx":0,"meleeIdx":0,"rangedIdx":0,)"
                                  R"("unitClass":"operator"},"from":"me","phase":"char_select","type":"ready"}})"));
}

TEST_F(CharSelect, APickIsReadFromTheClassAndElseFromAWholeIndex) {
  const std::pair<const char*, std::optional<std::size_t>> cases[] = {
      {R"({"data":{"unitClass":"witch","classIdx":0}})", 4},
      {R"({"data":{"unitClass":"nobody","classIdx":3}})", 0},
      {R"({"data":{"unitClass":5,"classIdx":12}})", 8},
      {R"({"data":{"classIdx":18446744073709551615}})", 8},
      {R"({"data":{"classIdx":-1}})", std::nullopt},
      {R"({"data":{"classIdx":2.0}})", std::nullopt},
      {R"({"data":[]})", std::nullopt},
      {"{}", std::nullopt}};
  for (const auto& [json, pick] : cases)
    EXPECT_EQ(phase::read(game::json::read<Value>(json).value()).pick, pick) << json;
}

TEST_F(CharSelect, OnlyThePeersReadinessStartsTheBattleAndOnlyOnce) {
  enter_room(RoomMode::Classic);
  hear_phase(R"({"type":"ready","from":"bob","data":{"unitClass":"star"}})");
  hear_phase(R"({"type":"ready","from":"bob"})");
  EXPECT_EQ(detail("remoteReady"), Value{"bob"});
  hear_phase(R"({"type":"unready","from":"bob"})");
  act(action::Ready{});
  hear_phase(R"({"type":"ready","from":"stranger","data":{"classIdx":2}})");
  hear_phase(R"({"type":"ready","from":"me"})");
  EXPECT_THAT(detail("remoteReady"), IsEmpty());
  EXPECT_FALSE(shared.room.picks.contains("stranger"));
  sent();

  for (int again = 0; again < 2; ++again) hear_phase(R"({"type":"ready","from":"bob"})");
  EXPECT_THAT(sent(), ElementsAre(testing::AllOf(HasSubstr("start_battle"), HasSubstr(R"("unitClass":"star")"))));
}

TEST_F(CharSelect, OnlyTheHostOfAFullRoomStartsItsCampaign) {
  enter_room(RoomMode::Campaign2v2);
  hear(server_msg::GameJoined{"abc", 4, 4});
  sent();
  click(kOnStart);
  shared.room.is_host = true;
  act(action::Ready{});
  hear(server_msg::GameJoined{"abc", 3, 4});
  click(kOnStart);
  EXPECT_THAT(sent(), IsEmpty());

  hear(server_msg::GameJoined{"abc", 4, 4});
  click(kOnStart);
  click(kOnStart);
  EXPECT_THAT(sent(), ElementsAre(R"({"type":"init_pvp_match","winsNeeded":5,"is2v2":true})"));
}

TEST_F(CharSelect, TheBrowserKeepsTheConnectionAndSevenClicksTurnTheAssassinsPortrait) {
  ASSERT_TRUE(shared.connect_game());
  choose(4);
  const auto click_portrait = [&](int character, int times) {
    click(on_roster(character));
    while (times-- > 0) click({300, 400});
  };
  click_portrait(1, 6);
  click_portrait(2, 1);
  click_portrait(1, 6);
  EXPECT_FALSE(shared.alternate_portrait);
  click_portrait(1, 1);
  EXPECT_TRUE(shared.alternate_portrait);

  click(kOnStart);
  click(kOnBack);
  EXPECT_EQ(scene->name(), "Lobby");
  EXPECT_TRUE(shared.game);
  EXPECT_THAT(sent(), IsEmpty());
}

}  // namespace
}  // namespace client::test
