#include "game/src/systems/skill_tree.hpp"

#include <gtest/gtest.h>

#include <set>

#include "game/src/json/codec.hpp"
#include "game/src/systems/special_moves.hpp"
#include "game/src/systems/special_skills.hpp"

namespace game::systems {
namespace {

using namespace skill_tree;

TEST(SkillTree, EveryNodeCanBeBoughtInEdgeOrder) {
  const std::pair<UnitClass, std::size_t> trees[] = {
      {UnitClass::Witch, 50}, {UnitClass::Assassin, 12}, {UnitClass::Heiress, 13}};
  std::multiset<Modifier> modifiers;
  for (const auto& [unit_class, size] : trees) {
    const SkillTreeDef& tree = tree_for_class(unit_class);
    ASSERT_EQ(tree.nodes.size(), size);
    ASSERT_EQ(tree.edges.size(), size - 1);
    SkillBuild build;
    for (const SkillEdge& edge : tree.edges) {
      const SkillNodeDef* node = get_node(edge.child);
      ASSERT_TRUE(node && tree.find(edge.parent)) << edge.child;
      if (node->owned_by_default()) continue;
      EXPECT_EQ(can_buy_node(build, node->id, 5, unit_class), node->cost) << node->id;
      build.purchased_nodes.emplace_back(node->id);
      if (node->effect.kind == NodeKind::Modifier) modifiers.insert(node->effect.modifier);
    }
    EXPECT_EQ(build.purchased_nodes.size(), size - 6);
  }
  EXPECT_EQ(modifiers.size(), 34U);
  EXPECT_EQ(std::set(modifiers.begin(), modifiers.end()).size(), 34U);
}

TEST(SkillTree, RefusesAPurchaseForTheFirstReasonThatHolds) {
  using enum BuyNodeError;
  const struct {
    std::vector<std::string> owned;
    const char* node;
    std::uint32_t points;
    UnitClass unit_class;
    BuyNodeError error;
  } cases[] = {
      {{}, "assassin_socket_super", 9, UnitClass::Operator, UnknownNode},
      {{}, "assassin_socket_super", 9, UnitClass::Assassin, AlreadyOwned},
      {{"maid_b_conn_1"}, "maid_b_conn_1", 0, UnitClass::Fighter, AlreadyOwned},
      {{}, "maid_iron_shoulder", 0, UnitClass::Operator, NotConnected},
      {{}, "maid_pl_conn_1", 9, UnitClass::Operator, NotConnected},
      {{"maid_a_conn_2"}, "maid_socket_perfect_link", 1, UnitClass::Operator, NotEnoughPoints},
  };
  for (const auto& it : cases) {
    EXPECT_EQ(can_buy_node({.purchased_nodes = it.owned}, it.node, it.points, it.unit_class), std::unexpected(it.error))
        << it.node;
  }
  // The default build's granted socket connects the node above it as well as the one below.
  EXPECT_EQ(can_buy_node(default_build(), "maid_a_conn_2", 1, UnitClass::Operator), 1U);
}

TEST(SkillTree, TheDefaultBuildFillsEverySocket) {
  EXPECT_EQ(json::write(SkillBuild{}), R"({"slotted":{}})");
  const SkillBuild build = default_build();
  EXPECT_EQ(json::write(build.slotted),
            R"({"specialA":"maid_elbow_strike","specialB":"maid_tetsuzanko","specialC":"maid_howling_stomp",)"
            R"("ranged":"maid_smg_focus","super":"maid_shadows","perfectLink":"maid_perfect_link",)"
            R"("shadowBank":"maid_shadow_bank"})");
  EXPECT_EQ(build.owned_augments.size(), 7U);
  EXPECT_EQ(augments_for_class(UnitClass::Heiress).size(), 7U);
  EXPECT_EQ(augments_for_class(UnitClass::Operator).back()->id, "maid_silent_encore");
}

TEST(SkillTree, BonusesCompoundAndUnknownIdsAreIgnored) {
  const SkillBuild build{
      .purchased_nodes = {"maid_b_conn_1", "maid_b_conn_2", "maid_b_conn_3", "maid_c_conn_1", "maid_c_conn_2",
                          "nonsense", "maid_metronome", "maid_metronome", "heiress_measure", "maid_deadeye_reserve"},
      .slotted = {.special_a = "nonsense", .special_b = "maid_kanetsu_tetsuzanko", .super = "maid_silent_encore"}};
  const CompiledStats stats = compile_stats(&build);
  EXPECT_DOUBLE_EQ(stats.melee_damage_mult, 1.124864);
  EXPECT_EQ(stats.max_ether_bonus, 20.0);
  EXPECT_EQ(stats.move_speed_mult, 1.0);
  EXPECT_EQ(stats.perfect_window_bonus_ms, 50.0);
  EXPECT_EQ(stats.magazine_mult, 1.4);
  EXPECT_EQ(stats.b_special_bonus_ms, 4000.0);
  EXPECT_EQ(stats.parry_meter_mult, 1.1);
}

// Compiled stats are kept under the whole build, so a build changed in any way between two asks is compiled anew, and
// one asked again after many others is still right.
TEST(SkillTree, ABuildChangedInPlaceIsCompiledAnew) {
  SkillBuild build{.purchased_nodes = {"maid_metronome"}};
  EXPECT_EQ(compile_stats(&build).perfect_window_bonus_ms, 25.0);
  build.purchased_nodes.emplace_back("heiress_measure");
  EXPECT_EQ(compile_stats(&build).perfect_window_bonus_ms, 50.0);
  build.purchased_nodes[1] = "maid_deadeye_reserve";
  EXPECT_EQ(compile_stats(&build).perfect_window_bonus_ms, 25.0);
  EXPECT_EQ(compile_stats(&build).magazine_mult, 1.4);
  build.slotted.super = "maid_silent_encore";
  EXPECT_EQ(compile_stats(&build).parry_meter_mult, 1.1);

  const SkillBuild first{.purchased_nodes = {"maid_metronome"}};
  for (int n = 0; n < 100; ++n) {
    const SkillBuild other{.purchased_nodes = {"heiress_measure"}, .owned_augments = {std::to_string(n)}};
    ASSERT_EQ(compile_stats(&other).perfect_window_bonus_ms, 25.0);
  }
  EXPECT_EQ(compile_stats(&first).perfect_window_bonus_ms, 25.0);
  EXPECT_EQ(compile_stats(&first).magazine_mult, 1.0);
  EXPECT_EQ(compile_stats(nullptr).perfect_window_bonus_ms, 0.0);
}

TEST(SkillTree, ABuildEditsOnlyTheMoveOfTheSocketAndRoundsAtEachStep) {
  const SkillBuild build{.purchased_nodes = {"maid_iron_shoulder", "maid_slipstream"},
                         .slotted = {.special_b = "maid_kanetsu_tetsuzanko"}};
  const auto edited = [&](SpecialSlot slot) {
    SpecialMoveDef def = get_special_def(UnitClass::Operator, slot);
    apply_build_def_mods(def, &build, socket_of(slot));
    return def;
  };
  const SpecialMoveDef b = edited(SpecialSlot::B);
  EXPECT_EQ(b.melee_stats->damage, 49.0);  // 30 x 1.35 = 40.5 -> 41, x 1.2 = 49.2
  EXPECT_EQ(b.recovery_ms, 550.0);
  EXPECT_EQ(b.stun_duration_ms, 700.0);
  EXPECT_DOUBLE_EQ(edited(SpecialSlot::A).recovery_ms, 140.0);
  EXPECT_EQ(edited(SpecialSlot::C), get_special_def(UnitClass::Operator, SpecialSlot::C));
}

TEST(SpecialSkills, EditOnlyTheirOwnMove) {
  const std::vector<std::string> picks{"agent_swift_kunai", "maid_silk_elbow", "nonsense"};
  SpecialMoveDef elbow = get_special_def(UnitClass::Operator, SpecialSlot::A);
  special_skills::apply_def_mods(elbow, picks);
  EXPECT_EQ(elbow.melee_stats->range, 70.0);
  EXPECT_EQ(elbow.ether_cost, 12.0);

  SpecialMoveDef kunai = get_special_def(UnitClass::Assassin, SpecialSlot::A);
  special_skills::apply_def_mods(kunai, picks);
  EXPECT_EQ(kunai.projectile_speed, 650.0);

  EXPECT_EQ(special_skills::skills_for_slot(UnitClass::Assassin, SpecialSlot::B),
            std::vector{special_skills::get_skill("assassin_high_roller")});
  EXPECT_TRUE(special_skills::skills_for_slot(UnitClass::Witch, SpecialSlot::B).empty());
}

}  // namespace
}  // namespace game::systems
