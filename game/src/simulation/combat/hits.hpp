// What a melee swing does to whom it touched.
#pragma once

#include <string_view>

#include "game/src/simulation/battle.hpp"

namespace game::simulation {

// The entry for every melee hit: on an active fighter, else on a deployed unit; any other hit is dropped.
void process_melee_hit(Battle& battle, const MeleeHitResult& touch);

// The unit's skill-build factor on melee damage, with its after-B bonus while that runs.
double build_melee_damage_mult(const Battle& battle, std::string_view unit_id);

}  // namespace game::simulation
