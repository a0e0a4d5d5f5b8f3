// Moves that hit along a line: beams, which have no far end, and grabs down a corridor.
#pragma once

#include <cmath>
#include <optional>
#include <vector>

#include "game/src/simulation/queries.hpp"

namespace game::simulation {

class AimLine {
 public:
  AimLine(Point origin, double angle) : origin_(origin), cos_(std::cos(angle)), sin_(std::sin(angle)) {}

  // How far ahead of the origin a point lies, and how far to either side of the line.
  double along(Point point) const { return (point.x - origin_.x) * cos_ + (point.y - origin_.y) * sin_; }
  double across(Point point) const { return std::fabs((point.x - origin_.x) * sin_ - (point.y - origin_.y) * cos_); }
  // The origin moved sideways; positive is to the left of the aim.
  Point beside(double offset) const { return {origin_.x + offset * sin_, origin_.y - offset * cos_}; }

 private:
  Point origin_;
  double cos_;
  double sin_;
};

// A beam's half-width against each kind of target.
struct BeamReach {
  double fighter = 0.0;
  double unit = 0.0;
};

// Those of the candidates that the beam touches, in their order.
inline std::vector<Target> on_beam(std::vector<Target> candidates, const AimLine& line, BeamReach reach) {
  std::erase_if(candidates, [&](const Target& target) {
    return !(line.along(target.at) >= 0.0 && line.across(target.at) <= (target.is_unit() ? reach.unit : reach.fighter));
  });
  return candidates;
}

struct Corridor {
  double length = 0.0;
  double half_width = 0.0;
};

// The candidate least far down the corridor; the first of equals.
inline std::optional<Target> first_in_corridor(const std::vector<Target>& candidates, const AimLine& line,
                                               Corridor corridor) {
  std::optional<Target> first;
  for (const Target& target : on_beam(candidates, line, {corridor.half_width, corridor.half_width})) {
    const double along = line.along(target.at);
    if (along <= corridor.length && (!first || along < line.along(first->at))) first = target;
  }
  return first;
}

}  // namespace game::simulation
