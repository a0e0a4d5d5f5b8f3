#include "client/src/gfx/draw.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "client/src/text.hpp"

namespace client::gfx {
namespace {

float single(double value) { return static_cast<float>(value); }
Vector2 vector(Vec2 point) { return {single(point.x), single(point.y)}; }
Rectangle rectangle(Rect rect) { return {single(rect.x), single(rect.y), single(rect.width), single(rect.height)}; }

// raylib adds segments for every quarter turn swept, so an absurd sweep would stall the frame.
std::optional<Degrees> drawable(Degrees sweep) {
  const double span = sweep.to - sweep.from;
  if (!std::isfinite(span)) return std::nullopt;
  const double from = std::fmod(sweep.from, 360.0);
  return Degrees{from, from + std::clamp(span, -360.0, 360.0)};
}

// Given fewer segments than quarter turns, raylib works out its own count from the radius, without bound.
int enough_segments(int segments) { return std::max(segments, 5); }

// Zero-terminated and within the default font; valid until the next call. What lies beyond the screen's width is
// left out: raylib would lay out every character of a text of megabytes, frame after frame.
const char* printable(std::string_view text) {
  using Replacement = std::pair<std::string_view, std::string_view>;
  static constexpr std::array<Replacement, 4> kReplacements{
      {{"—", "-"}, {"…", "..."}, {"★", "*"}, {std::string_view("\0", 1), " "}}};
  static std::string buffer;
  buffer.clear();
  text = first_characters(text, kLongestShownText);
  while (!text.empty()) {
    const auto found =
        std::ranges::find_if(kReplacements, [&](const auto& row) { return text.starts_with(row.first); });
    const bool replaced = found != kReplacements.end();
    buffer += replaced ? found->second : text.substr(0, 1);
    text.remove_prefix(replaced ? found->first.size() : 1);
  }
  return buffer.c_str();
}

}  // namespace

void fill_rect(Rect rect, Color color) {
  DrawRectangle(pixel(rect.x), pixel(rect.y), pixel(rect.width), pixel(rect.height), color);
}

void outline_rect(Rect rect, Color color) {
  DrawRectangleLines(pixel(rect.x), pixel(rect.y), pixel(rect.width), pixel(rect.height), color);
}

void fill_gradient_down(Rect rect, Color top, Color bottom) {
  DrawRectangleGradientV(pixel(rect.x), pixel(rect.y), pixel(rect.width), pixel(rect.height), top, bottom);
}

void fill_gradient_across(Rect rect, Color left, Color right) {
  DrawRectangleGradientH(pixel(rect.x), pixel(rect.y), pixel(rect.width), pixel(rect.height), left, right);
}

void fill_circle(Vec2 centre, double radius, Color color) {
  DrawCircle(pixel(centre.x), pixel(centre.y), single(radius), color);
}

void outline_circle(Vec2 centre, double radius, Color color) {
  DrawCircleLines(pixel(centre.x), pixel(centre.y), single(radius), color);
}

void fill_ellipse(Vec2 centre, Vec2 radii, Color color) {
  DrawEllipse(pixel(centre.x), pixel(centre.y), single(radii.x), single(radii.y), color);
}

void outline_ellipse(Vec2 centre, Vec2 radii, Color color) {
  DrawEllipseLines(pixel(centre.x), pixel(centre.y), single(radii.x), single(radii.y), color);
}

void draw_hairline(Vec2 from, Vec2 to, Color color) {
  DrawLine(pixel(from.x), pixel(from.y), pixel(to.x), pixel(to.y), color);
}

void outline_rect(Rect rect, double thickness, Color color) {
  DrawRectangleLinesEx(rectangle(rect), single(thickness), color);
}

void fill_rounded_rect(Rect rect, double roundness, int segments, Color color) {
  DrawRectangleRounded(rectangle(rect), single(roundness), segments, color);
}

void outline_rounded_rect(Rect rect, double roundness, int segments, double thickness, Color color) {
  DrawRectangleRoundedLinesEx(rectangle(rect), single(roundness), segments, single(thickness), color);
}

void fill_circle_smooth(Vec2 centre, double radius, Color color) { DrawCircleV(vector(centre), single(radius), color); }

void draw_line(Vec2 from, Vec2 to, double width, Color color) {
  DrawLineEx(vector(from), vector(to), single(width), color);
}

void fill_polygon(Vec2 centre, int sides, double radius, double rotation_degrees, Color color) {
  DrawPoly(vector(centre), sides, single(radius), single(rotation_degrees), color);
}

void outline_polygon(Vec2 centre, int sides, double radius, double rotation_degrees, Color color) {
  DrawPolyLines(vector(centre), sides, single(radius), single(rotation_degrees), color);
}

void fill_triangle(Vec2 a, Vec2 b, Vec2 c, Color color) {
  if (cross(b - a, c - a) >= 0.0) std::swap(b, c);
  DrawTriangle(vector(a), vector(b), vector(c), color);
}

void fill_quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color color) {
  fill_triangle(a, b, c, color);
  fill_triangle(a, c, d, color);
}

