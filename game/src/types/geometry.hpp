// A position in world units. x grows to the east and y to the south.
#pragma once

#include <cmath>

#include "game/src/json/schema.hpp"

namespace game::types {

struct Point {
  double x = 0.0;
  double y = 0.0;

  bool operator==(const Point&) const = default;
  static void describe(auto& table) {
    table.record("Point");
    table.required("x", &Point::x);
    table.required("y", &Point::y);
  }
};

// The root of the squares, which rounds differently from std::hypot: the server uses each in its own places.
inline double length_of(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }
inline double distance(Point from, Point to) { return length_of(to.x - from.x, to.y - from.y); }
inline double angle_to(Point from, Point to) { return std::atan2(to.y - from.y, to.x - from.x); }
inline Point point_along(Point from, double angle, double reach) {
  return {from.x + std::cos(angle) * reach, from.y + std::sin(angle) * reach};
}

}  // namespace game::types
