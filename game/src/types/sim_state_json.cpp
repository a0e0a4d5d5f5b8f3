#include "game/src/types/sim_state_json.hpp"

namespace game::json {

template const RecordTable& table_of<types::GameSimulationState>();

}  // namespace game::json
