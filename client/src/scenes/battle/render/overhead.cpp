#include <fmt/format.h>

#include "client/src/scenes/battle/render/chips.hpp"
#include "client/src/scenes/battle/render/figures.hpp"
#include "client/src/scenes/battle/render/palette.hpp"
#include "client/src/scenes/battle/render/unit_view.hpp"
#include "client/src/text.hpp"

namespace client::scenes::battle {
namespace {

using namespace gfx;

constexpr double kBarWidth = 44.0;  // pixels, whatever the zoom
constexpr double kStunWarning = 0.7;

// `corner` is the health bar's top left, here and below.
Rect bar_at(Vec2 corner, double down, double height) { return {corner.x, corner.y + down, kBarWidth, height}; }

void draw_gauges(const ServerFrameUnit& unit, Vec2 corner) {
  draw_bar(bar_at(corner, 0, 6), share_of(unit.hp, unit.max_hp), kBarTrack, kGood);
  if (unit.bonus_hp_max > 0.0) {
    draw_bar(bar_at(corner, -5, 4), share_of(unit.bonus_hp, unit.bonus_hp_max), rgb(28, 20, 30), rgb(255, 102, 153));
  }
  const Rect row = bar_at(corner, 7, 3);
  fill_rect(row, kBarTrack);
  if (unit.assassin) return draw_chip_fill(row, unit.assassin->chips);
  fill_rect(row.left_part(share_of(unit.ether, unit.max_ether)), rgb(68, 136, 255));
}

void draw_stun_bar(double share, Vec2 corner, double now) {
  constexpr Color kTrack = rgb(40, 34, 28);
  const Rect bar = bar_at(corner, 11, 4);
  if (share < kStunWarning) return draw_bar(bar, share, kTrack, rgb(255, 168, 46));
  const double blink = 0.4 * std::sin(0.02 * now) + 0.6;
  draw_bar(bar, share, kTrack, faded(rgb(255, 242, 204), blink));
  outline_rect(bar.grown(1.0), faded(kWhite, blink));
  draw_text("STUN", corner + Vec2{48, 8}, 10, faded(rgb(255, 221, 136), blink));
}

// Her strip stage, which darkens as it rises, and what she has at stake.
void draw_assassin_numbers(const UnitView& seen, const protocol::ServerFrameAssassin& table, Vec2 corner) {
  constexpr Color kOutline = with_alpha(kBlack, 190);
  const int stage = seen.unit.strip_stage.value_or(0);
  const std::string digits = std::to_string(stage);
  const int size = std::max(pixel(std::round(10.0 * seen.mark_scale)), 8);
  const int width = estimated_text_width(digits, size);
  const Vec2 at{std::trunc(seen.body.foot().x - width / 2.0), std::trunc(corner.y - 20.0) - size};
  const bool staked = table.stake_amount > 0.0;
  const Color red = shaded(rgb(224, 34, 34), 1.0 - std::min(stage, 3) / 3.0 * 0.78);
  draw_text_outlined(digits, at, size, staked || table.royal_armed ? kChipGold : red, kOutline);

  const Vec2 beside = at + Vec2{width + std::trunc(3.0 * seen.mark_scale), 0};
  if (staked) {
    draw_text_outlined(fmt::format("${:.0f} x{}", table.stake_amount, table.stake_rounds_left), beside, size,
                       faded(kChipGold, 0.45 * std::sin(0.02 * seen.view.now) + 0.55), kOutline);
  } else if (table.stake_hold_amount > 0.0) {
    draw_text_outlined(fmt::format("${:.0f}?", table.stake_hold_amount), beside, size, kChipGold, kOutline);
  }
}

void draw_purchase(const protocol::BuyChannelInfo& purchase, Vec2 corner) {
  const Rect bar = bar_at(corner, -24, 6);
  fill_rect(bar.grown(1.0), with_alpha(kBlack, 200));
  draw_bar(bar, purchase.progress, kBarTrack, kYellow);
  draw_text(upper_case(purchase.item), bar.corner() + Vec2{48, -2}, 10, kYellow);
}

void draw_knockout(const UnitView& seen) {
  draw_text("KO", seen.body.at + Vec2{-10, -6}, 16, rgb(221, 221, 221));
  const auto* respawn = respawn_of(seen.view.frame, seen.unit.id);
  if (respawn)
    draw_text(std::to_string(pixel(std::ceil(respawn->seconds_left))), seen.body.at + Vec2{-4, 14}, 18, kYellow);
}

}  // namespace

void draw_overhead(const UnitView& seen) {
  const ServerFrameUnit& unit = seen.unit;
  const ServerFrame& frame = seen.view.frame;
  const Body& body = seen.body;
  const Vec2 corner = body.foot() + Vec2{-kBarWidth / 2.0, seen.view.overhead() - seen.hover - body.radius - 20.0};
  if (const auto* special = frame.active_specials.find(unit.id)) {
    draw_text("SP-" + special->slot, body.at + Vec2{body.radius + 6.0, -body.radius}, 12, kMoveNameColor);
  }
  draw_gauges(unit, corner);
  if (!body.dead && unit.stun_meter) draw_stun_bar(clamp01(*unit.stun_meter / 100.0), corner, seen.view.now);
  draw_label(short_id(unit.id), corner - Vec2{0, 14}, 12, kTextDim);
  if (!body.dead && unit.assassin) draw_assassin_numbers(seen, *unit.assassin, corner);
  if (const auto* purchase = buy_channel_of(frame, unit.id)) draw_purchase(*purchase, corner);
  if (body.dead) draw_knockout(seen);
}

}  // namespace client::scenes::battle
