#include <fmt/format.h>

#include "client/src/gfx/gfx.hpp"
#include "client/src/scenes/battle/render/figures.hpp"
#include "client/src/scenes/battle/render/palette.hpp"
#include "client/src/scenes/battle/render/swing3d.hpp"
#include "client/src/scenes/battle/render/unit_view.hpp"

namespace client::scenes::battle {
namespace {

using namespace gfx;

constexpr double kFlameFps = 14.0;
constexpr Color kFlameBlue = rgb(85, 153, 255);
constexpr Color kFlamePale = rgb(204, 228, 255);
constexpr Color kWispBlue = rgb(40, 95, 215);
constexpr Color kMirrorPale = rgb(190, 232, 246);

constexpr double kMirrorOpeningMs = 900.0;
constexpr double kMirrorInstallMs = 30000.0;
constexpr double kMirrorWaningMs = 3000.0;

// An orbit's near half is the lower one on screen.
Layer layer_at(double orbit_angle) { return std::sin(orbit_angle) > 0.0 ? Layer::InFront : Layer::Behind; }

// 1 as the heiress catches fire, 0 once she burns steadily.
double flare_of(double elapsed_ms) { return std::fmax(1.0 - elapsed_ms / kUncrowningIgnitionMs, 0.0); }

// Says whether the art has them.
bool queue_flames(Vec2 ground, double elapsed_ms) {
  const std::uint64_t frame = saturating_cast<std::uint64_t>(elapsed_ms * kFlameFps / 1000.0) % 8;
  const auto flame = prop(fmt::format("flame_hq_{}", frame));
  const auto bed = prop(fmt::format("flamebed_hq_{}", frame ^ 4U));
  if (!flame || !bed) return false;
  const auto stand = [&](const Picture& picture, double share_of_card, double alpha) {
    const double height = share_of_card * kCardHeight * (1.0 + 0.5 * flare_of(elapsed_ms));
    swing3d::push(swing3d::Bill{picture, above(ground, height / 2.0), 0.0, picture.size_at_height(height)},
                  with_alpha(kWhite, alpha));
  };
  stand(*bed, 0.3, 225);
  stand(*flame, 0.52, 240);
  return true;
}

struct Fire {
  double size = 1.0;
  double calm = 0.0;  // 0 to 1, just after the ignition
};

void draw_smoke(const UnitView& seen, Fire fire) {
  const double now = seen.view.now;
  for (int i = 0; i < 4; ++i) {
    const double risen = fract(now / 1600.0 + 0.27 * i);
    const Vec2 offset{7.0 * std::sin(0.0021 * now + 2.3 * i), -(30.0 * (1.0 - 0.5 * fire.calm) * risen + 4.0)};
    fill_circle(seen.body.at + offset * seen.scale,
                (8.0 * risen + 4.5) * seen.scale * fire.size * (1.0 - 0.4 * fire.calm),
                faded(rgb(22, 19, 31), 0.38 * (1.0 - risen)));
  }
}

bool draw_flame_sprites(const UnitView& seen, Fire fire, double elapsed_ms) {
  const double body_height = kCardHeight * seen.scale;
  const double width = 1.25 * body_height * fire.size * (1.0 - 0.5 * fire.calm);
  const Vec2 centre = seen.body.at - Vec2{0, 0.3 * (1.5 * width - body_height)};
  if (elapsed_ms < kUncrowningIgnitionMs) {
    constexpr double kFourFramesMs = 4000.0 / kFlameFps;
    draw_picture_centered(sprite_frame("flame_blue", elapsed_ms + kFourFramesMs), centre - Vec2{0, 2.0 * seen.scale},
                          1.45 * width, 0.0, faded(kWhite, 0.5));
  }
  return draw_picture_centered(sprite_frame("flame_blue", elapsed_ms), centre, width, 0.0, faded(kWhite, 0.9));
}

void draw_flame_rays(const UnitView& seen, Fire fire) {
  constexpr int kRays = 9;
  const double now = seen.view.now;
  for (int i = 0; i < kRays; ++i) {
    const Vec2 outward = direction(i * kTau / kRays + 0.25 * std::sin(0.0009 * now + i));
    const double strength = 0.45 * std::sin(1.7 * i + 0.014 * now) + 0.55;
    const double length = (8.0 * strength + 8.0) * seen.scale * fire.size * (1.0 - 0.45 * fire.calm);
    const Vec2 root = seen.body.at + Vec2{0.9 * outward.x, 0.81 * outward.y} * seen.body.radius;
    const Vec2 tip = root + Vec2{outward.x, 0.8 * outward.y - 0.35} * length;
    draw_line(root, tip, 3.4 * seen.scale, faded(kRoyalBlue, 0.3 * strength));
    draw_line(root, tip, 1.8 * seen.scale, faded(kFlameBlue, 0.45 * strength));
  }
  outline_circle(seen.body.at, seen.body.radius + 2.0 * seen.scale, faded(kFlameBlue, 0.3 + 0.2 * pulse(now / 90.0)));
}

// Speeds and bobs count whole turns in one cycle, so that the cycle closes; lengths are in world units.
struct Wisp {
  double speed = 0.0;
  double radius = 0.0;
  double offset = 0.0;
  double phase = 0.0;  // turns
  double bobs = 0.0;
  double bob_height = 0.0;
  double thickness = 1.0;

