#include "client/src/scenes/battle/render/markers.hpp"

#include "client/src/scenes/battle/render/palette.hpp"

namespace client::scenes::battle {
namespace {

using namespace gfx;

// Both shapes point down at `tip`; `grow` is in pixels.
void fill_chevron(Vec2 tip, double scale, double grow, Color color) {
  const double thickness = 2.6 * scale;
  for (const double side : {-1.0, 1.0}) {
    const Vec2 end = tip + Vec2{side * (7.0 * scale + grow), -6.0 * scale};
    fill_quad(end + Vec2{0, thickness}, end - Vec2{0, grow}, tip, tip + Vec2{0, thickness + grow}, color);
  }
}

void fill_arrowhead(Vec2 tip, double scale, double grow, Color color) {
  const Vec2 notch = tip - Vec2{0, 4.4 * scale + 0.6 * grow};
  for (const double side : {-1.0, 1.0}) {
    fill_triangle(tip + Vec2{side * (7.0 * scale + grow), -(8.0 * scale + grow)}, notch, tip, color);
  }
}

Vec2 bobbing_tip(const MarkerAnchor& anchor, double amplitude, double now) {
  return anchor.at + Vec2{0, (amplitude * std::sin(0.004 * now) - 6.0) * anchor.scale};
}

// One chevron for an ally and two for an enemy, so that the colour is not all that tells them apart.
void draw_chevrons(const MarkerAnchor& anchor, double now) {
  const auto chevron = [&](double raised) {
    const Vec2 tip = bobbing_tip(anchor, 1.8, now) - Vec2{0, raised * anchor.scale};
    fill_chevron(tip, anchor.scale, 1.5, faded(kInk, 0.9));
    fill_chevron(tip, anchor.scale, 0.0, relation_color(anchor.relation));
  };
  if (anchor.relation == Relation::Other) chevron(4.5);
  chevron(0.0);
}

void draw_own_pointer(const MarkerAnchor& anchor, double now) {
  const double opacity = anchor.opacity;
  const double scale = anchor.scale;
  if (opacity <= 0.02) return;
  const Vec2 tip = bobbing_tip(anchor, 3.0, now);
  fill_circle(tip - Vec2{0, 4.8 * scale}, (9.5 + 1.5 * pulse(0.005 * now)) * scale, faded(kOwnColor, 0.14 * opacity));
  fill_arrowhead(tip, scale, 1.6, faded(kInk, 0.9 * opacity));
  fill_arrowhead(tip, scale, 0.0, faded(kOwnColor, opacity));
  fill_arrowhead(tip, scale, -2.6 * scale, faded(rgb(216, 255, 216), 0.85 * opacity));
  fill_circle(tip - Vec2{0, 0.5 * scale}, 1.8 * scale, faded(kGold, 0.9 * opacity));
}

void draw_crosshair(Vec2 centre) {
  constexpr Color kEdge = with_alpha(kBlack, 190);
  constexpr Color kHair = rgba(255, 245, 245, 240);
  for (const Vec2 arm : std::span(kOutlineSteps).first(4)) {
    draw_line(centre + arm * 7.0, centre + arm * 17.0, 4.5, kEdge);
    draw_line(centre + arm * 7.0, centre + arm * 17.0, 2.0, kHair);
  }
  fill_circle(centre, 3.0, kEdge);
  fill_circle(centre, 1.6, kHair);
}

}  // namespace

void draw_team_markers(std::span<const MarkerAnchor> anchors, double now) {
  for (const MarkerAnchor& anchor : anchors) {
    if (anchor.relation != Relation::Own) draw_chevrons(anchor, now);
  }
  for (const MarkerAnchor& anchor : anchors) {
    if (anchor.relation == Relation::Own) draw_own_pointer(anchor, now);
  }
}

void draw_tps_reticle(const WorldView& view) {
  constexpr Color kAim = rgb(255, 90, 110);
  const Vec2 reticle{kScreenCenter.x, view.camera.reticle_y};
  const Vec2 target = view.camera.aim_to_world(reticle.x, reticle.y);
  const Vec2 radii = Vec2{1, 0.55} * (9.0 * view.scale_at(target));
  outline_ellipse(view.ground_point(target), radii + Vec2{1, 1}, with_alpha(kBlack, 130));
  outline_ellipse(view.ground_point(target), radii, with_alpha(kAim, 210));
  if (const auto* own = deployed_unit(view.frame, view.player_id)) {
    draw_line(view.body_point(position_of(*own)), view.body_point(target), 1.5, with_alpha(kAim, 60));
  }
  draw_crosshair(reticle);
}

}  // namespace client::scenes::battle
