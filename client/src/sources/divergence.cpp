#include "client/src/sources/divergence.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace client {

BodyDigest::BodyDigest(const protocol::ServerFrame& frame) : tick_(frame.tick) {
  for (const auto& unit : frame.units) bodies_.push_back({unit.id, unit.x, unit.y, unit.hp});
  for (const auto& fighter : frame.fighters) bodies_.push_back({fighter.id, fighter.x, fighter.y, fighter.hp});
  sort();
}

BodyDigest::BodyDigest(const game::types::GameSimulationState& state) : tick_(state.frame_number) {
  for (const auto& [id, unit] : state.projections.projections) bodies_.push_back({id, unit.x, unit.y, unit.hp});
  for (const auto& fighter : state.enemies.fighters) {
    if (fighter.active) bodies_.push_back({fighter.id, fighter.x, fighter.y, fighter.hp});
  }
  sort();
}

// Stable, because fighters may share an id.
void BodyDigest::sort() { std::ranges::stable_sort(bodies_, {}, &Body::id); }

double BodyDigest::distance_to(const BodyDigest& other) const {
  constexpr double kInfinite = std::numeric_limits<double>::infinity();
  if (!std::ranges::equal(bodies_, other.bodies_, {}, &Body::id, &Body::id)) return kInfinite;

  double largest = 0.0;
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    for (const auto member : {&Body::x, &Body::y, &Body::hp}) {
      const double difference = std::fabs(bodies_[i].*member - other.bodies_[i].*member);
      largest = std::isnan(difference) ? kInfinite : std::fmax(largest, difference);
    }
  }
  return largest;
}

}  // namespace client
