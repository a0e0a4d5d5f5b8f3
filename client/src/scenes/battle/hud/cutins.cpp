// The portraits: small ones for transformed units, and the one that sweeps across the screen during a super.
#include "client/src/characters.hpp"
#include "client/src/gfx/gfx.hpp"
#include "client/src/scenes/battle/hud/parts.hpp"

namespace client::scenes::battle::hud {
namespace {

constexpr double kFreezeFrames = 72.0;

// In from the right, a slow drift across the centre, out to the left.
double sweep_offset(double progress) {
  constexpr double kSlideShare = 0.16;
  const double entering = clamp01(1 - progress / kSlideShare);
  const double leaving = clamp01((progress - (1 - kSlideShare)) / kSlideShare);
  return (progress - 0.5) * -70 + (entering * entering - leaving * leaving) * kScreenWidth;
}

void draw_band(double offset) {
  const double left = 0.35 * offset - 80;
  const double right = 0.35 * offset + 1360;
  fill_rect(kScreen, shade(198));
  fill_quad({left, 310}, {left, 910}, {right, 650}, {right, 50}, rgba(139, 20, 28, 234));
  draw_line({left, 310}, {right, 50}, 5, shade(216));
  draw_line({left, 910}, {right, 650}, 5, shade(216));
}

void draw_caption(std::string_view owner, std::string_view title, Vec2 at) {
  draw_text(owner, at + Vec2{3, 3}, 52, kBlack);
  draw_text(owner, at, 52, kTextBright);
  const Vec2 title_at = at + Vec2{estimated_text_width(owner, 52) + 34, 20};
  draw_text(title, title_at + Vec2{2, 2}, 30, kBlack);
  draw_text(title, title_at, 30, kAccent);
}

std::optional<Picture> taunt_picture(double progress) {
  const double elapsed_ms = progress * 1200;
  const auto still = portrait(fmt::format("cutin_taunt_{}", pixel(elapsed_ms / 125) % 3));
  return still ? still : sprite_frame("assassin_s3_taunt", elapsed_ms);
}

}  // namespace

void draw_portraits(const View& view) {
  const auto tint = [](const PortraitFade& fade) { return faded(kWhite, fade.alpha * 0.62); };
  if (const PortraitFade* own = view.scene.portraits.own(view.player_id())) {
    draw_picture(portrait(own->key), {360, 822, 110, 132}, tint(*own));
  }
  if (const PortraitFade* other = view.scene.portraits.other(view.player_id())) {
    if (const auto picture = portrait(other->key))
      draw_picture(picture->mirrored(), {1154, 822, 110, 132}, tint(*other));
  }
}

bool draw_super_cutin(const SuperCutin& cutin, std::uint32_t freeze_frames_left) {
  const double progress = clamp01(1 - freeze_frames_left / kFreezeFrames);
  const double offset = cutin.is_local ? sweep_offset(progress) : -sweep_offset(progress);
  const auto facing = [&](const Picture& picture) { return cutin.is_local ? picture : picture.mirrored(); };
  const characters::SuperDisplay names = characters::super_display(cutin.unit_class);

  if (const auto taunt = cutin.variant == "taunt" ? taunt_picture(progress) : std::nullopt) {
    draw_band(offset);
    draw_picture(facing(*taunt), {offset + 246.4, 56.4, 787.2, 787.2});
    draw_caption(names.owner, "THE TAUNT", {offset + 388.096, 835});
    return true;
  }
  const auto picture = portrait(cutin.portrait_key);
  if (!picture) return false;
  const Rect place{offset + 100, 224, 1080, 432};
  draw_band(offset);
  draw_picture(facing(*picture), place);
  outline_rect(place, 3, shade(229));
  draw_caption(names.owner, names.title, {offset + 148, 674});
  return true;
}

}  // namespace client::scenes::battle::hud
