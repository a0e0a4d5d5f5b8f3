#include "client/src/scenes/battle/environment/textures/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "game/src/utils/arithmetic.hpp"

namespace client::scenes::battle::proctex {
namespace {

int wrapped(int value, int size) { return value >= 0 && value < size ? value : (value % size + size) % size; }

// A diagonal stroke of small squares.
void slant(Canvas& canvas, int x, int y, int run, int drop, int thickness, Ink ink) {
  const int steps = std::max({std::abs(run), drop, 1});
  for (int i = 0; i <= steps; ++i) {
    const float share = static_cast<float>(i) / static_cast<float>(steps);
    const auto part_of = [&](int length) { return static_cast<int>(std::lround(share * static_cast<float>(length))); };
    canvas.rect(x + part_of(run), y + part_of(drop), thickness, thickness, ink);
  }
}

}  // namespace

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height * 4) {}

std::size_t Canvas::offset(int x, int y) const {
  return (static_cast<std::size_t>(wrapped(y, height_)) * width_ + wrapped(x, width_)) * 4;
}

Ink Canvas::at(int x, int y) const {
  const std::uint8_t* pixel = &pixels_[offset(x, y)];
  return {static_cast<float>(pixel[0]), static_cast<float>(pixel[1]), static_cast<float>(pixel[2])};
}

void Canvas::set(int x, int y, Ink ink) {
  using game::utils::saturating_cast;
  std::uint8_t* pixel = &pixels_[offset(x, y)];
  pixel[0] = saturating_cast<std::uint8_t>(ink.r);
  pixel[1] = saturating_cast<std::uint8_t>(ink.g);
  pixel[2] = saturating_cast<std::uint8_t>(ink.b);
  pixel[3] = 255;
}

void Canvas::rect_wrap(int x, int y, int w, int h, Ink ink) {
  for (int row = y; row < y + h; ++row) {
    for (int column = x; column < x + w; ++column) set(column, row, ink);
  }
}

void Canvas::rect(int x, int y, int w, int h, Ink ink) {
  const int left = std::max(x, 0);
  const int top = std::max(y, 0);
  rect_wrap(left, top, std::min(x + w, width_) - left, std::min(y + h, height_) - top, ink);
}

void Canvas::frame(int x, int y, int w, int h, int thickness, Ink ink) {
  rect(x, y, w, thickness, ink);
  rect(x, y + h - thickness, w, thickness, ink);
  rect(x, y, thickness, h, ink);
  rect(x + w - thickness, y, thickness, h, ink);
}

void Canvas::scanlines(int every, float factor) {
  for (int y = every - 1; y < height_; y += every) {
    for (int x = 0; x < width_; ++x) set(x, y, at(x, y) * factor);
  }
}

void kanji(Canvas& canvas, int x, int y, int size, Ink ink, PictureRng& rng) {
  const int margin = size / 8;
  const int stroke = size / 9;
  const int left = x + margin;
  const int top = y + margin;
  const int side = size - 2 * margin;
  const int travel = side - stroke;
  const auto post = [&](int offset) { canvas.rect(left + offset, top, stroke, side, ink); };

  switch (rng.below(5)) {
    case 0: canvas.frame(left, top, side, side, stroke, ink); break;
    case 1:
      canvas.rect(left, top, side, stroke, ink);
      for (const int run : {stroke - side / 2, travel - side / 2}) {
        slant(canvas, left + side / 2 - 2, top + stroke - 2, run, travel, stroke, ink);
      }
      break;
    case 2: post(0); break;
    default: break;
  }

  const int gaps = rng.below(3) + 1;
  for (int bar = 0; bar <= gaps; ++bar) {
    const int indent = rng.chance(0.35F) ? side / 4 : 0;
    canvas.rect(left + indent, top + bar * travel / gaps, side - indent, stroke, ink);
  }

  if (rng.below(2) == 0) {
    post(travel / 2);
  } else {
    post(travel / 4);
    post(3 * travel / 4);
  }
}

}  // namespace client::scenes::battle::proctex
