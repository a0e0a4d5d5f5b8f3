#include "client/src/scenes/battle/render/projectiles.hpp"

#include <limits>

#include "client/src/gfx/gfx.hpp"
#include "client/src/scenes/battle/render/figures.hpp"
#include "client/src/scenes/battle/render/palette.hpp"
#include "client/src/scenes/battle/render/shot.hpp"
#include "client/src/scenes/battle/render/swing3d.hpp"
#include "game/src/systems/assassin_poker.hpp"

namespace client::scenes::battle {
namespace {

using namespace gfx;

Vec2 velocity_on(const Pen& pen, const Camera& camera, const auto& round) {
  const Vec2 velocity{round.vx, round.vy};
  return pen.is_in_world() || velocity == Vec2{} ? velocity : camera.world_velocity_to_screen(round.vx, round.vy);
}

// Up to 2.5 world units either way, the same for the same place.
Vec2 smoke_drift(Vec2 seed) { return Vec2{fract(seed.x * 11.3) - 0.5, fract(seed.y * 17.9) - 0.5} * 5.0; }

void trace(const Shot& shot, Color color) { draw_tracer(shot.pen, shot.at, shot.radius, shot.velocity, color); }

void draw_generic(const Shot& any) {
  const Shot shot = any.on_screen();
  if (shot.round.is_semtex.value_or(false)) {
    fill_circle(shot.at, shot.radius, rgb(204, 68, 34));
    outline_circle(shot.at, shot.radius + 2.0, rgba(255, 170, 68, 220));
  } else if (shot.round.bouncy.value_or(false)) {
    fill_circle(shot.at, shot.radius, rgb(102, 221, 153));
  } else {
    trace(shot, rgb(255, 216, 102));
  }
}

void draw_sniper_round(const Shot& shot) {
  shot.streak(9.0 * shot.radius, shot.pen.either(2.0, 1.6), with_alpha(kSniperPale, 140));
  trace(shot, rgb(204, 221, 255));
}

void draw_light_barrett_round(const Shot& shot) {
  shot.streak(7.0 * shot.radius, shot.pen.either(shot.pen.at_least(1.6, 1.0), 1.3), with_alpha(kBarrettGold, 114));
  trace(shot, kBarrettGold);
}

void draw_barrett_round(const Shot& shot) {
  const double unit = shot.pen.unit();
  for (int puff = 1; puff <= 7; ++puff) {
    shot.pen.disc(shot.behind(26.0 * puff * unit) + smoke_drift(shot.at + Vec2{puff, puff}) * unit,
                  (1.5 * puff + 2.2) * unit, faded(kGunSmoke, (1.0 - puff / 8.0) * 0.16));
  }
  trace(shot, kBarrettGold);
}

void draw_staked_round(const Shot& shot) {
  constexpr Color kViolet = rgb(200, 124, 255);
  const Pen& pen = shot.pen;
  const double shimmer = pulse(0.05 * shot.round.x + 0.02 * shot.view.now);
  const double length = 14.0 * shot.radius;
  shot.streak(length, pen.either(pen.at_least(4.0, 2.0), 3.2), faded(kViolet, 0.25 + 0.2 * shimmer));
  shot.streak(0.6 * length, pen.either(pen.at_least(1.8, 1.0), 1.4), faded(kChipGold, 0.7 + 0.25 * shimmer));
  for (int i = 1; i <= 4; ++i) {
    const Vec2 wobble = direction(1.7 * i + 0.012 * shot.view.now) * (4.0 * pen.unit());
    pen.disc(shot.behind(9.0 * i * pen.unit()) + wobble, pen.either(1.4, 1.2) * pen.unit(),
             faded(kViolet, (1.0 - i / 5.0) * 0.55));
  }
  trace(shot, kChipGold);
}

// The smoke never reaches back past whoever fired.
void draw_rocket_smoke(const Shot& shot) {
  constexpr int kPuffs = 18;
  constexpr double kStillHot = 0.35;
  const Pen& pen = shot.pen;
  const auto* shooter = shot.shooter();
  const double flown = shooter ? (shot.at - shot.view.place(pen, position_of(*shooter))).length()
                               : std::numeric_limits<double>::infinity();
  const Vec2 ahead = direction(shot.heading);
  for (int puff = 1; puff <= kPuffs; ++puff) {
    const double along = pen.either(8.0, 6.0) * puff * pen.unit();
    if (along > flown) break;
    const double age = static_cast<double>(puff) / kPuffs;
    const double wobble = pen.either(4.0 * age + 1.5, 2.5 * age + 1.0) * std::sin(1.7 * puff + 0.07 * shot.round.x);
    const Vec2 centre = shot.at - ahead * along + ahead.perpendicular() * (wobble * pen.unit());
    const double radius = pen.either(9.0 * age + 2.2, 6.0 * age + 1.6) * pen.unit();
    pen.disc(centre, radius, faded(rgb(142, 142, 152), (1.0 - 0.85 * age) * 0.3));
    if (age < kStillHot) pen.disc(centre, radius / 2.0, faded(rgb(255, 187, 119), (1.0 - age / kStillHot) * 0.35));
  }
}

void draw_rocket_exhaust(const Shot& shot) {
  const Pen& pen = shot.pen;
  const double flicker = 0.6 + 0.4 * std::sin(shot.view.now / 38.0);
  const Vec2 body = direction(shot.heading) * std::fmax(3.4 * shot.radius, pen.either(11.0, 7.0));
  const double width = std::fmax(0.9 * shot.radius, pen.either(2.5, 1.8));
  const Vec2 nozzle = shot.at - 0.45 * body;
  const Vec2 end = shot.at - (1.15 + 0.3 * flicker) * body;
  pen.line(nozzle, end, 2.0 * width, faded(rgb(255, 136, 51), 0.32 * flicker));
  pen.line(nozzle, end, width, faded(rgb(255, 221, 153), 0.7 * flicker));
}

struct RoundPicture {
  Picture picture;
  double length = 0.0;
};

// The picture named after the round's kind, with its shadow already drawn. Without one the generic round is drawn
// instead: a shot that hurts must never be invisible.
std::optional<RoundPicture> picture_or_generic(const Shot& shot, double radii_long) {
  const auto picture = prop(shot.kind);
  if (!picture) {
    draw_generic(shot);
    return std::nullopt;
  }
  const double length = std::fmax(radii_long * shot.radius, shot.pen.either(10.0, 5.0));
  shot.pen.shadow(shot.at, std::fmax(0.3 * length, 1.6), 90);
  return RoundPicture{*picture, length};
}

void draw_rocket(const Shot& shot) {
  draw_rocket_smoke(shot);
  draw_rocket_exhaust(shot);
  if (const auto art = picture_or_generic(shot, 5.0)) {
    shot.pen.picture(art->picture, shot.at, art->length, shot.heading, kWhite);
  }
}

void draw_shadow_knife(const Shot& shot) {
  const auto art = picture_or_generic(shot, 4.5);
  if (!art) return;
  const Vec2 afterimage = shot.at - direction(shot.heading) * (art->length / 2.0);
  const double opacity = 0.55 + 0.35 * (0.55 + 0.45 * std::sin(shot.view.now / 90.0));
  shot.pen.picture(art->picture, afterimage, art->length, shot.heading, with_alpha(kShadowFormRed, 63));
  shot.pen.picture(art->picture, shot.at, art->length, shot.heading, faded(kShadowFormRed, opacity));
}

void draw_grenade(const Shot& shot) {
  const auto art = picture_or_generic(shot, 1.5);
  if (!art) return;
  const double roll = 0.02 * shot.round.x + shot.view.now / 110.0;
  const Vec2 size = art->picture.size_at_width(art->length);
  if (shot.pen.is_in_world()) {
    swing3d::push(swing3d::Bill{art->picture, above(shot.at, shot.pen.height()), roll, size}, kWhite);
  } else {
    draw_picture_centered(art->picture, shot.at, size, roll, kWhite);
  }
}

ShotLook look_of(std::string_view kind) {
  if (kind == "maid_form_rocket") return draw_rocket;
  if (kind == "maid_form_knife") return draw_shadow_knife;
  if (kind == "maid_form_grenade") return draw_grenade;
  if (const ShotLook look = special_look(kind)) return look;
  if (game::systems::barrett_is_staked(kind)) return draw_staked_round;
  if (kind.starts_with("sniper_barrett_light")) return draw_light_barrett_round;
  if (kind.starts_with("sniper_barrett")) return draw_barrett_round;
  if (kind.starts_with("sniper")) return draw_sniper_round;
  return draw_generic;
}

// Lengths are in world units.
struct TrailLook {
  Color color{};
  Color core{};
  double length_on_screen = 0.0;
  double length_in_world = 0.0;
  double puff_spacing = 0.0;
  double puff_weight = 0.0;
  double core_on_screen = 0.0;
  double core_share = 0.0;  // of the trail, at most
  double core_in_world = 0.0;
  double core_width_on_screen = 0.0;
  double core_width_in_world = 0.0;
};
constexpr TrailLook kLightTrail{kSniperPale, rgb(232, 242, 255), 150.0, 95.0, 44.0, 0.55, 70.0, 0.28, 34.0, 1.0, 0.7};
constexpr TrailLook kHeavyTrail{kBarrettGold, rgb(255, 242, 204), 420.0, 260.0, 30.0, 1.0, 150.0, 0.45, 90.0, 1.7, 1.1};

void draw_trail_smoke(const TrailLook& look, Vec2 tail, Vec2 head, double unit, double strength) {
  const int puffs = std::clamp(saturating_cast<int>((head - tail).length() / (look.puff_spacing * unit)), 1, 14);
  for (int i = 0; i < puffs; ++i) {
    const double share = static_cast<double>(i) / puffs;
    const Vec2 on_line = lerp(tail, head, share);
    fill_circle(on_line + smoke_drift(on_line + Vec2{share, share}) * unit,
                (5.0 * (1.0 - share) + 2.0) * unit * look.puff_weight,
                faded(kGunSmoke, 0.14 * look.puff_weight * (1.0 - share) * strength));
  }
}

void draw_trail(const Pen& pen, const TrailLook& look, Vec2 start, Vec2 head, double strength) {
  const double flown = (head - start).length();
  if (flown < 1.0) return;
  const Vec2 ahead = (head - start) / flown;
  const double length = std::fmin(flown, pen.either(look.length_on_screen, look.length_in_world) * pen.unit());
  const Vec2 tail = head - ahead * length;
  if (!pen.is_in_world()) draw_trail_smoke(look, tail, head, pen.unit(), strength);
  const int pieces = pen.is_in_world() ? 6 : 8;
  for (int piece = 1; piece <= pieces; ++piece) {
    const double share = static_cast<double>(piece) / pieces;
    pen.line(lerp(tail, head, share - 1.0 / pieces), lerp(tail, head, share),
             pen.either(pen.at_least(0.8 + 2.6 * share, 1.0), 0.5 + 1.7 * share),
             faded(look.color, 0.34 * share * strength));
  }
  const double core = pen.either(std::fmin(look.core_on_screen * pen.unit(), look.core_share * length),
                                 std::fmin(flown, look.core_in_world));
  pen.line(head - ahead * core, head,
           pen.either(pen.at_least(look.core_width_on_screen, 1.0), look.core_width_in_world),
           pen.is_in_world() ? faded(kWhite, 0.85 * strength) : faded(look.core, 0.9 * strength));
}

}  // namespace

Shot Shot::on(const Pen& pen, const WorldView& view, const protocol::ServerFrameProjectile& round) {
  const Vec2 velocity = velocity_on(pen, view.camera, round);
  return {.view = view,
          .round = round,
          .kind = round.kind ? std::string_view(*round.kind) : std::string_view(),
          .pen = pen,
          .at = view.place(pen, position_of(round)),
          .radius = round.radius * pen.unit(),
          .velocity = velocity,
          .heading = velocity.angle(),
          .travel = velocity / std::fmax(velocity.length(), 1.0)};
}

void draw_projectiles(const WorldView& view) {
  const Pen pen = view.shot_pen();
  for (const auto& bullet : view.frame.bullets) {
    if (!view.shows(position_of(bullet))) continue;
    draw_tracer(pen, view.place(pen, position_of(bullet)), bullet.radius * pen.unit(),
                velocity_on(pen, view.camera, bullet), rgb(255, 204, 68));
  }
  for (const auto& round : view.frame.friendly_projectiles) {
    if (!view.shows(position_of(round))) continue;
    const Shot shot = Shot::on(pen, view, round);
    look_of(shot.kind)(shot);
  }
}

void draw_tracer_trails(const WorldView& view, std::span<const TracerTrail> trails) {
  const Pen pen = view.shot_pen();
  for (const TracerTrail& trail : trails) {
    const double strength = 1.0 - clamp01(trail.age / TracerTrail::kLifeMs);
    if (strength <= 0.01) continue;
    draw_trail(pen, trail.plain ? kLightTrail : kHeavyTrail, view.place(pen, trail.start), view.place(pen, trail.head),
               strength);
  }
}

}  // namespace client::scenes::battle
