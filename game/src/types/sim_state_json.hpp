// Include this to read or write a whole state: its tables are large, and are compiled once.
#pragma once

#include "game/src/json/codec.hpp"
#include "game/src/types/sim_state.hpp"

namespace game::json {

extern template const RecordTable& table_of<types::GameSimulationState>();

}  // namespace game::json
