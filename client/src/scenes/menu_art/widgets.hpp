// The pieces that the menu pages are built from. They only draw, and each is complete without art.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "client/src/gfx/gfx.hpp"
#include "client/src/gfx/panels.hpp"
#include "client/src/scenes/menu_art/suits.hpp"

namespace client::scenes::menu_art {

inline constexpr Color kParchment = gfx::rgb(232, 220, 192);
inline constexpr Color kIvory = gfx::rgb(240, 236, 228);
inline constexpr Color kSeal = gfx::rgba(158, 27, 34, 235);
inline constexpr Color kDarkLacquer = gfx::rgb(21, 18, 22);
inline constexpr Color kPortraitBox = gfx::rgb(20, 18, 24);

constexpr gfx::Highlight highlight_if(bool lit) { return lit ? gfx::Highlight::On : gfx::Highlight::Off; }

// Frames of the two atlases of the menus.
inline std::optional<gfx::Picture> campaign_art(std::string_view frame) {
  return gfx::atlas_frame("ui_campaign", frame);
}
inline std::optional<gfx::Picture> card_art(std::string_view frame) { return gfx::atlas_frame("ui_dom", frame); }
std::optional<gfx::Picture> suit_art(Suit suit);
inline bool tile_campaign_art(std::string_view frame, Rect area) {
  return gfx::tile_atlas_frame("ui_campaign", frame, area, gfx::kWhite);
}
inline std::optional<gfx::Picture> mirrored(const std::optional<gfx::Picture>& picture) {
  return picture ? std::optional(picture->mirrored()) : std::nullopt;
}

// The portrait of a class or of a member of the campaign's cast.
std::optional<gfx::Picture> select_portrait(std::string_view id, gfx::PortraitLook look = gfx::PortraitLook::Usual);
// What stands in for a portrait: a head and shoulders in a dark box.
void draw_silhouette(Rect box, Vec2 head, double head_radius, Rect shoulders);

// An ornament in each corner of `area`, mirrored to face inwards.
void draw_corners(const std::optional<gfx::Picture>& ornament, Rect area, double side);
void draw_campaign_corners();

void draw_title(Vec2 at);
// `flash` is how far a confirmation has run, from 0 to 1.
void draw_card(Rect rect, std::string_view text, std::optional<Suit> suit, gfx::Highlight selected,
               std::optional<double> flash = std::nullopt);
// `level` fills that many of ten pips.
void draw_settings_row(Rect rect, std::string_view label, std::string_view value, std::optional<int> level,
                       gfx::Highlight selected);
void draw_chip(Rect rect, std::string_view text, gfx::Highlight hovered, Color color);
void draw_foe_plaque(Rect rect, const std::optional<gfx::Picture>& portrait, std::string_view name,
                     std::string_view subtitle, Color name_color);

}  // namespace client::scenes::menu_art
