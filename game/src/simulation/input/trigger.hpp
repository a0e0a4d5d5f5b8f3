// The ranged trigger: fire timer, payment, magazine and reload. A fighter's trigger is her stance key.
#pragma once

#include "game/src/simulation/battle.hpp"
#include "game/src/types/net_input.hpp"

namespace game::simulation {

void apply_trigger(Battle& battle, const InputSnapshot& input);

}  // namespace game::simulation
