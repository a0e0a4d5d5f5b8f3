// Every page drawn, with and without art. Set VESKAR_TEST_SHOTS to a folder to look at them.
#include "client/src/characters.hpp"
#include "client/src/gfx/panels.hpp"
#include "client/tests/menus/menu_stage.hpp"
#include "client/tests/support/client_process.hpp"
#include "client/tests/support/generated_assets.hpp"
#include "client/tests/support/temp_folder.hpp"
#include "client/tests/support/window.hpp"
#include "game/src/systems/skill_tree.hpp"

namespace client::test {
namespace {

class WindowMenus : public WindowTest, public MenuStage, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (has_art()) load_generated_art();
  }
  static bool has_art() { return GetParam(); }

  Screenshot look(std::string_view name) const {
    const Screenshot shot = Screenshot::of([&] { scene->draw(shared); });
    shot.keep(fmt::format("menu_{}_{}", name, has_art() ? "art" : "plain"));
    return shot;
  }
};

constexpr Rect kBackArea{40, 40, 120, 44};

TEST_P(WindowMenus, TheMainMenuKeepsEveryChipsTextInsideItsChip) {
  const Screenshot first = look("main");
  EXPECT_EQ(first.at({757, 259}), has_art() ? kFloorTile : gfx::rgb(168, 26, 36)) << "the picture, or the moon";
  EXPECT_GT(first.count(gfx::kInfo, {374, 276, 114, 20}), 100);
  EXPECT_EQ(first.count(gfx::kInfo, {0, 196, 500, 200}), first.count(gfx::kInfo, {374, 196, 114, 200}));

  shared.choices = {.battle_difficulty = Difficulty::Hard, .is_2v2 = true, .foe = 2, .second_foe = 3, .ally = 2};
  click(on_entry(3));
  wait(80);
  const Screenshot chosen = look("main_2v2");
  EXPECT_GT(chosen.count(gfx::kBad, {374, 297, 114, 20}), 100);
  EXPECT_EQ(chosen.count(kSpriteCoat, {996, 798, 64, 76}) > 0, has_art()) << "the foe's portrait";
  wait(120);
  EXPECT_EQ(look("multiplayer").count(gfx::kBad, {374, 297, 114, 20}), 0);
}

TEST_P(WindowMenus, TheRoomPagesListEightRoomsAndOfferAWayBackOnlyWhenThereIsOne) {
  choose(3);
  choose(2);
  step({.typed = U"abc-123"});
  EXPECT_GT(look("join").count(gfx::kPanel, kBackArea), 0);
  click(kOnBack);
  choose(1);
  hear_signal(signal_reply::RoomList{});
  look("no_rooms");
  // The status is centred by its estimated width, 1440 for 120 bytes at size 20, and drawn whole: 80 past each edge.
  const std::string status = std::exchange(shared.status, std::string(120, 'M'));
  const Screenshot long_status = look("long_status");
  EXPECT_GT(long_status.count(gfx::kTextDim, {0, 190, 30, 20}), 0);
  EXPECT_GT(long_status.count(gfx::kTextDim, {1250, 190, 30, 20}), 0);
  shared.status = status;
  hear_signal(signal_reply::RoomList{std::vector<protocol::RoomListEntry>(12, {"abc-123", 1})});
  const Screenshot list = look("rooms");
  EXPECT_EQ(list.at({410, 730}), gfx::kPanel);
  EXPECT_EQ(list.at({410, 790}), gfx::kBackground);

  click({640, 320});
  hear_signal(signal_reply::Joined{"abc-123", {"bob-4242-17"}});
  EXPECT_EQ(look("waiting").count(gfx::kPanel, kBackArea), 0);
  hear_signal(signal_reply::Error{"Room is full"});
  const Screenshot refused = look("refused");
  EXPECT_GT(refused.count(gfx::kPanel, kBackArea), 0);
  EXPECT_GT(refused.count(gfx::kBad, {0, 700, 1280, 20}), 100);
}

