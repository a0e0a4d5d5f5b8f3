// Battles for the combat tests. Their hero is a striker, whose class adds no rules of its own.
#pragma once

#include <gtest/gtest.h>

#include "game/src/simulation/combat/loadout.hpp"
#include "game/src/simulation/combat/verbs.hpp"
#include "game/tests/support/play.hpp"

namespace game::test {

// kP1 stands at (200, 250) and its opponent this far east of it.
inline constexpr Point kSwordReach{250, 250};

inline Play sparring(UnitClass unit_class = UnitClass::Striker) {
  return Play::practice(unit_class).place(kDummy, kSwordReach);
}

inline Play close_duel(UnitClass first = UnitClass::Striker, UnitClass second = UnitClass::Striker) {
  return Play::duel(first, second).place(kP2, kSwordReach);
}

inline BattleUnitConfig& hero_config(Play& play) { return *play.battle().unit_configs.find(kP1); }
inline void arm(Play& play, MeleeWeaponType blade) { hero_config(play).loadout->primary = melee_weapon(blade); }
inline void arm(Play& play, RangedWeaponType gun) { hero_config(play).loadout->secondary = ranged_weapon(gun); }

inline std::vector<FriendlyProjectile>& rounds(Play& play) { return play.state().friendly_projectiles; }
inline double heading(const FriendlyProjectile& round) { return std::atan2(round.vy, round.vx); }

}  // namespace game::test
