// Presses whose outcome depends on how long they are held.
#pragma once

#include "game/src/simulation/battle.hpp"
#include "game/src/types/net_input.hpp"

namespace game::simulation {

// Advances, completes or cancels whatever the input's unit is holding.
void advance_holds(Battle& battle, const InputSnapshot& input);

}  // namespace game::simulation
