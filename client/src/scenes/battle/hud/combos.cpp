// The player's recent chain letters, the combo being given or taken, and the prompts to break out of one.
#include "client/src/scenes/battle/hud/parts.hpp"

namespace client::scenes::battle::hud {
namespace {

constexpr Color kTrack = rgba(32, 34, 44, 220);

void draw_letter_strip(std::span<const ComboLetter> letters, double now) {
  constexpr NamedRow<Color> kColors[]{{"A", kGood}, {"B", kAccent}, {"C", kBad}};
  constexpr std::size_t kShown = 5;
  constexpr double kLinkMs = 600.0;
  Rect box{16, 718, 24, 24};
  for (const ComboLetter& entry : letters.last(std::min(letters.size(), kShown))) {
    const Color color = look_up(kColors, entry.letter).value_or(kTextDim);
    draw_box(box, kTrough, color);
    draw_text(entry.letter, box.corner() + Vec2{8, 5}, 16, color);
    box.x += 30;
  }
  fill_rect(Rect{16, 745, 150, 3}.left_part(1 - (now - letters.back().at) / kLinkMs), kInfo);
}

void draw_hitstun(const protocol::ComboInfo& combo) {
  constexpr std::uint32_t kFirstDecayingMove = 7;
  const double scaling = clamp01(combo.scaling);
  const Color color = scaling > 0.72 ? rgb(232, 232, 240) : scaling > 0.34 ? rgb(255, 200, 87) : rgb(255, 90, 104);
  draw_bar({960, 452, 190, 8}, scaling, kTrack, color);
  fill_rect({1148, 450, 2, 12}, rgb(80, 86, 102));

  const bool is_free = combo.moves < kFirstDecayingMove;
  const bool is_dropping = !is_free && scaling <= 0.11;
  const std::string_view status = is_free ? "FREE" : is_dropping ? "DROPPING" : "DECAYING";
  draw_text(fmt::format("{}   HITSTUN {:.0f}%", status, scaling * 100), {960, 464}, 12, is_dropping ? color : kTextDim);
}

void draw_combo_panel(const View& view, const protocol::ComboInfo& combo, std::string_view header, Color color) {
  const std::string moves = std::to_string(combo.moves);
  const int beside = 968 + estimated_text_width(moves, 40);
  draw_backing(view, {952, 384, 206, 124});
  draw_text(header, {960, 390}, 14, with_alpha(color, 216));
  draw_text(moves, {960, 406}, 40, color);
  draw_text("MOVES", {beside, 430}, 12, kTextDim);
  draw_text(fmt::format("{} hits", combo.hits), {beside, 414}, 12, kTextDim);
  draw_hitstun(combo);
}

void draw_tech_window(Rect bar, double open_for_ms) {
  constexpr double kWindowMs = 260.0;
  draw_bar(bar, 1 - open_for_ms / kWindowMs, kTrack, with_alpha(kInfo, 229));
}

}  // namespace

void draw_combos(const View& view) {
  const OwnCombat& combat = view.scene.combat;
  const double now = view.now();
  if (!combat.combo_letters.empty()) draw_letter_strip(combat.combo_letters, now);

  if (const auto* given = find_by(view.frame.combos, &protocol::ComboInfo::attacker_id, view.player_id())) {
    draw_combo_panel(view, *given, "COMBO", kAccent);
  } else if (const auto* taken = find_by(view.frame.combos, &protocol::ComboInfo::victim_id, view.player_id())) {
    draw_combo_panel(view, *taken, "COMBO'D", kBad);
  }

  if (combat.foe_tech_since) {
    draw_text("THEY CAN TECH", {960, 480}, 14, blinking(kInfo, 0.5, now / 55));
    draw_tech_window({960, 498, 190, 6}, now - *combat.foe_tech_since);
  }
  if (holds(view.frame.tech_offers, view.player_id())) {
    fill_rect({478, 544, 324, 44}, shade(158));
    draw_text("TECH  [SPACE + DIRECTION]", {490, 550}, 20, blinking(kInfo, 0.55, now / 60));
    draw_tech_window({490, 576, 300, 6}, now - combat.tech_offer_since.value_or(now));
  }
}

}  // namespace client::scenes::battle::hud
