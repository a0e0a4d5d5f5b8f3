#include "client/src/scenes/menu_art/widgets.hpp"

#include <fmt/format.h>

#include "client/src/scenes/menu_art/text_fit.hpp"

namespace client::scenes::menu_art {
namespace {

using namespace gfx;

constexpr Color kLiftedLacquer = rgb(38, 31, 33);
constexpr Color kBrightRed = rgb(199, 41, 48);
constexpr Color kGilt = rgb(212, 175, 85);
constexpr int kPips = 10;

constexpr Color parchment(double alpha) { return with_alpha(kParchment, alpha); }

struct Rounding {
  double roundness = 0.0;
  int segments = 0;

  void fill(Rect rect, Color color) const { fill_rounded_rect(rect, roundness, segments, color); }
  void outline(Rect rect, double width, Color color) const {
    outline_rounded_rect(rect, roundness, segments, width, color);
  }
};
constexpr Rounding kCard{0.28, 6};
constexpr Rounding kAccentBar{0.8, 4};
constexpr Rounding kChip{0.4, 4};
constexpr Rounding kPlaque{0.12, 6};

Rect lifted_if(bool selected, Rect rect) { return selected ? rect.moved({-3, -3}) : rect; }

void draw_suit_shape(Suit suit, Vec2 centre, double side, Color tint) {
  const int gap = pixel(0.22 * side);
  switch (suit) {
    case Suit::Pine:
    case Suit::Wisteria:
    case Suit::Willow:
      for (const int k : {-1, 0, 1}) {
        const int height = pixel((0.5 - 0.12 * std::abs(k)) * side);
        fill_rect({centre.x - 1 + k * gap, centre.y - height / 2, 3, height}, tint);
      }
      return;
    case Suit::Iris:
    case Suit::Maple:
    case Suit::Paulownia: return fill_polygon(centre, 4, 0.3 * side, 45, tint);
    case Suit::Cherry:
    case Suit::Peony:
    case Suit::Chrysanth:
      for (const double degrees : {-90, -18, 54, 126, 198}) {
        const Vec2 petal = direction(to_radians(degrees)) * (0.2 * side);
        fill_circle(centre + Vec2{pixel(petal.x), pixel(petal.y)}, 0.16 * side, tint);
      }
      return;
    case Suit::Rain:
      for (const int k : {-1, 0, 1}) {
        const Vec2 middle = centre + Vec2{k * gap, 0};
        const Vec2 slant = Vec2{0.1, -0.25} * side;
        draw_line(middle + slant, middle - slant, 2, tint);
      }
      return;
    case Suit::Disc: return fill_circle(centre, 0.42 * side, with_alpha(kBrightRed, tint.a));
  }
}

void draw_emblem(Rect card, Suit suit, Color tint) {
  const double side = std::fmin(card.height - 18, 34);
  const Rect box{card.right() - side - 12, card.y + (card.height - side) / 2, side, side};
  if (draw_picture(suit_art(suit), box, tint)) return;
  draw_suit_shape(suit, {pixel(box.centre().x), pixel(box.centre().y)}, side, tint);
}

void draw_pips(Vec2 first, int filled) {
  for (int i = 0; i < kPips; ++i) {
    const Rect box{first.x + 13 * i, first.y, 12, 12};
    if (draw_picture(card_art(i < filled ? "ui_dom_pip_full" : "ui_dom_pip_empty"), box)) continue;
    fill_rect({box.x, box.y + 3, 10, 6}, i < filled ? kGilt : parchment(60));
  }
}

}  // namespace

std::optional<Picture> suit_art(Suit suit) {
  return suit == Suit::Disc ? std::nullopt : card_art(fmt::format("ui_dom_suit_{}", game::json::name_of(suit)));
}

std::optional<Picture> select_portrait(std::string_view id, PortraitLook look) {
  return portrait(select_portrait_key(id, look));
}

void draw_silhouette(Rect box, Vec2 head, double head_radius, Rect shoulders) {
  constexpr Color kFigure = rgb(9, 8, 12);
  fill_rect(box, kPortraitBox);
  fill_circle(head, head_radius, kFigure);
  fill_rect(shoulders, kFigure);
}

void draw_corners(const std::optional<Picture>& ornament, Rect area, double side) {
  if (!ornament) return;
  const double right = area.right() - side;
  const double bottom = area.bottom() - side;
  draw_picture(ornament, {area.x, area.y, side, side});
  draw_picture(ornament->mirrored(), {right, area.y, side, side});
  draw_picture(ornament->upside_down(), {area.x, bottom, side, side});
  draw_picture(ornament->mirrored().upside_down(), {right, bottom, side, side});
}

void draw_campaign_corners() { draw_corners(campaign_art("ui_camp_corner"), {6, 6, 1268, 914}, 48); }

void draw_title(Vec2 at) {
  fill_circle(at + Vec2{52, 40}, 56, kSeal);
  outline_circle(at + Vec2{52, 40}, 56, rgba(80, 12, 18, 200));
  draw_text("VESKAR", at + Vec2{5, 15}, 58, rgb(90, 14, 22));
  draw_text("VESKAR", at + Vec2{0, 10}, 58, kIvory);
  for (const int below : {-2, 74}) fill_rect({at.x, at.y + below, 278, 2}, parchment(140));
}

void draw_card(Rect rect, std::string_view text, std::optional<Suit> suit, Highlight selected,
               std::optional<double> flash) {
  const bool lit = selected == Highlight::On;
  const Rect card = lifted_if(lit, rect);
  kCard.fill(card.moved({3, lit ? 7 : 4}), with_alpha(kBlack, lit ? 160 : 110));
  kCard.fill(card, lit ? kLiftedLacquer : kDarkLacquer);
  kAccentBar.fill({card.x + 6, card.y + 6, 9, card.height - 12}, lit ? kBrightRed : with_alpha(kSeal, 255));
  kCard.outline(card.grown(-2.5), 1, parchment(lit ? 150 : 60));
  if (lit) kCard.outline(card, 2, with_alpha(kGilt, 220));
  if (suit) draw_emblem(card, *suit, lit ? with_alpha(kWhite, 235) : parchment(150));
  draw_text(text, {card.x + 28, card.y + (card.height - 20) / 2}, 20, lit ? rgb(255, 250, 240) : kParchment);

  if (!flash) return;
  const double progress = clamp01(*flash);
  kCard.fill(card, rgba(255, 244, 214, 70 * (1 - progress)));
  kCard.outline(card.grown(3 + 9 * progress), 2, faded(kGilt, 1 - progress));
}

void draw_settings_row(Rect rect, std::string_view label, std::string_view value, std::optional<int> level,
                       Highlight selected) {
  constexpr int kValueSize = 17;
  const bool lit = selected == Highlight::On;
  const Rect card = lifted_if(lit, rect);
  draw_card(rect, label, Suit::Disc, selected);
  fill_rect({pixel(card.x + 0.44 * card.width), pixel(card.y) + 6, pixel(0.53 * card.width), pixel(card.height) - 12},
            lit ? kLiftedLacquer : kDarkLacquer);
  const double value_x = card.right() - estimated_text_width(value, kValueSize) - 24;
  draw_text(value, {value_x, card.y + (card.height - kValueSize) / 2}, kValueSize, lit ? kGilt : parchment(220));
  if (level) draw_pips({value_x - 146, card.y + (card.height - 12) / 2}, *level);
}

void draw_chip(Rect rect, std::string_view text, Highlight hovered, Color color) {
  const bool lit = hovered == Highlight::On;
  kChip.fill(rect, lit ? kLiftedLacquer : with_alpha(kDarkLacquer, 235));
  kChip.outline(rect, 1, lit ? with_alpha(kGilt, 200) : parchment(55));
  const int size = shrunk_size(text, pixel(rect.width) - 10, 13);
  draw_text(text, Rect::around(rect.centre(), {measured_text_width(text, size), size}).corner(), size, color);
}

void draw_foe_plaque(Rect rect, const std::optional<Picture>& portrait, std::string_view name,
                     std::string_view subtitle, Color name_color) {
  kPlaque.fill(rect.moved({3, 4}), with_alpha(kBlack, 130));
  kPlaque.fill(rect, with_alpha(kDarkLacquer, 242));
  kPlaque.outline(rect, 1, parchment(90));

  const Rect box{rect.x + 8, rect.y + 8, 64, rect.height - 16};
  if (!draw_picture(portrait, box)) {
    fill_rect(box, rgb(14, 12, 18));
    fill_circle({box.centre().x, box.y + 0.36 * box.height}, 12.8, kDarkLacquer);
  }
  outline_rect(box, parchment(70));

  draw_text("NEXT FOE", rect.corner() + Vec2{82, 10}, 11, parchment(140));
  draw_text(name, rect.corner() + Vec2{82, 26}, 16, name_color);
  draw_text(subtitle, rect.corner() + Vec2{82, 48}, 11, parchment(170));
}

}  // namespace client::scenes::menu_art
