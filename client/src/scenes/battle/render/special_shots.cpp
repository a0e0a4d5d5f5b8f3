#include "client/src/gfx/gfx.hpp"
#include "client/src/scenes/battle/render/figures.hpp"
#include "client/src/scenes/battle/render/palette.hpp"
#include "client/src/scenes/battle/render/shot.hpp"
#include "client/src/scenes/battle/render/swing3d.hpp"

namespace client::scenes::battle {
namespace {

using namespace gfx;

constexpr Color kSteel = rgb(204, 210, 224);
constexpr Color kBeamCore = with_alpha(kWhite, 242);

// For a look that has no form in the 3D world.
template <ShotLook kLook>
void flat(const Shot& shot) {
  kLook(shot.on_screen());
}

double life_of(const Shot& shot) { return clamp01(shot.round.life_frac.value_or(0.0)); }

Degrees facing(const Shot& shot, double half_width) {
  return {to_degrees(shot.heading) - half_width, to_degrees(shot.heading) + half_width};
}

void draw_witch_hat(const Shot& shot) {
  const bool unblockable = shot.kind.contains("_unb");
  if (unblockable) {
    const double glow = shot.pulse(60.0);
    fill_circle_smooth(shot.at, (1.6 + 0.3 * glow) * shot.radius, faded(rgb(255, 68, 34), 0.2 + 0.15 * glow));
  }
  const Color tint = unblockable ? rgb(255, 204, 187) : kWhite;
  const double spin = shot.view.now / 70.0 + 0.03 * shot.round.x;
  if (shot.pen.picture(prop("witch_hat_top"), shot.at, std::fmax(3.4 * shot.radius, 14.0), spin, tint)) return;
  fill_circle_smooth(shot.at, shot.radius, with_alpha(tint, 216));
}

void draw_kiss(const Shot& shot) {
  constexpr Color kHeart = rgb(255, 60, 156);
  const double glow = 0.6 + 0.4 * std::sin(shot.view.now / 120.0);
  const double size = 1.8 * shot.radius;
  const auto at = [&](double x, double y) { return shot.at + Vec2{x, y} * size; };
  fill_circle(shot.at, (1.0 + 0.15 * glow) * (shot.radius + 4.0), faded(rgb(255, 136, 204), 0.35 * glow));
  fill_triangle(at(-0.52, -0.02), at(0.52, -0.02), at(0.0, 0.66), kHeart);
  for (const double side : {-0.32, 0.32}) fill_circle(at(side, -0.1), 0.36 * size, kHeart);
  fill_circle(at(-0.384, -0.22), 0.12 * size, rgba(255, 221, 240, 216));
}

void draw_dropped_panty(const Shot& shot) {
  outline_circle(shot.at, shot.radius + 3.0, faded(kHotPink, 0.25 + 0.4 * shot.pulse(180.0)));
  draw_panty(shot.at, 1.9 * shot.radius);
}

void draw_thrown_panty(const Shot& shot) {
  shot.streak(3.0 * shot.radius, 2.0, with_alpha(kHotPink, 178));
  draw_panty(shot.at, 1.9 * shot.radius);
}

// A half ring that is thicker the more heat went into it, and fainter the farther it has spread.
void draw_heat_burst(const Shot& shot) {
  const double power = life_of(shot);
  const double radius = shot.radius;
  const double thickness = (0.6 * power + 0.7) * std::fmax(0.1 * radius, 3.0);
  const double freshness = 1.0 - 0.55 * clamp01(radius / 320.0);
  const double opacity = (0.45 * power + 0.35) * freshness;
  const auto band = [&](double inner, double outer, Color color) {
    fill_arc(shot.at, std::fmax(inner, 0.0), outer, facing(shot, 90.0), 36, color);
  };
  band(radius - 2.2 * thickness, radius, faded(kHeatDeep, 0.55 * opacity));
  band(radius - thickness, radius + 0.25 * thickness, faded(kHeatBright, opacity));
  band(radius, radius + std::fmax(0.35 * thickness, 1.0), faded(kWhite, (0.5 * power + 0.35) * freshness));
  for (const double side : {-radius, radius}) {
    const Vec2 edge = direction(shot.heading).perpendicular() * side;
    draw_line(shot.at + 0.55 * edge, shot.at + edge, std::fmax(0.5 * thickness, 1.0),
              faded(kHeatBright, 0.7 * opacity));
  }
}

void draw_card(const Shot& shot) {
  const double place = 0.71 * shot.round.y + 0.37 * shot.round.x;
  const Vec2 spin = direction(shot.view.now / 90.0 + place);
  const double half_height = std::fmax(shot.radius + 3.0, 4.5);
  const double half_width = (0.75 * std::fabs(spin.x) + 0.25) * 0.68 * half_height;
  const Vec2 across = spin * half_width;
  const Vec2 down = spin.perpendicular() * half_height;
  const std::array corners{shot.at - across - down, shot.at + across - down, shot.at + across + down,
                           shot.at - across + down};
  fill_quad(corners[0], corners[1], corners[2], corners[3], rgb(244, 241, 232));
  for (std::size_t i = 0; i < corners.size(); ++i) {
    draw_line(corners[i], corners[(i + 1) % corners.size()], shot.pen.at_least(1.2, 1.0), rgba(34, 34, 42, 220));
  }
  const bool red = std::fmod(std::fabs(place), 2.0) < 1.0;
  fill_circle(shot.at, std::fmax(0.55 * half_width, 1.2), red ? rgb(204, 34, 51) : rgb(26, 26, 34));
}

void draw_flying_knife(const Shot& shot) {
  const Pen& pen = shot.pen;
  const Vec2 ahead = pen.is_in_world() ? shot.travel : direction(shot.heading);
  const Vec2 blade = ahead * std::fmax(shot.radius + 6.0, 7.0);
  const Vec2 tail = shot.at - 0.6 * blade;
  const Vec2 tip = shot.at + blade;
  if (pen.is_in_world()) {
    pen.line(tail, tip, std::fmax(shot.radius, 2.6), kSteel);
  } else {
    const Vec2 side = ahead.perpendicular() * std::fmax(0.5 * shot.radius, 1.5);
    fill_quad(tail, shot.at + side, tip, shot.at - side, kSteel);
  }
  pen.line(tail, tip, pen.either(1.5, 0.9), with_alpha(kWhite, 230));
  pen.shadow(shot.at, 2.0, 90);
}

void draw_grounded_knife(const Shot& shot) {
  const Color glint = faded(kWhite, 0.35 + 0.45 * shot.pulse(260.0));
  if (shot.pen.is_in_world()) {
    const Vec3 hilt = above(shot.at + Vec2{2.6, 1.6}, 8.0);
    shot.pen.shadow(shot.at, 3.2, 71);
    swing3d::push(swing3d::Line{hilt, above(shot.at, 0.4), 1.7}, kSteel);
    swing3d::push(swing3d::Line{hilt, above(shot.at, 0.4), 0.8}, glint);
    return;
  }
  const double width = std::fmax(0.45 * shot.radius, 1.5);
  const double height = std::fmax(shot.radius + 7.0, 8.0);
  const double unit = shot.pen.unit();
  const auto at = [&](double x, double y) { return shot.at + Vec2{x * width, y * height}; };
  fill_ellipse(at(0.0, 0.5), {2.4 * width, 1.1 * width}, with_alpha(kBlack, 71));
  fill_quad(at(0.0, -0.35), at(-1.0, -0.15), at(0.0, 0.55), at(1.0, -0.15), kSteel);
  draw_line(at(-1.6, -0.15), at(1.6, -0.15), 1.5 * unit, rgb(136, 140, 153));
  draw_line(at(0.0, -0.35), at(0.0, -0.7), 2.0 * unit, rgb(85, 58, 34));
  draw_line(at(0.0, -0.35), at(0.0, 0.55), 1.2 * unit, glint);
}

void draw_snake(const Shot& shot) {
  const auto picture = sprite_frame("star_snake", shot.heading * 400.0 + shot.view.now);
  if (shot.pen.picture(picture, shot.at, 6.4 * shot.radius, shot.heading, kWhite)) return;
  for (int segment = 0; segment < 5; ++segment) {
    const Vec2 centre = shot.at - direction(shot.heading) * (0.85 * segment * shot.radius);
    const double radius = shot.radius * (1.0 - 0.13 * segment);
    fill_circle(centre, radius, rgba(5, 5, 8, 234));
    outline_circle(centre, radius, rgba(51, 221, 119, 89));
  }
  fill_circle(shot.at, 0.34 * shot.radius, rgba(102, 255, 170, 191));
}

Vec2 along_beam(const Shot& shot, double world_units) {
  return shot.at + direction(shot.heading) * (world_units * shot.pen.unit());
}

void ray(const Shot& shot, double width, Color color) {
  shot.pen.line(shot.at, along_beam(shot, shot.pen.either(1600.0, 1000.0)), width, color);
}

Vec3 eye_of(const Shot& shot) {
  const auto* shooter = shot.shooter();
  return above(shooter ? position_of(*shooter) : shot.at, kEyeHeight);
}

// In the world it starts at the shooter's eye and slopes down to the height of other shots.
void eye_ray(const Shot& shot, double width, Color color) {
  if (!shot.pen.is_in_world()) return ray(shot, width, color);
  const Vec2 knee = along_beam(shot, 140.0);
  swing3d::push(swing3d::Line{eye_of(shot), above(knee, kShotHeight), width}, color);
  shot.pen.line(knee, along_beam(shot, 1000.0), width, color);
}

void draw_rail_mark(const Shot& shot) {
  const double glow = shot.pulse(60.0);
  ray(shot, shot.pen.either(4.0, 3.2), faded(rgb(204, 34, 136), 0.14 + 0.1 * glow));
  ray(shot, shot.pen.either(1.5, 1.2), faded(rgb(255, 153, 221), 0.55 + 0.4 * glow));
}

void draw_rail_beam(const Shot& shot) {
  const double width = std::fmax(shot.radius, shot.pen.either(6.0, 4.0));
  ray(shot, 2.0 * width, rgba(170, 17, 102, 76));
  ray(shot, width, with_alpha(kHotPink, 216));
  ray(shot, 0.35 * width, kBeamCore);
}

void draw_laser_mark(const Shot& shot) {
  const double glow = shot.pulse(90.0);
  eye_ray(shot, shot.pen.either(1.0, 0.8), faded(rgb(51, 102, 255), 0.45 + 0.35 * glow));
  eye_ray(shot, shot.pen.either(3.0, 2.2), faded(kRoyalBlue, 0.18 + 0.12 * glow));
}

void draw_laser_beam(const Shot& shot) {
  eye_ray(shot, shot.pen.either(14.0, 9.0), with_alpha(kRoyalBlue, 89));
  eye_ray(shot, shot.pen.either(7.0, 4.5), rgba(68, 136, 255, 216));
  eye_ray(shot, shot.pen.either(2.5, 1.6), kBeamCore);
}

void draw_super_beam(const Shot& shot) {
  const double glow = shot.pulse(70.0);
  const double width = std::fmax(2.0 * shot.radius, shot.pen.either(8.0, 5.0));
  eye_ray(shot, 2.4 * width, with_alpha(kRoyalBlue, 51));
  eye_ray(shot, 1.4 * width, faded(rgb(51, 102, 238), 0.35 + 0.1 * glow));
  eye_ray(shot, width, rgba(85, 153, 255, 216));
  eye_ray(shot, 0.35 * width, kBeamCore);
  const Color flare = faded(rgb(170, 204, 255), 0.6 + 0.3 * glow);
  if (shot.pen.is_in_world()) return swing3d::push(swing3d::Disc{eye_of(shot), 0.9 * width}, flare);
  fill_circle(shot.at, 0.9 * width, flare);
}

void draw_volley_mark(const Shot& shot) {
  const double glow = shot.pulse(60.0);
  ray(shot, shot.pen.either(3.0, 2.0), faded(rgb(204, 34, 34), 0.15 + 0.1 * glow));
  ray(shot, shot.pen.either(1.0, 0.8), faded(rgb(255, 68, 68), 0.55 + 0.3 * glow));
  if (!shot.pen.is_in_world()) ray(shot, 0.5, faded(kWhite, 0.25 + 0.45 * glow));
}

void draw_laser_snipe(const Shot& shot) {
  constexpr double kDotPeriodMs = 220.0;
  const Pen& pen = shot.pen;
  const double width = std::fmax(2.0 * shot.radius, pen.either(4.0, 3.0));
  ray(shot, width, rgba(18, 28, 74, 127));
  ray(shot, std::fmax(0.5 * width, 1.6), rgba(42, 60, 140, 216));
  ray(shot, pen.either(1.5, 1.2), rgba(153, 187, 255, 229));
  pen.disc(along_beam(shot, 900.0 * fract(shot.view.now / kDotPeriodMs)), pen.either(pen.at_least(2.6, 2.0), 2.2),
           rgba(221, 232, 255, 242));
}

void draw_blood_donut(const Shot& shot) {
  constexpr Color kBlood = rgb(255, 51, 68);
  const double glow = shot.pulse(140.0);
  const double radius = (1.0 + 0.06 * glow) * shot.radius;
  fill_ring(shot.at, 0.72 * radius, 1.3 * radius, 40, rgba(170, 0, 34, 56));
  fill_ring(shot.at, 0.8 * radius, 1.1 * radius, 40, faded(kBlood, 0.55 + 0.2 * glow));
  fill_ring(shot.at, 0.93 * radius, 1.02 * radius, 40, faded(rgb(255, 221, 221), 0.8 + 0.2 * glow));
  fill_circle_smooth(shot.at, 0.8 * radius, faded(kBlood, 0.1 + 0.06 * glow));
}

void draw_chain_links(const Shot& shot, const Picture& link) {
  const Pen& pen = shot.pen;
  const double length = std::fmax(2.4 * shot.radius, pen.either(18.0, 14.0));
  for (int i = 0; i < 5; ++i) {
    const Vec2 centre = shot.behind((i + 0.5) * length);
    const double opacity = 1.0 - 0.1 * i;
    const double twinkle = pulse(1.3 * i + shot.view.now / 160.0);
    pen.picture(i % 2 == 0 ? link : link.upside_down(), centre, length, shot.heading, faded(kWhite, opacity));
    pen.disc(centre, std::fmax(0.3 * shot.radius, pen.either(2.0, 1.6)), faded(kWhite, twinkle * 0.2 * opacity));
  }
  pen.shadow(shot.at, std::fmax(0.8 * shot.radius, 2.0), 80);
}

void draw_chain_rings(const Shot& shot) {
  const double radius = std::fmax(0.45 * shot.radius, 3.0);
  for (int i = 0; i < 8; ++i) {
    const double along = 14.0 * i;
    const double opacity = 1.0 - 0.55 * i / 8.0;
    if (i % 2 == 0) {
      fill_circle(shot.behind(along), std::fmax(0.55 * shot.radius, 3.0), faded(rgb(153, 17, 51), 0.35 * opacity));
    }
    for (const double half : {0.5, -0.5}) {
      fill_ring(shot.behind(along + half * radius), radius - 2.0, radius, 20, faded(rgb(85, 68, 85), 0.9 * opacity));
    }
  }
}

// Without its picture the chain has no form in the world, and a shot that hurts must never be invisible.
void draw_chain(const Shot& any) {
  const auto link = prop("chain_link");
  const Shot shot = link ? any : any.on_screen();
  if (link) {
    draw_chain_links(shot, *link);
  } else {
    draw_chain_rings(shot);
  }
  if (!shot.pen.is_in_world()) outline_circle(shot.at, shot.radius, rgba(238, 51, 102, 204));
}

void draw_baseball_drive(const Shot& shot) { draw_baseball(shot.at, shot.travel, shot.pen.unit()); }

void draw_saber_flames(const Shot& shot, double strength) {
  struct Flame {
    double length_on_screen;
    double length_in_world;
    double width_on_screen;
    double width_in_world;
    Color color;
    double opacity;
    double phase;
  };
  constexpr std::array<Flame, 3> kFlames{{{52.0, 1.13 * kSaberLength, 5.0, 6.0, rgb(30, 70, 215), 0.28, 0.0},
                                          {34.0, 0.74 * kSaberLength, 4.0, 4.5, rgb(61, 139, 255), 0.5, 1.0},
                                          {18.0, 0.39 * kSaberLength, 3.0, 3.0, rgb(143, 220, 255), 0.72, 2.0}}};
  const Pen& pen = shot.pen;
  for (const Flame& flame : kFlames) {
    const double length = pen.either(flame.length_on_screen, flame.length_in_world) * strength * pen.unit();
    if (length < 1.0) continue;
    const double flicker = 0.8 + 0.2 * std::sin(0.05 * shot.round.x + 0.02 * shot.view.now + flame.phase);
    shot.streak(length, pen.at_least(pen.either(flame.width_on_screen, flame.width_in_world), 1.0),
                faded(flame.color, strength * flame.opacity * flicker));
  }
}

void draw_saber(const Shot& shot, Color tint) {
  const Pen& pen = shot.pen;
  const double length = pen.either(46.0, kSaberLength) * pen.unit();
  if (pen.picture(prop("weapon_saber"), shot.at, length, shot.heading, with_alpha(tint, 242))) return;
  draw_plain_saber(pen, shot.at, shot.travel * pen.either(22.0 * pen.unit(), length / 2.0), with_alpha(tint, 229),
                   with_alpha(kWhite, 204));
}

void draw_saber_streak(const Shot& shot) {
  const Pen& pen = shot.pen;
  shot.streak(pen.either(34.0 * pen.unit(), 0.74 * kSaberLength), pen.either(pen.at_least(2.0, 1.0), 2.2),
              with_alpha(kRoyalBlue, 102));
}

void draw_saber_spear(const Shot& shot) {
  draw_saber_streak(shot);
  draw_saber(shot, kRoyalBlue);
}

// It turns gold once it is on its way back.
void draw_saber_toss(const Shot& shot) {
  const Pen& pen = shot.pen;
  const bool returning = life_of(shot) >= 0.75;
  draw_saber_streak(shot);
  draw_saber_flames(shot, 1.0 - life_of(shot));
  draw_saber(shot, returning ? kGold : kRoyalBlue);
  if (!returning) return;
  const double glow = 0.65 + 0.35 * std::sin(0.03 * shot.view.now);
  const Vec2 tip = shot.at + shot.travel * pen.either(20.0 * pen.unit(), 0.43 * kSaberLength);
  pen.disc(tip, 3.4 * pen.unit(), faded(kGold, 0.9 * glow));
  if (pen.is_in_world()) return pen.disc(tip, 6.2, faded(kGold, 0.35 * glow));
  outline_circle(tip, 6.2 * pen.unit(), faded(kGold, 0.55 * glow));
}

void draw_shockwave(const Shot& shot) {
  const auto [deep, bright] = weapon_colors("fists");
  const auto front = [&](double inner, double outer, double half_width, Color color) {
    fill_arc(shot.at, inner * shot.radius, outer * shot.radius, facing(shot, half_width), 20, color);
  };
  front(1.3, 2.4, 62.0, with_alpha(deep, 114));
  front(1.5, 2.16, 52.0, with_alpha(bright, 216));
  front(1.968, 2.16, 46.0, with_alpha(kWhite, 229));
}

constexpr NamedRow<ShotLook> kLooks[] = {
    {"witch_kiss", flat<draw_kiss>},
    {"witch_panty", flat<draw_dropped_panty>},
    {"witch_panty_shot", flat<draw_thrown_panty>},
    {"witch_heat_burst", flat<draw_heat_burst>},
    {"assassin_card", flat<draw_card>},
    {"assassin_knife", draw_flying_knife},
    {"assassin_knife_grounded", draw_grounded_knife},
    {"star_snake", flat<draw_snake>},
    {"star_rail_mark", draw_rail_mark},
    {"star_rail_beam", draw_rail_beam},
    {"laser_mark", draw_laser_mark},
    {"laser_beam", draw_laser_beam},
    {"laser_snipe", draw_laser_snipe},
    {"super_beam", draw_super_beam},
    {"volley_mark", draw_volley_mark},
    {"blood_donut", flat<draw_blood_donut>},
    {"vamp_chain", draw_chain},
    {"baseball_drive", flat<draw_baseball_drive>},
    {"saber_spear", draw_saber_spear},
    {"heiress_saber_toss", draw_saber_toss},
};

}  // namespace

ShotLook special_look(std::string_view kind) {
  if (kind.starts_with("witch_hat")) return flat<draw_witch_hat>;
  if (kind.starts_with("shockwave")) return flat<draw_shockwave>;
  return look_up(kLooks, kind).value_or(nullptr);
}

}  // namespace client::scenes::battle