TEST_P(WindowMenus, SettingsAndControlsShowWhatIsChosen) {
  choose(6);
  const Screenshot before = look("settings");
  // Each row's value box covers most of its red disc, which shows only right of the box: on the first row, which is
  // selected and lifted by 3, at 235 of 255 over the lifted panel; on the third at 150 over the dark one.
  struct Emblem {
    Vec2 under_the_box, beside_it;
    Color panel, disc;
  };
  for (const auto& [under_the_box, beside_it, panel, disc] :
       {Emblem{{918, 252}, {929, 264}, gfx::rgb(38, 31, 33), gfx::rgb(186, 40, 47)},
        Emblem{{921, 387}, {932, 399}, gfx::rgb(21, 18, 22), gfx::rgb(126, 31, 37)}}) {
    EXPECT_EQ(before.at(under_the_box), panel);
    const Color seen = before.at(beside_it);
    EXPECT_NEAR(seen.r, disc.r, 1) << beside_it.y;
    EXPECT_NEAR(seen.g, disc.g, 1) << beside_it.y;
    EXPECT_NEAR(seen.b, disc.b, 1) << beside_it.y;
  }
  click({640, 460});
  EXPECT_GT(look("settings_changed").count_differences(before, {700, 438, 240, 54}), 100);
  click(kOnBack);

  choose(5);
  EXPECT_EQ(look("controls").count(gfx::kTextBright, {200, 100, 880, 110}), 0) << "no header over the help";
  click({300, 680});
  const Screenshot capturing = look("controls_capturing");
  EXPECT_EQ(capturing.at({104, 658}), gfx::kPanelLit);
  EXPECT_EQ(capturing.count(gfx::kTextBright, {0, 800, 1280, 52}),
            capturing.count(gfx::kTextBright, {660, 800, 280, 52}));
}

TEST_P(WindowMenus, TheSkillTreeShowsWhatIsOwnedAndExplainsWhatIsHovered) {
  scene = scenes::make_lobby(scenes::LobbyEntry::SkillTree);
  EXPECT_EQ(look("tree_loading").count(gfx::kAccent, {0, 200, 1280, 700}), 0);

  game::types::SkillBuild build = game::systems::skill_tree::default_build();
  hear(server_msg::SkillState{"me", 2, build});
  const Screenshot stock = look("tree");
  build.purchased_nodes.emplace_back("maid_b_conn_1");
  shared.campaign_run = {.rounds = 9, .round = 2, .phase = RunPhase::Upgrade};
  hear(server_msg::SkillState{"me", 1, build, "not enough points"});
  const Screenshot bought = Screenshot::of([&] { scene->draw(shared); });
  EXPECT_GT(bought.count_differences(stock, {628, 425, 24, 24}), 20);
  EXPECT_EQ(bought.count_differences(stock, {0, 520, 1280, 440}), 0);
  step({{.mouse = {725, 532}}});
  EXPECT_GT(look("tree_tooltip").count_differences(bought, {743, 544, 330, 200}), 20000);

  for (const std::size_t character : {1, 6}) {
    shared.character = character;
    step();
    look(fmt::format("tree_{}", characters::kRoster[character].key));
  }
}

TEST_P(WindowMenus, EveryBiographyFitsItsPage) {
  choose(4);
  for (int index = 0; const characters::RosterEntry& character : characters::kRoster) {
    click(on_roster(index++));
    const Screenshot page = look(fmt::format("roster_{}", character.key));
    EXPECT_EQ(page.count(kSpriteCoat, {150, 258, 300, 375}) > 0, has_art());
    for (const Rect margin : {Rect{1270, 240, 10, 720}, Rect{0, 936, 1280, 24}}) {
      EXPECT_EQ(page.count(gfx::kBackground, margin), margin.width * margin.height) << character.key;
    }
  }
}

TEST_P(WindowMenus, TheSelectionShowsWhoPicksWhomAndNoMoreSeatsThanFit) {
  choose(2);
  look("select_practice");
  shared.choices.foe = 14;
  scene = scenes::make_char_select(Selection::CampaignRun);
  look("select_run");

  shared.room = {.code = "abc-123", .peers = {"bob", "cat"}};
  scene = scenes::make_char_select(Selection::Room);
  hear_phase(R"({"type":"ready","from":"bob","data":{"classIdx":4}})");
  hear_phase(R"({"type":"char_pick","from":"cat","data":{"classIdx":4}})");
  const Screenshot classic = look("select_classic");
  EXPECT_EQ(classic.at({596, 110}), gfx::kTeamAColor);
  EXPECT_EQ(classic.at({614, 110}), gfx::kInfo);
  EXPECT_GT(classic.count(gfx::kGood, {732, 774, 100, 16}), 50) << "READY!";

  shared.room.mode = RoomMode::Campaign2v2;
  hear(server_msg::GameJoined{"", 3, 4});
  const Screenshot four = look("select_campaign");
  EXPECT_EQ(four.at({106, 810}), gfx::kPanel);
  hear(server_msg::GameJoined{"", 3, 4000000000});
  EXPECT_EQ(Screenshot::of([&] { scene->draw(shared); }).count_differences(four), 0);
}

