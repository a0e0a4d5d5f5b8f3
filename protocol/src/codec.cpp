#include "protocol/src/codec.hpp"

#include "game/src/types/sim_state.hpp"

namespace game::json {

void Form<protocol::SharedState>::read(const Source& source, protocol::SharedState& state) {
  auto fresh = std::make_shared<types::GameSimulationState>();
  Form<types::GameSimulationState>::read(source, *fresh);
  state = std::move(fresh);
}

void Form<protocol::SharedState>::write(std::string& text, const protocol::SharedState& state) {
  Form<types::GameSimulationState>::write(text, *state);
}

}  // namespace game::json
