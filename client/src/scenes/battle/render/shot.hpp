// One projectile laid out on the surface it is drawn on, and the looks of the class specials.
#pragma once

#include "client/src/scenes/battle/render/world_view.hpp"

namespace client::scenes::battle {

struct Shot {
  const WorldView& view;
  const protocol::ServerFrameProjectile& round;
  std::string_view kind;
  Pen pen;
  Vec2 at;
  double radius = 0.0;
  Vec2 velocity;
  double heading = 0.0;
  Vec2 travel;  // the unit vector of `velocity`, shrinking to nothing as the round comes to rest

  static Shot on(const Pen& pen, const WorldView& view, const protocol::ServerFrameProjectile& round);
  // For the looks that are drawn on the screen in every view.
  Shot on_screen() const { return on(Pen::on_screen(view.camera.scale), view, round); }

  const protocol::ServerFrameUnit* shooter() const {
    return round.source_id ? view.frame.find_unit(*round.source_id) : nullptr;
  }
  double pulse(double ms_per_radian) const { return gfx::pulse(view.now / ms_per_radian); }
  Vec2 behind(double length) const { return at - travel * length; }
  void streak(double length, double width, Color color) const { pen.line(behind(length), at, width, color); }
};

using ShotLook = void (*)(const Shot&);

// Null for a kind that is no class special.
ShotLook special_look(std::string_view kind);

}  // namespace client::scenes::battle
