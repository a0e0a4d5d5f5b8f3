#include <gtest/gtest.h>

#include "game/src/json/codec.hpp"
#include "game/src/systems/combo.hpp"
#include "game/src/systems/weapon.hpp"

namespace game::systems {
namespace {

using enum ChainLevel;

TEST(MeleeChain, RisesFreelyAndStepsBackToEachLevelOnce) {
  using enum ChainStep;
  const std::pair<ChainLevel, ChainStep> presses[] = {
      {A, Forward},     {A, Forward}, {B, Forward}, {B, Refused},     {C, Forward}, {C, Refused},
      {A, ReverseBeat}, {C, Forward}, {A, Refused}, {B, ReverseBeat}, {C, Forward}, {B, Refused},
  };
  WeaponSystem weapons;
  for (const auto& press : presses) {
    const auto [level, step] = press;
    ASSERT_EQ(weapons.can_chain_to("unit", level), step) << "press " << &press - presses;
    if (step != Refused) weapons.advance_chain("unit", level, step, 1000);
  }
  EXPECT_FALSE(weapons.check_chain_timeout("unit", 1600, 600));
  EXPECT_TRUE(weapons.check_chain_timeout("unit", 1601, 600));
  EXPECT_EQ(weapons.can_chain_to("unit", B), Forward);
}

TEST(MeleeChain, RewardsVarietyAndPunishesRepetition) {
  const struct {
    std::vector<ChainLevel> history;
    ChainLevel next;
    double factor;
  } cases[] = {
      {{}, A, 1.0},
      {{A}, A, 0.9},
      {{A, B}, C, 1.1},
      {{A, A, A, A, A, A}, A, 0.6},
      {{A, B, C, A, B, C}, B, 1.2},
      {{A, A, A, A, A, A, A}, B, 0.7},  // the score is capped as it goes, not only at the end
  };
  for (const auto& [history, next, factor] : cases) {
    EXPECT_DOUBLE_EQ(get_chain_diversity_multiplier(history, next), factor) << history.size();
  }
}

TEST(MeleeChain, WritesANullLevelAndLeavesAClosedLinkOut) {
  const auto weapons = json::read<WeaponSystem>(
      R"({"comboCounters":{},"chargeStartTimes":{},"chainStates":{"u":{"lastSwingTime":3,"history":["A"],"reverseBeatTargets":[]}}})");
  ASSERT_TRUE(weapons);
  EXPECT_EQ(json::write(*weapons->chain_states.find("u")),
            R"({"currentLevel":null,"lastSwingTime":3.0,"history":["A"],"reverseBeatTargets":[]})");
}

TEST(WeaponTables, FollowTheirEnumerationsAndSurviveJson) {
  for (const MeleeWeaponType type : json::enum_values<MeleeWeaponType>()) {
    EXPECT_EQ(melee_weapon(type).type, type);
    EXPECT_EQ(json::read<MeleeWeaponDef>(json::write(melee_weapon(type))).value(), melee_weapon(type));
  }
  for (const RangedWeaponType type : json::enum_values<RangedWeaponType>()) {
    EXPECT_EQ(ranged_weapon(type).type, type);
    EXPECT_EQ(json::read<RangedWeaponDef>(json::write(ranged_weapon(type))).value(), ranged_weapon(type));
  }
}

TEST(Combo, HitstunDecaysFromTheSeventhAttackOfOneAttacker) {
  ComboSystem combo;
  std::vector<double> stuns;
  for (std::uint64_t attack = 0; attack < 30; ++attack) {
    combo.on_hit("victim", "attacker", attack, 100, 0);
    stuns.push_back(combo.on_hit("victim", "attacker", attack, 100, 0));
  }
  EXPECT_EQ(stuns[5], 100);
  EXPECT_DOUBLE_EQ(stuns[6], 95);
  EXPECT_DOUBLE_EQ(stuns[11], 70);
  EXPECT_DOUBLE_EQ(stuns[29], 10);
  EXPECT_EQ(combo.on_hit("victim", "another", 30, 100, 0), 100);
}

TEST(Combo, ThreeAttacksEarnABriefTechWindow) {
  ComboSystem combo;
  for (const std::uint64_t attack : {1, 2, 3}) combo.on_hit("long", "attacker", attack, 100, 0);
  for (const std::uint64_t attack : {1, 2, 2}) combo.on_hit("short", "attacker", attack, 100, 0);
  const auto free = [](std::string_view) { return false; };

  combo.settle([](std::string_view) { return true; }, 50);
  EXPECT_EQ(combo.combos.size(), 2U);
  combo.settle(free, 100);
  combo.settle(free, 359);
  EXPECT_TRUE(combo.combos.empty());
  EXPECT_EQ(combo.tech_windows.keys(), std::vector<std::string>{"long"});
  combo.settle(free, 360);
  EXPECT_TRUE(combo.tech_windows.empty());
}

}  // namespace
}  // namespace game::systems
