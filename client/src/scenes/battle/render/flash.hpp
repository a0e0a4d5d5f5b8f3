// One effect at one moment of its life, with the strokes that effects are made of. Sizes are in world units.
#pragma once

#include "client/src/scenes/battle/fx.hpp"
#include "client/src/scenes/battle/render/world_view.hpp"

namespace client::scenes::battle {

struct Flash {
  const WorldView& view;
  const Fx& effect;
  Vec2 at;             // on screen
  double scale = 1.0;  // pixels per world unit
  double gone = 0.0;   // the share of its life that has passed
  double left = 1.0;   // and the rest

  double seen_angle(double world_angle) const { return screen_angle(view.camera, world_angle); }
  // Rises from 0 to 1 and falls back over the life.
  double swell() const { return std::sin(kPi * gone); }
  Vec2 out(double angle, double distance) const { return at + direction(angle) * (distance * scale); }
  // A width in pixels that does not vanish when the view is far out.
  double stroke(double width) const { return std::fmax(width * scale, 1.0); }

  void disc(double radius, Color color) const { gfx::fill_circle(at, radius * scale, color); }
  void outline(double radius, Color color) const { gfx::outline_circle(at, radius * scale, color); }
  void ring(double inner, double outer, int segments, Color color) const {
    gfx::fill_ring(at, inner * scale, outer * scale, segments, color);
  }
  // Evenly spread lines from one radius to another; `pixels` wide.
  void spokes(int count, double first_angle, double from, double to, double pixels, Color color) const {
    for (int i = 0; i < count; ++i) {
      const double angle = first_angle + i * kTau / count;
      gfx::draw_line(out(angle, from), out(angle, to), pixels, color);
    }
  }
};

// The cues of special moves.
void draw_effect(const Flash& flash, const fx::MoveText& label);
void draw_effect(const Flash& flash, fx::GrabFlash);
void draw_effect(const Flash& flash, fx::PokerFlash);
void draw_effect(const Flash& flash, fx::PantyFlash);
void draw_effect(const Flash& flash, fx::WitchCharging);
void draw_effect(const Flash& flash, fx::ChargeReady);
void draw_effect(const Flash& flash, fx::UnblockableTell);
void draw_effect(const Flash& flash, fx::ChargeBreak burst);
void draw_effect(const Flash& flash, fx::ArtilleryMarker marker);
void draw_effect(const Flash& flash, fx::OrbitalMarker marker);
void draw_effect(const Flash& flash, fx::OrbitalImpact impact);
void draw_effect(const Flash& flash, fx::PerfectLinkFlash);
void draw_effect(const Flash& flash, fx::LinkWindow glint);
void draw_effect(const Flash& flash, fx::PassataSotto saber);
void draw_effect(const Flash& flash, fx::CriticalFlash);
void draw_effect(const Flash& flash, fx::ShadowGuard);

}  // namespace client::scenes::battle
