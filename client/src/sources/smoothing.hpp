// Hides corrections: a unit that one has moved is drawn where it was, and glides from there to where it is.
#pragma once

#include "game/src/types/sim_state.hpp"
#include "protocol/src/frame.hpp"

namespace client {

class SmoothingOffsets {
 public:
  using Bodies = game::utils::OrderedMap<game::types::ProjectionState>;

  void add_correction(const Bodies& before, const Bodies& after);
  void decay(std::int64_t ticks);
  // Moves the units, and their swings with them, to where they are drawn.
  void apply_to(protocol::ServerFrame& frame) const;

 private:
  game::utils::OrderedMap<game::types::Point> offsets_;  // from where a unit is to where it is drawn
};

}  // namespace client