  bool is_thick() const { return thickness > 1.0; }
  double angle(double cycle) const { return kTau * (speed * cycle + phase); }
};
constexpr double kWispCycleMs = 3600.0;
constexpr Wisp kWisps[] = {
    {2, 19.5, -2.5, 0.35, 5, 1.6, 1.0},
    {3, 25.5, -2.5, 0.85, 4, 1.6, 1.0},
    {2, 7, -7, 0.0, 3, 0.7, 1.3},
    {2, 7, -7, 1.0 / 3.0, 4, 0.7, 1.3},
    {2, 7, -7, 2.0 / 3.0, 3, 0.7, 1.3},
    {-3, 6, -0.5, 0.17, 4, 0.6, 1.2},
    {-3, 6, -0.5, 0.17 + 1.0 / 3.0, 3, 0.6, 1.2},
    {-3, 6, -0.5, 0.17 + 2.0 / 3.0, 4, 0.6, 1.2},
};

void draw_wisp_segment(const Wisp& wisp, Vec2 from, Vec2 to, double scale, double strength) {
  const auto stroke = [&](double width, Color color, double opacity) {
    draw_line(from, to, width, faded(color, opacity * strength));
  };
  if (!wisp.is_thick()) {
    stroke(2.6 * scale, kWispBlue, 0.22);
    stroke(std::fmax(1.2 * scale, 1.0), kFlamePale, 0.38);
    return;
  }
  const double width = wisp.thickness * scale;
  stroke(1.55 * width, rgb(16, 24, 48), 0.55);
  stroke(1.15 * width, kWispBlue, 0.85);
  stroke(0.7 * width, rgb(110, 185, 255), 0.85);
  stroke(std::fmax(0.33 * width, 1.0), kFlamePale, 0.92);
}

// A wisp is the path that its head took in the last moments.
void draw_wisp(const UnitView& seen, const Wisp& wisp, double bob_phase, double elapsed_ms) {
  const int segments = wisp.is_thick() ? 5 : 6;
  Vec2 last_point;
  double last_glow = 0.0;
  for (int i = 0; i <= segments; ++i) {
    const double time = elapsed_ms - 25.0 * i;
    const double cycle = fract(time / kWispCycleMs);
    const Vec2 orbit = direction(wisp.angle(cycle));
    const double bob = std::sin(kTau * cycle * wisp.bobs + bob_phase) * wisp.bob_height;
    const Vec2 point =
        seen.hovering() + Vec2{orbit.x * wisp.radius, 0.32 * orbit.y * wisp.radius + wisp.offset + bob} * seen.scale;
    const double glow =
        (0.25 * orbit.y + 0.75) * clamp01((time - kUncrowningIgnitionMs) / 300.0) * std::sin(kPi * i / segments);
    if (i > 0) draw_wisp_segment(wisp, last_point, point, seen.scale, (last_glow + glow) / 2.0);
    last_point = point;
    last_glow = glow;
  }
}

void draw_mirror_pool(const UnitView& seen, double cycle, double strength) {
  const double breath = pulse(kTau * cycle);
  const double opacity = (0.25 * breath + 0.2) * strength;
  const Vec2 feet = seen.hovering() + Vec2{0, 0.85 * seen.body.radius};
  const Vec2 radii = Vec2{1.25 + 0.1 * breath, 0.52 + 0.05 * breath} * seen.body.radius;
  outline_ellipse(feet, radii, faded(kMirrorBlue, opacity));
  outline_ellipse(feet, radii - Vec2{2, 1}, faded(kMirrorPale, 0.8 * opacity));
}

void draw_mirror_burst(const UnitView& seen, double opened) {
  const Vec2 centre = seen.hovering();
  const double inner = seen.body.radius + (12.0 * opened + 2.0) * seen.scale;
  const double outer = inner + (10.0 * opened + 5.0) * seen.scale;
  outline_circle(centre, seen.body.radius + (20.0 * opened + 3.0) * seen.scale,
                 faded(kMirrorPale, 0.75 * (1.0 - opened)));
  for (int degrees = 20; degrees < 360; degrees += 60) {
    const Vec2 round = direction(to_radians(degrees));
    const Vec2 outward{round.x, 0.75 * round.y};
    draw_line(centre + outward * inner, centre + outward * outer, 1.8 * seen.scale,
              faded(kMirrorPale, 0.8 * (1.0 - opened)));
  }
}

void draw_mirror_shard(const UnitView& seen, double angle, double orbit_radius, double strength) {
  constexpr double kOrbitTilt = 0.42;
  const Vec2 orbit = direction(angle);
  const double opacity = clamp01((0.28 * orbit.y + 0.72) * strength);
  if (opacity <= 0.01) return;
  const Vec2 centre =
      seen.hovering() + Vec2{orbit.x * orbit_radius, kOrbitTilt * orbit.y * orbit_radius - 6.0} * seen.scale;
  const Vec2 along = direction(std::atan2(kOrbitTilt * orbit.x, -orbit.y)) * seen.scale;
  const auto facet = [&](double size, Color color, double alpha) {
    fill_diamond(centre, along * (4.6 * size), along.perpendicular() * (1.7 * size), faded(color, alpha * opacity));
  };
  facet(1.45, rgb(14, 28, 40), 0.7);
  facet(1.0, kMirrorBlue, 0.9);
  facet(0.55, kMirrorPale, 0.95);
}

}  // namespace

void draw_uncrowning_flames(const UnitView& seen, double elapsed_ms) {
  if (seen.view.camera.is_tps() && queue_flames(position_of(seen.unit), elapsed_ms)) return;
  const double flare = flare_of(elapsed_ms);
  const Fire fire{1.0 + 0.7 * flare, smoothstep((elapsed_ms - kUncrowningIgnitionMs) / 350.0)};
  draw_smoke(seen, fire);
  if (!draw_flame_sprites(seen, fire, elapsed_ms)) draw_flame_rays(seen, fire);
  if (flare <= 0.0) return;
  outline_circle(seen.body.at, seen.body.radius + (18.0 - 14.0 * clamp01(flare)) * seen.scale,
                 faded(kFlamePale, 0.55 * clamp01(flare)));
}

void draw_uncrowning_wisps(const UnitView& seen, Layer layer, double elapsed_ms) {
  if (!(elapsed_ms > kUncrowningIgnitionMs)) return;
  for (int i = 0; const Wisp& wisp : kWisps) {
    if (layer_at(wisp.angle(fract(elapsed_ms / kWispCycleMs))) == layer) draw_wisp(seen, wisp, 1.7 * i, elapsed_ms);
    ++i;
  }
}

double mirror_waning(double elapsed_ms) { return 1.0 - clamp01((kMirrorInstallMs - elapsed_ms) / kMirrorWaningMs); }

void draw_mirror_install_aura(const UnitView& seen, Layer layer, double elapsed_ms) {
  const double opened = clamp01(elapsed_ms / kMirrorOpeningMs);
  const double waning = mirror_waning(elapsed_ms);
  const double cycle = elapsed_ms / 2400.0;
  if (layer == Layer::Behind) {
    draw_mirror_pool(seen, cycle, opened * (1.0 - 0.6 * waning));
    if (opened < 1.0) draw_mirror_burst(seen, opened);
  }
  const double flicker = 1.0 - (0.35 + 0.5 * pulse(elapsed_ms / 70.0)) * waning;
  const double orbit_radius = (1.6 * (1.0 - opened) * (1.0 - opened) + 1.0) * 15.0;
  for (int shard = 0; shard < 3; ++shard) {
    const double angle = kTau * (shard / 3.0 + fract(cycle));
    if (layer_at(angle) == layer) draw_mirror_shard(seen, angle, orbit_radius, opened * flicker);
  }
}

}  // namespace client::scenes::battle
