#include "client/src/scenes/battle/render/figures.hpp"

#include "client/src/gfx/gfx.hpp"
#include "client/src/scenes/battle/render/palette.hpp"

namespace client::scenes::battle {

using namespace gfx;
using game::utils::bounded;

void draw_label(std::string_view text, Vec2 at, int size, Color color) {
  draw_text_outlined(text, at, size, color, with_alpha(kInk, 190));
}

void draw_panty(Vec2 centre, double size) {
  constexpr Color kCloth = rgb(247, 242, 246);
  constexpr Color kStripe = rgb(90, 138, 224);
  constexpr Color kSeam = rgb(30, 18, 28);
  if (draw_picture(prop("shimapan"), Rect::around(centre, {2.8 * size, 2.8 * size}))) return;

  const Rect box = Rect::around(centre, {2.4 * size, 1.85 * size});
  const double hips = box.y + 0.2 * box.height;
  const double gusset = 0.336 * size;
  const Vec2 low{centre.x, box.bottom() - 0.6 * gusset};
  const Vec2 low_left = low - Vec2{gusset, 0};
  const Vec2 low_right = low + Vec2{gusset, 0};
  fill_quad({box.x, hips}, {box.right(), hips}, low_right, low_left, kCloth);
  fill_rect({box.x, box.y, box.width, hips - box.y}, kCloth);
  fill_circle(low, gusset, kCloth);
  for (const double x : {box.x, box.right()}) fill_circle({x, hips}, 0.12 * box.height, kCloth);
  for (int i = 0; i < 3; ++i) {
    const double width = (0.784 - 0.144 * i) * box.width;
    fill_rect({centre.x - width / 2.0, box.y + (0.3 + 0.2 * i) * box.height, width, std::fmax(0.11 * box.height, 2.0)},
              kStripe);
  }
  fill_rect({box.x, box.y, box.width, 0.16 * box.height}, kStripe);
  fill_circle({centre.x, box.y + 0.08 * box.height}, 0.22 * size, rgb(255, 119, 187));

  const double seam = std::fmax(0.22 * size, 1.6);
  const Vec2 top_right{box.right(), box.y};
  draw_line(box.corner(), top_right, seam, kSeam);
  draw_line(box.corner(), low_left, seam, kSeam);
  draw_line(top_right, low_right, seam, kSeam);
  outline_circle(low, gusset, kSeam);
}

void draw_baseball(Vec2 centre, Vec2 heading, double scale) {
  constexpr Color kRed = rgb(255, 56, 48);
  const Vec2 trail = heading * (42.0 * scale);
  draw_line(centre - trail, centre, 5.0 * scale, with_alpha(kRed, 63));
  draw_line(centre - 0.45 * trail, centre, 3.0 * scale, with_alpha(kRed, 140));
  for (int ghost = 1; ghost <= 3; ++ghost) {
    fill_circle(centre - 0.25 * ghost * trail, (3.2 - 0.5 * ghost) * scale, with_alpha(kRed, 88 - 22 * ghost));
  }
  fill_circle(centre, 5.6 * scale, with_alpha(kRed, 204));
  fill_circle(centre, 4.2 * scale, kWhite);
}

void draw_suit_glyph(unsigned suit, Vec2 centre, double size, Color color) {
  const auto at = [&](double x, double y) { return centre + Vec2{x, y} * size; };
  const auto lobes = [&](double x, double y, double radius) {
    for (const double side : {-x, x}) fill_circle(at(side, y), radius * size, color);
  };
  const auto stem = [&](double top) {
    fill_rect(Rect{0, 0, std::fmax(0.28 * size, 1.0), (1.0 - top) * size}.moved(at(-0.14, top)), color);
  };
  switch (suit) {
    case 0:
      fill_triangle(at(0.0, -1.0), at(-0.95, 0.35), at(0.95, 0.35), color);
      lobes(0.45, 0.25, 0.5);
      return stem(0.2);
    case 1: lobes(0.5, -0.35, 0.55); return fill_triangle(at(-1.02, -0.18), at(0.0, 1.0), at(1.02, -0.18), color);
    case 2:
      fill_circle(at(0.0, -0.5), 0.5 * size, color);
      lobes(0.5, 0.15, 0.5);
      return stem(0.15);
    default: return fill_diamond(centre, {0, 1.05 * size}, {0.8 * size, 0}, color);
  }
}

void draw_tracer(const Pen& pen, Vec2 at, double radius, Vec2 velocity, Color color) {
  const double speed = velocity.length();
  if (speed < 1e-6) return pen.disc(at, pen.either(radius, std::fmax(radius, 0.8)), color);
  const Vec2 streak = velocity * (bounded(0.25 * radius, 0.5, 1.0) * bounded(0.09 * speed, 20.0, 52.0) / speed);
  const Vec2 head = at + 0.2 * streak;
  const double width = bounded(0.3 * radius, 0.7, 1.2);
  pen.line(at - streak, head, width, with_alpha(color, 63));
  pen.line(at - 0.45 * streak, head, width, with_alpha(color, 229));
  pen.line(at, head, std::fmax(0.7 * width, 0.7), with_alpha(kWhite, 242));
}

void draw_plain_saber(const Pen& pen, Vec2 centre, Vec2 half_length, Color blade, Color shine) {
  pen.line(centre - half_length, centre + half_length, pen.at_least(3.0, 1.5), blade);
  pen.line(centre - half_length, centre + half_length, pen.either(pen.at_least(1.2, 1.0), 1.3), shine);
}

void fill_diamond(Vec2 centre, Vec2 half_long, Vec2 half_short, Color color) {
  fill_quad(centre - half_long, centre + half_short, centre + half_long, centre - half_short, color);
}

}  // namespace client::scenes::battle
