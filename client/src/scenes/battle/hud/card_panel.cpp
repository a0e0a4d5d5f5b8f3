// The assassin's table: her hand, her chips and what is at stake.
#include "client/src/scenes/battle/hud/parts.hpp"
#include "client/src/scenes/battle/render/chips.hpp"
#include "client/src/scenes/battle/render/figures.hpp"

namespace client::scenes::battle::hud {
namespace {

using protocol::ServerFrameAssassin;

double pull_cost(std::string_view firing_mode) {
  constexpr NamedRow<double> kCosts[]{{"pair", 2500},       {"straight", 4000}, {"flush", 5000},
                                      {"full_house", 6000}, {"royal_flush", 0}, {"", 0}};
  return look_up(kCosts, firing_mode).value_or(1500);
}

std::string_view rank_text(unsigned rank) {
  constexpr std::array<std::string_view, 12> kRanks{"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
  return rank >= 2 && rank <= 13 ? kRanks[rank - 2] : "A";
}

void draw_card_slot(const ServerFrameAssassin& table, std::size_t slot) {
  constexpr Color kFace = rgb(24, 24, 34);
  const Rect box{16 + 34 * slot, 666, 30, 20};
  if (!table.card_drawn[slot]) {
    draw_box(box, kFace, table.stake_amount > 0 ? kTextBright : kBorder);
    draw_text("-", box.corner() + Vec2{12, 4}, 12, kTextDim);
    return;
  }
  const protocol::ServerFrameCard card = table.hand[slot];
  const Color color = card.suit == 1 || card.suit == 3 ? rgb(255, 102, 119) : rgb(221, 221, 230);
  draw_box(box, kFace, kChipGold);
  draw_text(rank_text(card.rank), box.corner() + Vec2{4, 4}, 12, color);
  draw_suit_glyph(card.suit, box.corner() + Vec2{23, 13}, 3.5, color);
  fill_rect({box.x + 2, 684, 26, 2}, kChipGold);
}

void draw_stake_status(const ServerFrameAssassin& table, double now) {
  const Color danger = pulsing(kBad, 0.55, now * 0.02);
  const auto say = [](const std::string& text, Color color) { draw_text(text, {136, 692}, 12, color); };
  if (table.bust_ms > 0) {
    say(fmt::format("BUST -${:.0f}", std::fmax(table.last_payout, table.stake_amount)), danger);
  } else if (table.stake_amount > 0) {
    say(fmt::format("${:.0f} AT RISK  {}/{}  {}", table.stake_amount, table.stake_rounds_left, table.stake_rounds_total,
                    table.shot_buff_label),
        pulsing(kChipGold, 0.55, now * 0.014));
  } else if (table.stake_hold_progress > 0 && table.stake_hold_amount <= 0) {
    say(fmt::format("SHORT ${:.0f} TO BET", table.stake_hold_floor), danger);
  } else if (table.stake_hold_amount > 0 && table.stake_hold_all_in) {
    say(fmt::format("ALL IN ${:.0f}", table.stake_hold_amount), danger);
  } else if (table.stake_hold_amount > 0) {
    say(fmt::format("STAKE ${:.0f}?", table.stake_hold_amount), kChipGold);
  } else if (table.banner_ms > 0 && table.last_payout > 0) {
    say(fmt::format("PAID +${:.0f}", table.last_payout), kGood);
  }
}

std::string_view strip_text(const ServerFrameAssassin& table, unsigned stage) {
  constexpr std::array<std::string_view, 4> kPerks{"", "+10% spd, +25% chips", "+10% spd, +25% chips, +15% dmg",
                                                   "ALL IN: +32% spd, +20% atk, -25% cost"};
  if (table.strip_locked) return "STRIP LEVEL X — magazines are FREE";
  if (table.strip_buy_progress > 0) return stage >= 3 ? "ARMING THE ROYAL..." : "BUYING A STRIP LEVEL ($10k)...";
  return table.royal_armed ? "each magazine burns a level" : kPerks[std::min(stage, 3U)];
}

void draw_strip_line(const ServerFrameAssassin& table, unsigned stage) {
  const bool is_royal = table.strip_locked || table.royal_armed;
  if (is_royal) draw_text(table.strip_locked ? "ROYAL X" : fmt::format("ROYAL x{}", stage), {16, 705}, 10, kChipGold);
  draw_text(strip_text(table, stage), {is_royal ? 86 : 16, 706}, 10, with_alpha(kChipGold, 216));
}

void draw_taunt_meter(double progress) {
  fill_rect({16, 717, 112, 3}, with_alpha(kChipGold, 63));
  fill_rect({16, 717, std::round(progress * 112), 3}, kChipGold);
  draw_text("TAUNT", {132, 714}, 10, with_alpha(kChipGold, 229));
}

void draw_deflect_line(const ServerFrameAssassin& table, double now) {
  const auto say = [](std::string_view text, Color color) { draw_text_ending_at(text, {438, 706}, 10, color); };
  const double open_ms = table.deflect_ms > 0 ? table.deflect_ms : table.strip_transform_ms;
  if (table.deflect_ms > 0 && !table.deflect_free) {
    say(fmt::format("DEF OPEN {:.0f}ms", open_ms), pulsing(kChipGold, 0.55, now * 0.02));
  } else if (open_ms > 0) {
    say(fmt::format("DEF FREE {:.0f}ms", open_ms), kGood);
  } else {
    say("DEF +$4k/-$1.5k", kTextDim);
  }
}

}  // namespace

void draw_rifle_line(const ServerFrameUnit& unit, Vec2 at) {
  constexpr double kUnstakedShare = 0.25;
  const ServerFrameAssassin& table = *unit.assassin;
  const double cost = pull_cost(table.firing_mode);
  const std::string rounds = unit.reload_remaining_ms > 0.0
                                 ? "RELOADING"
                                 : fmt::format("{}/{}", unit.ammo.value_or(0), unit.magazine_size.value_or(0));
  const std::string price = cost > 0 ? fmt::format("-${:.0f}/pull unstaked", cost * kUnstakedShare) : "FREE";
  draw_text(fmt::format("BARRETT .50 — {}  [{}]  {}", table.firing_mode_label, rounds, price), at, 14,
            table.chips < cost ? kTextDim : rgb(187, 204, 221));
}

void draw_card_panel(const ServerFrameUnit& unit, double now) {
  constexpr Color kTrack = with_alpha(kBorder, 127);
  const ServerFrameAssassin& table = *unit.assassin;
  fill_rect(kCardPanel, shade(76));
  for (std::size_t slot = 0; slot < table.hand.size(); ++slot) draw_card_slot(table, slot);
  if (table.stake_hold_progress > 0) draw_bar({16, 687, 209, 3}, table.stake_hold_progress, kTrack, kChipGold);
  if (table.strip_buy_progress > 0) draw_bar({237, 687, 209, 3}, table.strip_buy_progress, kTrack, kInfo);
  draw_text(fmt::format("${:.0f}", table.chips), {16, 691}, 12, chip_color(chip_stacks(table.chips)));
  draw_stake_status(table, now);
  draw_strip_line(table, unit.strip_stage.value_or(0));
  if (table.taunt_progress > 0) draw_taunt_meter(table.taunt_progress);
  draw_deflect_line(table, now);
}

}  // namespace client::scenes::battle::hud
