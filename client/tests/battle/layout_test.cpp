#include "client/src/scenes/battle/layout.hpp"

#include <gtest/gtest.h>

#include <map>

#include "client/src/scenes/battle/tree_layout.hpp"

namespace client::test {
namespace {

using namespace scenes::battle;
using game::types::UnitClass;

TEST(Lookup, GridLabels) {
  for (const auto& [id, label] : std::map<std::string, std::string>{
           {"r0_2", "Top-Right"}, {"r3_1", "?-Centre"}, {"rr1_x_0", "Mid-Left"}, {"r1", "r1"}, {"hall", "hall"}}) {
    EXPECT_EQ(grid_label(id), label);
  }
}

TEST(Lookup, TeamsComeFromTheCampaignOrElseFromTheOrderOfUnits) {
  ServerFrame frame{.units = {{.id = "a"}, {.id = "b"}, {.id = "c"}}};
  EXPECT_EQ(unit_team(frame, "b"), TeamId::A);
  EXPECT_EQ(unit_team(frame, "c"), TeamId::B);
  frame.pvp_campaign.emplace().team_b_player_ids = {"a"};
  EXPECT_EQ(unit_team(frame, "a"), TeamId::B);
  EXPECT_EQ(unit_team(frame, "b"), std::nullopt);
}

TEST(Lookup, ImpactStylesCombineWeaponCriticalAndForm) {
  EXPECT_EQ(impact_for_character("maid_form", "saber", HitKind::Critical),
            (ImpactStyle{.marked = true, .fraction = 0.55, .size = 1.1, .alt_sweep = true, .strokes = 2}));
  EXPECT_EQ(impact_for_character("", "saber", HitKind::Normal), ImpactStyle{});
  EXPECT_EQ(impact_for_character("", "hammer", HitKind::Critical), (ImpactStyle{.size = 1.35, .dots = 6}));
}

TEST(RespawnCells, EveryOfferedRoomGetsACellOfItsOwn) {
  ArenaState arena;
  arena.rooms = {{"west", "", 0, 0, 100, 900},
                 {"plaza", "", 400, 400, 100, 100},
                 {"dock", "", 800, 800, 100, 100},
                 {"pier", "", 650, 800, 100, 100}};
  protocol::RespawnInfo respawn;
  respawn.options = {{"plaza"}, {"dock"}, {"pier"}, {"r0_1", 5}, {"r0_1", 9}, {"nowhere"}};

  std::map<std::string, Vec2> corners;
  for (const RespawnCell& cell : respawn_cells(respawn, &arena)) {
    EXPECT_TRUE(corners.emplace(cell.option->room_id, cell.box.corner()).second);
  }
  EXPECT_EQ(corners, (std::map<std::string, Vec2>{
                         {"r0_1", {540, 354}}, {"plaza", {540, 464}}, {"dock", {758, 574}}, {"pier", {540, 574}}}));
}

TEST(TreeLayout, TheRootSitsBesideTheMiddleOfItsSockets) {
  const TreeLayout& layout = tree_layout_for(UnitClass::Assassin);
  EXPECT_EQ(layout.find("assassin_start")->box, Rect(40, 435, 138, 40));
  EXPECT_EQ(layout.find("assassin_socket_a")->box, Rect(190, 287, 138, 40));
  EXPECT_EQ(layout.find("assassin_second_deal")->box, Rect(490, 361, 138, 40));
  EXPECT_EQ(layout.node_at({178, 475}), layout.find("assassin_start"));
  EXPECT_EQ(layout.node_at({179, 475}), nullptr);
}

TEST(TreeLayout, EveryNodeOfEveryTreeCanBeClicked) {
  for (const UnitClass unit_class : {UnitClass::Operator, UnitClass::Assassin, UnitClass::Heiress}) {
    const TreeLayout& layout = tree_layout_for(unit_class);
    EXPECT_EQ(layout.nodes.size(), layout.tree->nodes.size());
    for (const TreeLayoutNode& node : layout.nodes) {
      EXPECT_EQ(layout.node_at(node.box.centre()), &node) << node.def->id;
      EXPECT_LE(node.box.right(), 1258) << node.def->id;
    }
  }
}

}  // namespace
}  // namespace client::test
