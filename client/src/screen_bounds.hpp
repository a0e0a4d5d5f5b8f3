// Where a box of the 3D world falls on the screen.
#pragma once

#include <array>
#include <cmath>

#include "client/src/view.hpp"

namespace client {

constexpr std::array<Vec3, 8> corners_of(const Box& box) {
  std::array<Vec3, 8> corners;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    corners[i] = {i & 1 ? box.max.x : box.min.x, i & 4 ? box.max.y : box.min.y, i & 2 ? box.max.z : box.min.z};
  }
  return corners;
}

// The rectangle around those of a box's corners that lie in front of the eye.
struct ScreenBounds {
  Vec2 min{HUGE_VAL, HUGE_VAL};
  Vec2 max{-HUGE_VAL, -HUGE_VAL};
  int corners = 0;

  ScreenBounds(const Persp& persp, const ViewBasis& view, const Box& box) {
    for (const Vec3 corner : corners_of(box)) {
      const std::optional<Vec2> point = persp.project(view, corner);
      if (!point) continue;
      min = {std::fmin(min.x, point->x), std::fmin(min.y, point->y)};
      max = {std::fmax(max.x, point->x), std::fmax(max.y, point->y)};
      ++corners;
    }
  }

  Rect rect() const { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
  // Touching edges count.
  bool overlaps(Rect other) const {
    return min.x <= other.right() && min.y <= other.bottom() && max.x >= other.x && max.y >= other.y;
  }
  // A box that reaches behind the eye may cover any part of the screen.
  bool on_screen() const { return corners < 8 || overlaps(kScreen); }
};

}  // namespace client
