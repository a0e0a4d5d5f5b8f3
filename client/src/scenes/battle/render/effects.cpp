#include "client/src/scenes/battle/render/effects.hpp"

#include <string>

#include "client/src/gfx/gfx.hpp"
#include "client/src/scenes/battle/render/figures.hpp"
#include "client/src/scenes/battle/render/flash.hpp"
#include "client/src/scenes/battle/render/palette.hpp"

namespace client::scenes::battle {
namespace {

using namespace gfx;

// Says whether the art has the animation.
bool draw_sprite(const Flash& flash, std::string_view animation, double side) {
  return draw_picture(sprite_frame_at_progress(animation, flash.gone),
                      Rect::around(flash.at, Vec2{side, side} * flash.scale));
}

// The colour warns of how far the combo has decayed.
Color damage_color(const fx::DamageNumber& number) {
  if (number.finisher) return kYellow;
  if (number.scale <= 0.34) return rgb(255, 90, 104);
  return number.scale <= 0.72 ? rgb(255, 200, 87) : rgb(255, 238, 238);
}

void draw_effect(const Flash& flash, const fx::DamageNumber& number) {
  const std::string text = std::to_string(saturating_cast<std::int64_t>(std::round(number.amount)));
  const int size = number.finisher ? 22 : 16;
  const Vec2 at = flash.at - Vec2{0, 28.0 * flash.gone};
  draw_text(text, at + Vec2{1, 1}, size, faded(kBlack, flash.left));
  draw_text(text, at, size, faded(damage_color(number), flash.left));
}

WeaponColors impact_colors(const fx::Hit& hit) {
  if (hit.source_class == "maid_form" || hit.source_class == "maid_form_bike") return {rgb(85, 8, 20), kShadowFormRed};
  if (hit.source_class == "maid") return {rgb(170, 34, 51), rgb(255, 102, 119)};
  return weapon_colors(hit.weapon);
}

struct Impact {
  const Flash& flash;
  ImpactStyle style;
  WeaponColors colors;
  double seed = 0.0;
  double opacity = 0.0;

