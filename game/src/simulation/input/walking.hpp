// A player moving their unit: when it may walk, how fast, and the tech roll.
#pragma once

#include "game/src/simulation/battle.hpp"
#include "game/src/types/net_input.hpp"

namespace game::simulation {

// How far a tech carries a unit, or the dummy, out of a combo, and the lag that follows.
inline constexpr double kTechDistance = 190.0;
inline constexpr double kTechRecoveryMs = 240.0;

void walk(Battle& battle, const InputSnapshot& input);
// At plain speed, whatever the unit's class or build.
void walk_before_round(Battle& battle, const InputSnapshot& input);
// True when the input used an open tech window.
bool try_tech_roll(Battle& battle, const InputSnapshot& input);

}  // namespace game::simulation
