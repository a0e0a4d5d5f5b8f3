// The drawing layer over raylib: shapes, text and pictures on the virtual screen. It takes doubles and accepts any
// value a server may send; where raylib wants whole pixels they are truncated and saturated, and NaN gives 0.
#pragma once

#include <optional>
#include <string_view>

#include "client/src/geometry.hpp"
#include "client/src/gfx/color.hpp"

namespace client::gfx {

constexpr int pixel(double value) { return saturating_cast<int>(value); }

// On whole pixels.
void fill_rect(Rect rect, Color color);
void outline_rect(Rect rect, Color color);
void fill_gradient_down(Rect rect, Color top, Color bottom);
void fill_gradient_across(Rect rect, Color left, Color right);
void fill_circle(Vec2 centre, double radius, Color color);
void outline_circle(Vec2 centre, double radius, Color color);
void fill_ellipse(Vec2 centre, Vec2 radii, Color color);
void outline_ellipse(Vec2 centre, Vec2 radii, Color color);
void draw_hairline(Vec2 from, Vec2 to, Color color);

// Between pixels.
void outline_rect(Rect rect, double thickness, Color color);
void fill_rounded_rect(Rect rect, double roundness, int segments, Color color);
void outline_rounded_rect(Rect rect, double roundness, int segments, double thickness, Color color);
void fill_circle_smooth(Vec2 centre, double radius, Color color);
void draw_line(Vec2 from, Vec2 to, double width, Color color);
void fill_polygon(Vec2 centre, int sides, double radius, double rotation_degrees, Color color);
void outline_polygon(Vec2 centre, int sides, double radius, double rotation_degrees, Color color);

// Filled whichever way round the corners are given; raylib alone drops clockwise triangles.
void fill_triangle(Vec2 a, Vec2 b, Vec2 c, Color color);
void fill_quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color color);

struct Degrees {
  double from = 0.0;
  double to = 360.0;
};
void fill_ring(Vec2 centre, double inner, double outer, int segments, Color color);
void fill_arc(Vec2 centre, double inner, double outer, Degrees sweep, int segments, Color color);
void fill_sector(Vec2 centre, double radius, Degrees sweep, int segments, Color color);

// How full a gauge is; a maximum below 1 counts as 1.
inline double share_of(double value, double maximum) { return clamp01(value / std::fmax(maximum, 1.0)); }
// A background with its left `share` filled.
void draw_bar(Rect rect, double share, Color background, Color fill);

// Default font, from the top-left corner. The font lacks "—", "…" and "★", which are drawn as "-", "..." and "*".
void draw_text(std::string_view text, Vec2 at, int size, Color color);
// The text over four copies of itself, one pixel to each side.
void draw_text_outlined(std::string_view text, Vec2 at, int size, Color color, Color outline);
int measured_text_width(std::string_view text, int size);
// What layouts go by: it needs no window, so that updates place things exactly where drawing does.
constexpr int estimated_text_width(std::string_view text, int size) {
  return pixel(static_cast<double>(text.size()) * size * 3.0 / 5.0);
}

// Across the screen, by its estimated width.
void draw_text_centered(std::string_view text, double y, int size, Color color);

enum class Highlight : std::uint8_t { Off, On };
// `color` is the label's, and the outline's while highlighted.
void draw_button(Rect rect, std::string_view label, Highlight highlight, Color color);

// A part of a texture that someone else owns. A negative source width or height mirrors it.
struct Picture {
  Texture2D texture{};
  Rect source;

  static Picture whole(const Texture2D& of) { return {of, {0, 0, of.width, of.height}}; }
  // Height over width, and width over height; 0 for an empty source.
  double aspect() const { return source.width == 0.0 ? 0.0 : std::fabs(source.height / source.width); }
  double wideness() const { return source.height == 0.0 ? 0.0 : std::fabs(source.width / source.height); }
  Vec2 size_at_width(double width) const { return {width, width * aspect()}; }
  Vec2 size_at_height(double height) const { return {height * wideness(), height}; }
  Picture top_left(Vec2 share) const {
    return {texture, {source.x, source.y, source.width * share.x, source.height * share.y}};
  }
  Picture mirrored() const { return {texture, {source.x, source.y, -source.width, source.height}}; }
  Picture upside_down() const { return {texture, {source.x, source.y, source.width, -source.height}}; }
};

// Art is optional everywhere, so these take what a lookup found and say whether they drew:
// `if (!draw_picture(prop("hat"), box)) fill_rect(box, kPlain);`
bool draw_picture(const std::optional<Picture>& picture, Rect destination, Color tint = kWhite);
// Turned about its centre.
bool draw_picture_centered(const std::optional<Picture>& picture, Vec2 centre, Vec2 size, double radians, Color tint);
// The same, as high as its own proportions ask.
bool draw_picture_centered(const std::optional<Picture>& picture, Vec2 centre, double width, double radians,
                           Color tint);

struct Tile {
  Rect rect;   // cut at the right and the bottom of the area
  Vec2 share;  // of a whole tile
  std::uint32_t column = 0;
  std::uint32_t row = 0;
};

// Row by row from the top left. An area from a server may be any size, so both counts are bounded.
void for_each_tile(Rect area, Vec2 size, auto visit) {
  constexpr std::uint32_t kMostTiles = 256;
  if (!(size.x > 0.0 && size.y > 0.0)) return;
  for (std::uint32_t row = 0; row < kMostTiles && row * size.y < area.height; ++row) {
    for (std::uint32_t column = 0; column < kMostTiles && column * size.x < area.width; ++column) {
      const Vec2 offset{column * size.x, row * size.y};
      const Vec2 cut{std::fmin(size.x, area.width - offset.x), std::fmin(size.y, area.height - offset.y)};
      visit(Tile{{area.x + offset.x, area.y + offset.y, cut.x, cut.y}, {cut.x / size.x, cut.y / size.y}, column, row});
    }
  }
}

}  // namespace client::gfx