  // In [0, 1), different for each `salt` and each hit.
  double roll(double salt) const { return fract(salt * seed); }
  Vec2 centre() const { return flash.at + Vec2{roll(53.1) - 0.5, roll(97.7) - 0.5} * (6.3 * flash.scale); }
};

double slash_angle(const Impact& impact, double knockback) {
  if (impact.style.alt_sweep) return (impact.roll(3.77) - 0.5) * 1.4 - kPi / 2.0;
  return knockback + (impact.roll(7.13) - 0.5) * 0.8 + (impact.style.turned ? 0.0 : kPi / 2.0);
}

void draw_slashes(const Impact& impact, double angle) {
  const ImpactStyle& style = impact.style;
  const double scale = impact.flash.scale;
  const double half_length = (impact.roll(13.7) * 10.0 + 23.8) * scale * style.scale.x;
  const double half_width = (impact.roll(29.3) * 1.9 + 3.8) * scale * style.scale.y;
  const bool crossed = style.marked && style.strokes != 1;
  for (int stroke = 0; stroke < style.strokes; ++stroke) {
    const double place = stroke - (style.strokes - 1) / 2.0;
    const double turn = crossed ? (place < 0.0 ? -style.fraction : style.fraction) : style.offset.x * place;
    const Vec2 along = direction(angle + turn);
    const Vec2 centre = impact.centre() + along.perpendicular() * (place * style.offset.y * scale);
    const auto layer = [&](double width, Color color, double opacity) {
      fill_diamond(centre, along * half_length, along.perpendicular() * width, faded(color, opacity * impact.opacity));
    };
    layer(half_width + 3.8 * scale, impact.colors.deep, 0.4);
    layer(half_width, impact.colors.bright, 0.7);
    layer(0.4 * half_width, kWhite, 1.0);
  }
}

void draw_sparks(const Impact& impact) {
  const Flash& flash = impact.flash;
  for (int i = 0; i < impact.style.dots; ++i) {
    const double phase = flash.left / (0.45 + 0.55 * impact.roll(5.1 + i));
    if (phase > 1.0) continue;
    const double distance = impact.roll(17.9 + i) * 52.0 + 26.0;
    const Vec2 outward = direction(impact.roll(61.3 + i) * kTau) * flash.scale;
    const Vec2 head = impact.centre() + outward * ((2.0 - phase) * phase * distance);
    const Vec2 tail = head - outward * std::fmax(0.16 * distance * (1.0 - phase), 1.0);
    const double opacity = (1.0 - phase) * impact.opacity;
    draw_line(tail, head, flash.stroke(1.0), faded(impact.colors.bright, 0.85 * opacity));
    fill_circle(head, flash.stroke(0.9), faded(kWhite, opacity));
  }
}

void draw_shards(const Impact& impact) {
  const Vec2 centre = impact.centre();
  for (int i = 0; i < impact.style.spikes; ++i) {
    const Vec2 outward = direction(impact.roll(61.3 + i) * 0.9 + i * kTau / impact.style.spikes) * impact.flash.scale;
    const Vec2 base = centre + outward * 3.0;
    const Vec2 side = outward.perpendicular() * 1.9;
    fill_triangle(base + side, base - side, centre + outward * (impact.roll(17.9 + i) * 11.0 + 11.0),
                  faded(impact.colors.bright, 0.85 * impact.opacity));
  }
}

void draw_effect(const Flash& flash, const fx::Hit& hit) {
  const Impact impact{flash, impact_for_character(hit.source_class, hit.weapon, hit.kind), impact_colors(hit),
                      hit.jitter, flash.left * flash.left};
  draw_slashes(impact, slash_angle(impact, flash.seen_angle(hit.angle)));
  draw_sparks(impact);
  draw_shards(impact);
  const double pop = flash.effect.age / 150.0;
  if (pop < 1.0) flash.disc((pop + 1.0) * 5.0 * impact.style.size, faded(kWhite, 0.9 * (1.0 - pop)));
}

void draw_effect(const Flash& flash, const fx::Blood& blood) {
  constexpr Color kFresh = rgb(196, 16, 20);
  constexpr Color kDark = rgb(107, 6, 10);
  const double pop = flash.effect.age / 120.0;
  if (pop < 1.0) flash.disc(7.0 * pop + 3.0, faded(kFresh, 0.85 * (1.0 - pop)));
  const double angle = flash.seen_angle(blood.angle);
  const double spread = 1.0 - flash.left * flash.left;
  for (int i = 0; i < 9; ++i) {
    const double stray = (fract((1.9 * i + 3.7) * blood.jitter) - 0.5) * 1.5;
    const double distance = fract((2.7 * i + 11.3) * blood.jitter) * 26.0 + 10.0;
    const double radius = fract((3.1 * i + 17.1) * blood.jitter) * 2.6 + 1.4;
    fill_circle(flash.out(angle + stray, distance * spread), radius * flash.scale,
                faded(i % 3 == 0 ? kFresh : kDark, flash.left));
  }
  flash.disc(3.0 * spread + 2.5, faded(kDark, 0.9 * flash.left));
}

void draw_effect(const Flash& flash, fx::BlockSpark spark) {
  if (draw_sprite(flash, "block_sparks", 48.0)) return;
  for (const double stray : {-0.5, 0.0, 0.5}) {
    const double angle = flash.seen_angle(spark.angle) + stray;
    draw_line(flash.at + direction(angle) * 4.0, flash.out(angle, 14.0 * flash.gone + 8.0), 2.0,
              faded(kGuardBlue, flash.left));
  }
}

void draw_effect(const Flash& flash, fx::ParryFlash) {
  if (draw_sprite(flash, "parry_flash", 56.0)) return;
  flash.outline(26.0 * flash.gone + 10.0, faded(kWhite, flash.left));
  fill_circle(flash.at, 4.0, faded(kWhite, flash.left));
}

void draw_effect(const Flash& flash, fx::Blast blast) {
  if (draw_sprite(flash, blast.radius < 60.0 ? "explosion_small" : "explosion_large", 2.4 * blast.radius)) return;
  const double radius = std::fmax(flash.gone, 0.05) * blast.radius;
  flash.outline(radius, faded(rgb(255, 136, 51), flash.left));
  flash.disc(0.55 * radius, faded(rgb(255, 187, 68), 0.4 * flash.left));
}

void draw_effect(const Flash& flash, fx::GrazeSpark) {
  if (draw_sprite(flash, "graze_particle", 26.0)) return;
  outline_circle(flash.at, 3.0 + 6.0 * flash.gone, faded(rgb(170, 238, 255), flash.left));
}

void draw_effect(const Flash& flash, fx::TechFlash tech) {
  draw_line(flash.out(flash.seen_angle(tech.angle), -(40.0 * flash.left + 30.0)), flash.at, 4.0 * flash.left + 0.5,
            faded(kIceBlue, 0.9 * flash.left));
  draw_text("TECHED", flash.at - Vec2{22, 30.0 + 14.0 * flash.gone}, 14, faded(kIceBlue, flash.left));
}

void draw_effect(const Flash& flash, fx::DirectionalImpact impact) {
  draw_line(flash.at, flash.out(flash.seen_angle(impact.angle), 20.0 * flash.gone + 10.0), 3.0 * flash.left + 0.5,
            faded(kWhite, flash.left));
}

void draw_effect(const Flash& flash, fx::DeathBurst) {
  if (draw_sprite(flash, "puff", 44.0) || draw_sprite(flash, "death_burst", 44.0)) return;
  flash.outline(16.0 * flash.gone + 6.0, faded(rgb(153, 153, 153), 0.8 * flash.left));
}

// A small skull.
void draw_effect(const Flash& flash, fx::DeathMark) {
  constexpr double kFadeIn = 0.12;
  const double opacity = 0.95 * clamp01(flash.gone < kFadeIn ? flash.gone / kFadeIn : 4.0 * flash.left);
  const Color bone = faded(rgb(238, 238, 242), opacity);
  const Color hollow = faded(rgb(16, 12, 22), opacity);
  const double scale = flash.scale;
  const auto at = [&](double x, double y) { return flash.at + Vec2{x, y} * scale; };
  fill_circle(at(0.0, -2.0), 7.0 * scale, bone);
  fill_rect(Rect{0, 0, 9.0 * scale, 4.0 * scale}.moved(at(-4.5, 2.0)), bone);
  for (const double eye : {-3.0, 3.0}) fill_circle(at(eye, -3.0), 2.0 * scale, hollow);
  fill_triangle(flash.at, at(-1.2, 1.8), at(1.2, 1.8), hollow);
  for (const double gap : {-2.9, -0.5, 1.9}) {
    fill_rect(Rect{0, 0, flash.stroke(1.0), 2.6 * scale}.moved(at(gap, 3.2)), hollow);
  }
}

}  // namespace

void draw_fx(const WorldView& view, std::span<const Fx> effects) {
  for (const Fx& effect : effects) {
    const double gone = effect.life > 0.0 ? clamp01(effect.age / effect.life) : 1.0;
    const Flash flash{view, effect, view.body_point(position_of(effect)), view.camera.scale, gone, 1.0 - gone};
    std::visit([&](const auto& kind) { draw_effect(flash, kind); }, effect.kind);
  }
}

}  // namespace client::scenes::battle
