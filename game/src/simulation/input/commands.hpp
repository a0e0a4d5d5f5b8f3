// The shop, respawn and order requests of a tick's inputs. They work during the pre-round countdown too.
#pragma once

#include <span>
#include "game/src/simulation/battle.hpp"
#include "game/src/types/net_input.hpp"

namespace game::simulation {

void apply_commands(Battle& battle, std::span<const InputSnapshot> inputs);

}  // namespace game::simulation
