// The fight step of a tick, run after every input has been applied.
#pragma once

#include "game/src/simulation/battle.hpp"

namespace game::simulation {

void update_combat(Battle& battle);

}  // namespace game::simulation
