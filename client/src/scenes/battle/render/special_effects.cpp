#include "client/src/gfx/gfx.hpp"
#include "client/src/scenes/battle/render/figures.hpp"
#include "client/src/scenes/battle/render/flash.hpp"
#include "client/src/scenes/battle/render/palette.hpp"

namespace client::scenes::battle {
namespace {

using namespace gfx;

constexpr Color kDangerRed = rgb(255, 51, 51);
constexpr Color kShadowViolet = rgb(154, 108, 255);

// The panties do not fade: a wave is there or it is not.
void draw_panty_wave(const Flash& flash, double delay, double endurance) {
  constexpr int kCount = 16;
  const double flown = flash.gone - delay;
  if (flown <= 0.0 || endurance * flash.left <= 0.22) return;
  const double spread = 1.0 - std::pow(1.0 - flown, 3);
  for (int i = 0; i < kCount; ++i) {
    draw_panty(flash.out(0.6 * flown + i * kTau / kCount, 200.0 * spread), (13.0 - 4.0 * spread) * flash.scale);
  }
}

}  // namespace

void draw_effect(const Flash& flash, const fx::MoveText& label) {
  draw_text(label.text, flash.at - Vec2{20, 24.0 + 14.0 * flash.gone}, 14, faded(kMoveNameColor, flash.left));
}

void draw_effect(const Flash& flash, fx::GrabFlash) {
  const double radius = 32.0 * flash.left + 12.0;
  flash.ring(radius, radius + 2.5, 28, with_alpha(kDangerRed, 216));
  flash.disc(3.0, faded(kDangerRed, 0.6 * flash.left));
}

void draw_effect(const Flash& flash, fx::PokerFlash) {
  const double radius = 30.0 * flash.gone + 8.0;
  const double dashes = 34.0 * flash.left + 8.0;
  flash.ring(0.9 * radius, radius, 28, faded(kShadowViolet, 0.75 * flash.left));
  flash.disc(3.0, faded(kShadowViolet, 0.5 * flash.left));
  flash.spokes(8, 1.4 * flash.gone, dashes, dashes - 6.0, 1.6 * flash.scale, faded(kIceBlue, flash.left));
}

void draw_effect(const Flash& flash, fx::PantyFlash) {
  const double glare = 1.0 - flash.gone / 0.35;
  if (glare > 0.0) {
    const double radius = 26.0 * glare + 34.0;
    flash.disc(1.4 * radius, faded(kHotPink, 0.5 * glare));
    flash.disc(radius, faded(kWhite, 0.85 * glare));
  }
  const double shock = (1.0 - flash.left * flash.left) * 320.0;
  if (shock * flash.scale > 4.0) flash.ring(shock - 4.0, shock + 4.0, 48, faded(rgb(255, 51, 170), 0.8 * flash.left));
  draw_panty_wave(flash, 0.0, 1.0);
  draw_panty_wave(flash, 0.1, 0.6);
}

void draw_effect(const Flash& flash, fx::WitchCharging) {
  const double radius = 20.0 * flash.gone + 18.0;
  flash.ring(radius - 3.0, radius + 3.0, 32, faded(rgb(255, 51, 85), 0.85 * flash.swell()));
  flash.disc(7.0 * flash.swell(), faded(rgb(255, 204, 102), 0.7 * flash.swell()));
}

void draw_effect(const Flash& flash, fx::ChargeReady) {
  const double glow = 0.4 * flash.swell() + 0.6;
  flash.ring(16.5, 23.5, 36, faded(kYellow, glow));
  flash.ring(28.0, 32.0, 36, faded(kYellow, glow));
  flash.disc(6.0 * glow, faded(kWhite, 0.8 * glow));
}

void draw_effect(const Flash& flash, fx::UnblockableTell) {
  const Color color = faded(kYellow, 0.25 * flash.swell() + 0.35);
  flash.ring(32.5, 35.5, 40, color);
  flash.ring(43.0, 45.0, 40, color);
}

void draw_effect(const Flash& flash, fx::ChargeBreak burst) {
  const double radius = 30.0 * flash.gone + 10.0;
  flash.disc(1.5 * radius, faded(rgb(170, 51, 255), 0.5 * flash.left));
  flash.disc(flash.left * radius, faded(kWhite, 0.9 * flash.left));
  flash.spokes(8, flash.seen_angle(burst.angle), radius, 60.0 * flash.gone + 18.0, 2.5 * flash.scale,
               faded(rgb(221, 136, 255), 0.85 * flash.left));
}

void draw_effect(const Flash& flash, fx::ArtilleryMarker marker) {
  const Color blink = faded(kDangerRed, (std::fabs(std::sin(8.0 * flash.gone)) * 0.25 + 0.35) * flash.left);
  const double closing = flash.left * marker.radius;
  flash.outline(marker.radius, blink);
  flash.outline(0.66 * marker.radius, faded(rgb(255, 85, 51), 0.4 * flash.left));
  flash.ring(closing - 2.5, closing + 2.5, 36, faded(rgb(255, 221, 51), flash.left));
  flash.spokes(4, 0.0, 0.5 * marker.radius, marker.radius, 2.0 * flash.scale, blink);
}

void draw_effect(const Flash& flash, fx::OrbitalMarker marker) {
  constexpr Color kCool = rgb(136, 204, 255);
  constexpr Color kWarm = rgb(255, 238, 136);
  constexpr double kTick = 7.0;
  constexpr double kBeamFrom = 0.66;
  const double quickening = 0.3 + 0.3 * std::fabs(std::sin((14.0 * flash.gone + 6.0) * flash.gone));
  const double closing = (2.2 - 1.2 * flash.gone) * marker.radius;
  flash.outline(marker.radius, faded(kCool, quickening * flash.left));
  flash.outline(0.55 * marker.radius, faded(kCool, 0.25 * flash.left));
  flash.ring(closing - 2.0, closing + 2.0, 32, faded(flash.gone > 0.85 ? kWarm : kCool, 0.9 * flash.left));

  const Color ticks = faded(kCool, 0.95 * flash.left);
  for (int i = 0; i < 4; ++i) {
    const double angle = 0.9 * kPi * flash.gone + i * kPi / 2.0;
    const Vec2 rim = flash.out(angle, marker.radius);
    const Vec2 outward = direction(angle) * (kTick * flash.scale);
    draw_line(rim + outward.perpendicular(), rim - outward.perpendicular(), 2.0 * flash.scale, ticks);
    draw_line(rim, rim - outward, 2.0 * flash.scale, ticks);
  }

  if (flash.gone <= kBeamFrom) return;
  const double fallen = (flash.gone - kBeamFrom) / (1.0 - kBeamFrom);
  const Vec2 top = Vec2{2.0 + 10.0 * (1.0 - fallen), 20.0 + 220.0 * (1.0 - fallen)} * flash.scale;
  fill_triangle(flash.at - top, flash.at, flash.at + Vec2{top.x, -top.y}, faded(kWarm, 0.55 * fallen * flash.left));
}

void draw_effect(const Flash& flash, fx::OrbitalImpact impact) {
  const double radius = (0.85 * flash.gone + 0.15) * impact.radius;
  flash.disc(radius, faded(kWhite, 0.45 * flash.left));
  flash.ring(radius - 3.0, radius + 3.0, 36, faded(rgb(255, 221, 153), flash.left));
  draw_line(flash.at, flash.at - Vec2{0, 70.0 * flash.gone * flash.scale}, 6.0 * flash.left * flash.scale + 1.0,
            faded(rgb(221, 204, 204), 0.5 * flash.left));
}

void draw_effect(const Flash& flash, fx::PerfectLinkFlash) {
  const double radius = 22.0 * flash.gone + 8.0;
  const double spokes = 20.0 * flash.gone + 10.0;
  flash.ring(radius, radius + 2.0, 28, faded(kGold, flash.left));
  flash.outline(0.72 * radius, faded(kWhite, 0.9 * flash.left));
  flash.disc(2.5, faded(kWhite, flash.left));
  flash.spokes(6, 0.6 * flash.gone, spokes, spokes + 6.0 * flash.left + 6.0, 1.5 * flash.scale,
               faded(kGold, flash.left));
}

void draw_effect(const Flash& flash, fx::LinkWindow glint) {
  constexpr Color kGlint = rgb(255, 255, 242);
  const double length = 5.0 * flash.swell() + 3.0;
  flash.spokes(4, flash.seen_angle(glint.angle) + kPi / 4.0, -0.3 * length, length, flash.stroke(1.0),
               faded(kGlint, 0.55 * flash.swell()));
  flash.disc(1.5, faded(kGlint, 0.4 * flash.swell()));
}

void draw_effect(const Flash& flash, fx::PassataSotto saber) {
  const Pen pen = flash.view.shot_pen();
  const double angle = flash.view.heading(pen, saber.angle);
  const Vec2 centre =
      flash.view.place(pen, position_of(flash.effect)) + direction(angle) * ((150.0 * flash.gone + 30.0) * pen.unit());
  const double length = pen.either(80.0, kSaberLength) * pen.unit();
  if (pen.picture(prop("weapon_saber"), centre, length, angle, faded(kRoyalBlue, 0.6 * flash.swell()))) return;
  draw_plain_saber(pen, centre, direction(angle) * (length / 2.0), faded(kRoyalBlue, 0.55 * flash.swell()),
                   faded(kWhite, 0.7 * flash.swell()));
}

void draw_effect(const Flash& flash, fx::CriticalFlash) {
  const Color red = faded(rgb(255, 48, 48), flash.left);
  const double radius = 26.0 - 17.0 * flash.gone;
  flash.ring(radius, radius + 1.8, 24, red);
  flash.spokes(4, 0.0, 0.55 * radius, radius + 6.0, flash.stroke(1.6), red);
  flash.disc(4.5, faded(kWhite, 1.0 - 2.2 * flash.gone));
}

void draw_effect(const Flash& flash, fx::ShadowGuard) {
  const double radius = 16.0 * flash.gone + 5.0;
  const double spokes = 6.0 * flash.gone + 4.0;
  flash.ring(radius, radius + 1.6, 20, faded(kShadowViolet, 0.8 * flash.left));
  flash.spokes(5, 0.5 * flash.gone, spokes, spokes + 8.0 * flash.left + 10.0, flash.stroke(1.6),
               faded(kShadowViolet, flash.left));
  flash.disc(3.0, faded(kWhite, 0.9 * (1.0 - 2.4 * flash.gone)));
}

}  // namespace client::scenes::battle