TEST_P(WindowMenus, ThePlacementPricesTheSelectedCardOnEveryFreeCell) {
  ASSERT_TRUE(shared.connect_game());
  hear(placement_with(70, 60000));
  click(on_hand_of_four(1));
  click(on_cell(2, 0));
  hear(server_msg::OpponentPlaced{{0, 2}});
  click(on_hand_of_four(0));
  const Screenshot choosing = look("placement");
  EXPECT_GT(choosing.count(gfx::kBad, {340, 142, 128, 176}), 20) << "66 is more than the 43 left";
  EXPECT_GT(choosing.count(gfx::kGood, {340, 330, 128, 176}), 20);

  shared.campaign_run = {.rounds = 9};
  shared.character = 8;
  server_msg::PlacementStart start = placement_with(300, 9000);
  start.team = game::types::TeamId::B;
  hear(start);
  click({1000, 340});
  act(action::PlaceCardsAuto{});
  act(action::PlacementReady{});
  shared.game.reset();
  const Screenshot ready = look("placement_ready");
  EXPECT_GT(ready.count(gfx::kGood, {1060, 100, 190, 30}), 50);
  EXPECT_EQ(ready.count(gfx::kTextBright, {1050, 40, 208, 40}), 0) << "nothing left to spend on";
}

INSTANTIATE_TEST_SUITE_P(Window, WindowMenus, testing::Bool(),
                         [](const auto& art) { return art.param ? "WithArt" : "Plain"; });

class WindowIntro : public WindowTest, public MenuStage {
 protected:
  void begin(const std::filesystem::path& assets) {
    scene = scenes::make_intro();
    scene->ensure_loaded(assets.string());
  }
  Screenshot look_at(double ms) {
    wait(ms - shared.now);
    const Screenshot shot = Screenshot::of([&] { scene->draw(shared); });
    shot.keep(fmt::format("intro_{:.0f}", ms));
    return shot;
  }
};

TEST_F(WindowIntro, PlaysItsCutsAndWaitsOnTheTitle) {
  begin(generated_assets());
  EXPECT_EQ(look_at(1000).at({640, 480}), kSpriteCoat);
  const Screenshot split = look_at(2470);
  EXPECT_EQ(split.at({640, 480}), kFloorTile) << "a half of the last picture";
  EXPECT_NE(split.at({1100, 700}), kFloorTile) << "the gap between the halves";
  look_at(7020);
  EXPECT_EQ(detail("introPhase"), "title");
  EXPECT_EQ(look_at(7112).at({5, 5}), gfx::kWhite);
  EXPECT_EQ(look_at(9300).at({5, 5}), gfx::kBlack);
  click({});
  EXPECT_EQ(scene->name(), "Lobby");
}

TEST_F(WindowIntro, APressSkipsToTheTitleAndABrokenPictureSkipsItAll) {
  begin(generated_assets());
  step({.first_pressed = bindings::key(KEY_X)});
  EXPECT_EQ(scene->observable().dump(), R"({"introElapsedMs":7259.0,"introFrame":8,"introPhase":"title"})");

  const TempFolder assets;
  std::filesystem::copy(generated_assets() / "intro", assets.path() / "intro");
  assets.write("intro/duel_f1.png", "not a picture");
  testing::internal::CaptureStderr();
  begin(assets.path());
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("duel_f1.png — skipping intro"));
  step();
  EXPECT_EQ(scene->name(), "Lobby");
}

TEST_F(WindowIntro, QuittingMidwayEndsCleanly) {
  const TempFolder home;
  const std::string script = home.write("quit.json", R"({"actions":[{"at_ms":200,"type":"quit"}]})");
  const ClientRun run = run_client(home, {"--mute", "--assets", generated_assets(), "--script", script});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_THAT(run.err, testing::AllOf(HasSubstr("[intro] 9 keyframes loaded"), testing::Not(HasSubstr("-> Lobby"))));
}

}  // namespace
}  // namespace client::test
