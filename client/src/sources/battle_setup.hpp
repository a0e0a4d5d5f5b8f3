// From a battle's configuration to a simulation with its units on the field.
#pragma once

#include <span>

#include "game/src/simulation/game_simulation.hpp"

namespace client {

// Installs the dungeon and its walls, deploys the players on `spawn_points` in turn, and starts the campaign round.
// Enemies, and the list of opponents outside a campaign, are left to the caller or to the state that it loads.
game::simulation::GameSimulation set_up_battle(const game::types::BattleConfig& config,
                                               std::span<const game::types::Point> spawn_points = {});

}  // namespace client
