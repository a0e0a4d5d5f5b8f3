// The plain style that the HUD and the menus share: its colours, boxes and aligned text.
#pragma once

#include "client/src/gfx/draw.hpp"

namespace client::gfx {

inline constexpr Color kBad = rgb(255, 68, 68);
inline constexpr Color kInfo = rgb(68, 204, 255);
inline constexpr Color kBorder = rgb(70, 74, 100);
inline constexpr Color kPanel = rgb(28, 30, 44);
inline constexpr Color kPanelLit = rgb(44, 48, 70);

inline void draw_box(Rect box, Color fill, Color outline) {
  fill_rect(box, fill);
  outline_rect(box, outline);
}

inline void draw_text_ending_at(std::string_view text, Vec2 end, int size, Color color) {
  draw_text(text, {end.x - estimated_text_width(text, size), end.y}, size, color);
}

inline void draw_text_around(std::string_view text, Vec2 top_centre, int size, Color color) {
  draw_text(text, {top_centre.x - pixel(estimated_text_width(text, size) / 2.0), top_centre.y}, size, color);
}

}  // namespace client::gfx
