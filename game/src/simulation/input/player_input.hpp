// What one player's input does to its unit in a tick of play.
#pragma once

#include "game/src/simulation/battle.hpp"
#include "game/src/types/net_input.hpp"

namespace game::simulation {

// Outside PvP only the active unit is steered.
bool is_steered(const Battle& battle, std::string_view unit_id);
// Ignores whatever does not apply to the unit.
void process_player_input(Battle& battle, const InputSnapshot& input);

}  // namespace game::simulation
