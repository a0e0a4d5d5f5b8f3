// Ray specials: hit zones that travel with their caster and hit each target once.
#pragma once

#include "game/src/simulation/battle.hpp"

namespace game::simulation {

// Advances every ray by a tick, newest first.
void update_ray_specials(Battle& battle);

// After a load: a ray read from JSON has only its move's id. Gives it the table's move with the unit's special skills,
// and drops it when the id names no ray.
void restore_ray_definitions(Battle& battle);

}  // namespace game::simulation
