// The set-up of a practice battle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/src/types/battle.hpp"

namespace game::simulation {
class GameSimulation;
}

namespace client {

enum class PracticeLayout : std::uint8_t {
  OpenArena,
  AkibaMockup,  // one street-sized room with a few blocks, to look at the theme without a server
};

// One player and the training dummy, for offline and online practice alike. `character` is a roster index.
game::types::BattleConfig practice_battle_config(const std::string& player_id, std::size_t character);

// A practice battle ready for its first tick.
game::simulation::GameSimulation build_practice_sim(game::types::BattleConfig config, PracticeLayout layout);

}  // namespace client
