#include "client/src/scenes/placement/placement_scene.hpp"
#include "client/tests/menus/menu_stage.hpp"

namespace client::test {
namespace {

class Placement : public testing::Test, public MenuStage {
 protected:
  void begin(const server_msg::PlacementStart& start) {
    ASSERT_TRUE(shared.connect_game());
    hear(start);
  }
  std::string status() { return dynamic_cast<scenes::placement::PlacementScene&>(*scene).status; }
};

TEST_F(Placement, ACardGoesOnAFreeOwnCellThatTheBudgetCovers) {
  begin(placement_with(41));
  click(on_cell(1, 0));
  EXPECT_EQ(status(), "Select a card first!");
  click(on_hand_of_four(0));
  click(on_cell(0, 0));
  EXPECT_EQ(status(), "Not enough budget! Need 66, have 41");
  click(on_hand_of_four(0));
  EXPECT_TRUE(detail("selectedCard").is_null());

  click(on_hand_of_four(1));
  click(on_cell(1, 2));
  click(on_cell(1, 0));
  EXPECT_EQ(status(), "Placed Infirmary! 2 cell(s) remaining");
  click(on_hand_of_four(2));
  click(on_hand_of_four(1));
  click(on_cell(1, 0));
  EXPECT_EQ(status(), "Cell already occupied!");
  click(on_cell(2, 0));
  EXPECT_EQ(detail("budget"), 0);
  EXPECT_THAT(sent(), ElementsAre(R"({"type":"place_card","cardId":"heal","position":{"row":1,"col":0}})",
                                  R"({"type":"place_card","cardId":"well","position":{"row":2,"col":0}})"));
}

TEST_F(Placement, SpendingTheMinimumFillsCheapCellsFirstWithTheCheapestCards) {
  begin(placement_with(14 + 27 + 65));
  click({1150, 60});
  EXPECT_THAT(sent(),
              ElementsAre(HasSubstr(R"("heal","position":{"row":1)"), HasSubstr(R"("well","position":{"row":0)")));
  EXPECT_EQ(status(), "Placed Ether Well! 1 cell(s) remaining");
  act(action::PlaceCardsAuto{});
  EXPECT_EQ(status(), "Not enough budget to auto-place any more rooms.");
}

TEST_F(Placement, TheServersWordSetsTheBudgetAndIsNeverCountedTwice) {
  begin(placement_with(100));
  click(on_hand_of_four(3));
  for (int again = 0; again < 2; ++again) {
    hear(server_msg::CardPlaced{"boss", {0, 0}, {}, 7});
    hear(server_msg::CardPlaced{"unknown", {1, 0}, {}, 5});
    hear(server_msg::OpponentPlaced{{0, 2}});
    hear(server_msg::PlacementReady{"bob"});
  }
  click(on_cell(2, 0));
  EXPECT_EQ(
      scene->observable().dump(),
      R"({"autoReadied":false,"budget":5.0,"cells":3,"gridFull":false,"handLeft":3,"opponentPlaced":1,"placed":1,)"
      R"("placementStarted":true,"readyPlayers":["bob"],"readySent":false,"selectedCard":null,"skillPicks":[],)"
      R"("team":"A","timeLeftMs":0.0,"timeLimitMs":null,"waitingForOpponent":false})");

  hear(placement_with(60));
  EXPECT_EQ(detail("handLeft"), 4);
  EXPECT_THAT(detail("readyPlayers"), IsEmpty());
}

TEST_F(Placement, SkillsToggleAreSentInSlotOrderAndEndWithTheirGame) {
  server_msg::PlacementStart start = placement_with(0);
  start.skills = {"maid_wide_stomp", "unknown"};
  begin(start);
  click({1000, 230});
  click({1000, 450});
  hear(server_msg::SkillsPicked{"bob", {}});
  EXPECT_THAT(sent(), ElementsAre(R"({"type":"pick_skills","skillIds":["maid_silk_elbow","maid_wide_stomp"]})",
                                  R"({"type":"pick_skills","skillIds":["maid_silk_elbow"]})"));
  EXPECT_THAT(shared.chosen_skills, ElementsAre("maid_silk_elbow"));
  shared.exit_to_lobby();
  EXPECT_TRUE(shared.chosen_skills.empty());
}

TEST_F(Placement, TheClockPlacesAndReadiesOnceShortlyBeforeItRunsOut) {
  shared.campaign_run = {.rounds = 9};
  begin(placement_with(500, 10000));
  wait(8499);
  EXPECT_EQ(shared.campaign_run->phase, RunPhase::RoomSelect);
  EXPECT_EQ(shared.campaign_run->deadline, shared.now + 10000);
  EXPECT_THAT(sent(), IsEmpty());

  wait(1);
  wait(5000);
  click({1150, 110});
  EXPECT_THAT(sent(), ElementsAre(HasSubstr("heal"), HasSubstr("well"), HasSubstr("guards"), HasSubstr("pick_skills"),
                                  R"({"type":"placement_ready"})"));
  EXPECT_EQ(detail("autoReadied"), true);
  EXPECT_EQ(detail("timeLeftMs"), 0);
  EXPECT_FALSE(shared.campaign_run->deadline);
}

// A card's name and the players' ids are only shown: they are cut when they come, to what a line of the screen shows.
TEST_F(Placement, NamesOfMegabytesAreCutWhenTheyCome) {
  const std::string huge(4 << 20, 'n');
  const std::string line(640, 'n');
  server_msg::PlacementStart start = placement_with(100);
  start.hand[1].name = huge;
  start.team_b_player_ids = {huge, "cat"};
  begin(start);
  const auto& placement = dynamic_cast<scenes::placement::PlacementScene&>(*scene);
  EXPECT_EQ(placement.versus, "A: me   vs   B: " + std::string(640 - 16, 'n'));
  click(on_hand_of_four(1));
  EXPECT_EQ(status(), "Selected: " + line + " (HEAL) — click a cell to place");
  click(on_cell(1, 0));
  EXPECT_EQ(status(), "Placed " + line + "! 2 cell(s) remaining");
  EXPECT_THAT(sent(), ElementsAre(R"({"type":"place_card","cardId":"heal","position":{"row":1,"col":0}})"));
  hear(server_msg::PlacementReady{huge});
  EXPECT_EQ(status(), line + " is ready!");
}

}  // namespace
}  // namespace client::test
