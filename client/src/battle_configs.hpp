// Turns a choice of character into the records of a battle's set-up. Characters are roster indexes.
#pragma once

#include <cstddef>
#include <string>

#include "game/src/types/battle.hpp"

namespace client {

game::types::BattleUnitConfig make_unit_for_char(std::string id, std::string name, std::size_t character);

// One against one. Both players build the same party order and the same seed; each calls its own unit "You".
game::types::BattleConfig make_classic_config(const std::string& local_id, const std::string& opponent_id,
                                              std::size_t local_character, std::size_t opponent_character);

}  // namespace client
