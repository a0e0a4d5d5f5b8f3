// Whether a predicted state agrees with the server's frame of the same tick.
#pragma once

#include "game/src/types/sim_state.hpp"
#include "protocol/src/frame.hpp"

namespace client {

// The little of a tick that is compared: who is there, where, and with how many hit points.
class BodyDigest {
 public:
  explicit BodyDigest(const protocol::ServerFrame& frame);
  explicit BodyDigest(const game::types::GameSimulationState& state);

  std::uint64_t tick() const { return tick_; }
  // The largest difference in a coordinate or in hit points; infinite when the two hold different bodies.
  double distance_to(const BodyDigest& other) const;

 private:
  struct Body {
    std::string id;
    double x = 0.0;
    double y = 0.0;
    double hp = 0.0;
  };

  void sort();

  std::uint64_t tick_ = 0;
  std::vector<Body> bodies_;
};

}  // namespace client
