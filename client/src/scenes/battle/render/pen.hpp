// Swings, rounds and beams are the same figures in every view, but on different surfaces: on the screen in pixels, or
// in third person on a level plane of the world, in world units. A pen is one such surface.
#pragma once

#include <optional>

#include "client/src/gfx/draw.hpp"

namespace client::scenes::battle {

class Pen {
 public:
  static Pen on_screen(double pixels_per_unit) { return {pixels_per_unit, std::nullopt}; }
  static Pen in_world(double height) { return {1.0, height}; }

  bool is_in_world() const { return height_.has_value(); }
  // The length of one world unit on this surface.
  double unit() const { return unit_; }
  double height() const { return height_.value_or(0.0); }
  // For a size that was tuned separately on each surface.
  double either(double screen, double world) const { return is_in_world() ? world : screen; }
  // So many world units, but never so few pixels that the stroke vanishes.
  double at_least(double units, double minimum) const { return std::fmax(units * unit_, minimum); }

  void line(Vec2 from, Vec2 to, double width, Color color) const;
  void disc(Vec2 centre, double radius, Color color) const;
  // Angles in radians; the world picks its own number of segments.
  void arc(Vec2 centre, double inner, double outer, double from, double to, int segments, Color color) const;
  // Says whether there was a picture to draw.
  bool picture(const std::optional<gfx::Picture>& picture, Vec2 centre, double length, double angle, Color tint) const;
  // A dark spot on the ground below; the screen has none.
  void shadow(Vec2 centre, double radius, double alpha) const;

 private:
  Pen(double unit, std::optional<double> height) : unit_(unit), height_(height) {}

  double unit_ = 1.0;
  std::optional<double> height_;
};

}  // namespace client::scenes::battle