void fill_ring(Vec2 centre, double inner, double outer, int segments, Color color) {
  fill_arc(centre, inner, outer, Degrees{}, segments, color);
}

void fill_arc(Vec2 centre, double inner, double outer, Degrees sweep, int segments, Color color) {
  const auto angles = drawable(sweep);
  if (!angles) return;
  DrawRing(vector(centre), single(inner), single(outer), single(angles->from), single(angles->to),
           enough_segments(segments), color);
}

void fill_sector(Vec2 centre, double radius, Degrees sweep, int segments, Color color) {
  const auto angles = drawable(sweep);
  if (!angles) return;
  DrawCircleSector(vector(centre), single(radius), single(angles->from), single(angles->to), enough_segments(segments),
                   color);
}

void draw_bar(Rect rect, double share, Color background, Color fill) {
  fill_rect(rect, background);
  fill_rect(rect.left_part(share), fill);
}

void draw_text(std::string_view text, Vec2 at, int size, Color color) {
  DrawText(printable(text), pixel(at.x), pixel(at.y), size, color);
}

void draw_text_outlined(std::string_view text, Vec2 at, int size, Color color, Color outline) {
  for (const Vec2 step : {Vec2{-1, 0}, Vec2{1, 0}, Vec2{0, -1}, Vec2{0, 1}}) draw_text(text, at + step, size, outline);
  draw_text(text, at, size, color);
}

int measured_text_width(std::string_view text, int size) { return MeasureText(printable(text), size); }

void draw_text_centered(std::string_view text, double y, int size, Color color) {
  draw_text(text, {(kScreenWidth - estimated_text_width(text, size)) / 2, y}, size, color);
}

void draw_button(Rect rect, std::string_view label, Highlight highlight, Color color) {
  constexpr int kLabelSize = 20;
  const bool lit = highlight == Highlight::On;
  fill_rect(rect, lit ? rgb(44, 48, 70) : rgb(28, 30, 44));
  outline_rect(rect, lit ? color : rgb(70, 74, 100));
  const auto centred = [&](int width) { return Rect::around(rect.centre(), {width, kLabelSize}).corner(); };
  const Vec2 usual = centred(estimated_text_width(label, kLabelSize));
  // Capitals are wider than the estimate, and a long label would hang over the right edge.
  const int width = measured_text_width(label, kLabelSize);
  draw_text(label, usual.x + width < rect.right() ? usual : centred(width), kLabelSize, color);
}

bool draw_picture(const std::optional<Picture>& picture, Rect destination, Color tint) {
  if (!picture) return false;
  DrawTexturePro(picture->texture, rectangle(picture->source), rectangle(destination), {}, 0.0F, tint);
  return true;
}

bool draw_picture_centered(const std::optional<Picture>& picture, Vec2 centre, Vec2 size, double radians, Color tint) {
  if (!picture) return false;
  DrawTexturePro(picture->texture, rectangle(picture->source), rectangle({centre.x, centre.y, size.x, size.y}),
                 vector(size / 2.0), single(to_degrees(radians)), tint);
  return true;
}

bool draw_picture_centered(const std::optional<Picture>& picture, Vec2 centre, double width, double radians,
                           Color tint) {
  return picture && draw_picture_centered(picture, centre, picture->size_at_width(width), radians, tint);
}

}  // namespace client::gfx
