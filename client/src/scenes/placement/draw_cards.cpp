#include "client/src/scenes/placement/draw_cards.hpp"

#include <fmt/format.h>

#include "client/src/lists.hpp"
#include "client/src/text.hpp"

namespace client::scenes::placement {
namespace {

using namespace gfx;
using namespace menu_art;

struct CardLook {
  Color color{};
  Suit suit = Suit::Disc;
};
// By card type.
constexpr std::array<CardLook, 10> kCardLooks{{{rgb(255, 120, 90), Suit::Pine},
                                               {rgb(88, 230, 130), Suit::Cherry},
                                               {rgb(180, 120, 255), Suit::Wisteria},
                                               {rgb(68, 204, 255), Suit::Iris},
                                               {rgb(255, 204, 68), Suit::Chrysanth},
                                               {rgb(255, 150, 60), Suit::Peony},
                                               {rgb(200, 230, 90), Suit::Maple},
                                               {rgb(255, 80, 40), Suit::Paulownia},
                                               {rgb(130, 190, 255), Suit::Willow},
                                               {rgb(255, 60, 130), Suit::Rain}}};

const CardLook& look_of(const RoomCardDef& card) { return kCardLooks[std::to_underlying(card.type)]; }

// The point so far below the middle of the box's top edge.
Vec2 below_top(Rect box, double depth) { return {box.centre().x, box.y + depth}; }

void draw_strength(const RoomCardDef& card, Vec2 top_centre) {
  for (std::uint32_t pip = 0; pip < 3; ++pip) {
    fill_rect({top_centre.x - 25 + 18 * pip, top_centre.y, 14, 6}, card.strength > pip ? kAccent : kBorder);
  }
}

// Says whether the art has a card.
bool draw_card_face(const RoomCardDef& card, Rect box) {
  if (!draw_picture(card_art("ui_dom_card_frame"), box)) return false;
  draw_picture(suit_art(look_of(card).suit), Rect{16, 34, 64, 64}.moved(box.corner()), rgb(150, 138, 118));
  return true;
}

void draw_placed_card(const RoomCardDef& card, Rect cell, Color own) {
  draw_plate("map_cell_filled", cell, own, with_alpha(own, 60), own);
  const std::string& name = card.name;
  if (draw_card_face(card, Rect::around(cell.centre(), {96, 160}))) {
    draw_strength(card, below_top(cell, 120));
    draw_text_around(name, below_top(cell, 140), 10, rgb(48, 44, 40));
  } else {
    draw_text_around(type_label(card.type), below_top(cell, 22), 16, look_of(card).color);
    draw_text_around(name, below_top(cell, 50), 10, kTextBright);
    draw_strength(card, below_top(cell, 74));
  }
}

void draw_free_cell(const PlacementScene& scene, GridPosition cell) {
  constexpr Color kHoverTint = rgb(204, 221, 255);
  const Rect box = cell_box(cell);
  const Color own = team_color(scene.team);
  const RoomCardDef* card = scene.selected_card();
  const bool too_dear = card && card_cost(*card, cell) > scene.budget;
  if (too_dear) {
    draw_plate("map_cell_locked", box, shaded(own, 0.5), rgb(20, 20, 28), shaded(own, 0.5));
  } else if (box.contains(scene.mouse)) {
    draw_plate("map_cell_hover", box, kHoverTint, kPanelLit, kHoverTint);
  } else {
    draw_plate("map_cell_empty", box, own, kPanel, own);
  }
  if (!card) return draw_text_around(fmt::format("{},{}", cell.row, cell.col), below_top(box, 82), 12, kTextDim);

  const Color color = too_dear ? kBad : kGood;
  const std::string cost = fmt::format("{:.0f}", card_cost(*card, cell));
  if (draw_picture(campaign_art("map_cost_coin"), Rect{34, 78, 22, 22}.moved(box.corner()), color)) {
    draw_text(cost, box.corner() + Vec2{62, 82}, 14, color);
  } else {
    draw_text_around("Cost: " + cost, below_top(box, 80), 14, color);
  }
}

void draw_cell(const PlacementScene& scene, GridPosition cell) {
  const Rect box = cell_box(cell);
  if (cell == kStartCell) {
    draw_plate("map_cell_start", box, rgb(204, 210, 224), rgba(136, 136, 136, 60), rgb(220, 220, 220));
    draw_text_around("START", below_top(box, 118), 15, kTextBright);
    draw_text_around("both teams", below_top(box, 138), 10, kTextDim);
  } else if (!holds(scene.cells, cell)) {
    const Color other = team_color(opponent_of(scene.team));
    const bool taken = scene.opponent_placed.contains(cell);
    draw_plate(taken ? "map_cell_fog" : "map_cell_locked", box, with_alpha(other, 240), with_alpha(kPanel, 140),
               with_alpha(other, 70));
    draw_text_around(taken ? "PLACED" : "?", below_top(box, 82), taken ? 14 : 16, taken ? rgb(255, 102, 68) : kTextDim);
  } else if (const RoomCardDef* card = scene.card_on(cell)) {
    draw_placed_card(*card, box, team_color(scene.team));
  } else {
    draw_free_cell(scene, cell);
  }
}

void draw_team_colors(Color own, Color other) {
  const std::optional<Picture> band = campaign_art("map_team_band_v");
  for (const int y : {162, 290, 418, 546}) {
    draw_picture(band, {306, y, 24, 128}, own);
    draw_picture(mirrored(band), {758, y, 24, 128}, other);
  }
  draw_picture(campaign_art("map_team_marker"), {296, 118, 44, 44}, own);
  draw_picture(campaign_art("map_team_marker"), {748, 118, 44, 44}, other);
  draw_picture(campaign_art("map_team_pennant"), {240, 182, 48, 88}, own);
  draw_picture(campaign_art("map_team_pennant"), {794, 182, 48, 88}, other);
}

void draw_hand_card(const RoomCardDef& card, Rect box, Highlight selected) {
  const bool lit = selected == Highlight::On;
  const std::string& name = card.name;
  const std::string cost = fmt::format("{:.0f}", card.base_cost);
  if (draw_card_face(card, box)) {
    draw_strength(card, below_top(box, 104));
    if (draw_picture(campaign_art("map_cost_coin"), Rect{26, 113, 18, 18}.moved(box.corner()), kAccent)) {
      draw_text(cost, below_top(box, 116), 12, kAccent);
    }
    draw_text_shrunk_around(name, below_top(box, 136), 88, 10, rgb(214, 200, 168));
  } else {
    draw_box(box, lit ? kPanelLit : kPanel, lit ? kAccent : kBorder);
    draw_text_around(type_label(card.type), below_top(box, 16), 14, look_of(card).color);
    draw_text_around(name, below_top(box, 46), 10, kTextBright);
    draw_strength(card, below_top(box, 116));
    draw_text_around("Cost: " + cost, below_top(box, 136), 10, kTextDim);
  }
  if (!lit) return;
  for (const double margin : {4, 5}) outline_rect(box.grown(margin), kAccent);
}

}  // namespace

void draw_plate(std::string_view frame, Rect box, Color tint, Color plain_fill, Color plain_outline) {
  if (!draw_picture(campaign_art(frame), box, tint)) draw_box(box, plain_fill, plain_outline);
}

void draw_map(const PlacementScene& scene) {
  draw_team_colors(team_color(scene.team), team_color(opponent_of(scene.team)));
  for (std::uint32_t row = 0; row < kGridSide; ++row) {
    for (std::uint32_t col = 0; col < kGridSide; ++col) draw_cell(scene, {row, col});
  }
}

void draw_hand(const PlacementScene& scene) {
  draw_picture(campaign_art("ui_camp_divider"), {416, 696, 256, 16});
  if (const std::optional<Picture> tray_end = campaign_art("map_tray_end")) {
    draw_picture(tray_end, {150, 716, 56, 208});
    tile_campaign_art("map_tray_mid", {206, 716, 868, 208});
    draw_picture(tray_end->mirrored(), {1074, 716, 56, 208});
  }
  for (std::size_t index = 0; index < scene.hand.size(); ++index) {
    const Rect box = hand_slot(index, scene.hand.size());
    if (const std::optional<RoomCardDef>& card = scene.hand[index]) {
      draw_hand_card(*card, box, highlight_if(scene.selected_slot == index));
      continue;
    }
    if (!draw_picture(card_art("ui_dom_card_slot"), box))
      draw_box(box, with_alpha(kPanel, 90), with_alpha(kBorder, 90));
    draw_text_around("PLACED", below_top(box, 74), 12, kTextDim);
  }
}

}  // namespace client::scenes::placement
