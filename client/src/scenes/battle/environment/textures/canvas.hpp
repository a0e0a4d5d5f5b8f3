// The painting kit of the procedural textures: an RGBA canvas, a seeded picture generator and a pseudo-glyph stamp.
#pragma once

#include <cstdint>
#include <vector>

namespace client::scenes::battle::proctex {

// On the 0 to 255 scale; held to it and truncated only when painted.
struct Ink {
  float r = 0;
  float g = 0;
  float b = 0;

  constexpr Ink operator*(float factor) const { return {r * factor, g * factor, b * factor}; }
  constexpr Ink operator+(float amount) const { return {r + amount, g + amount, b + amount}; }
  bool operator==(const Ink&) const = default;
};

// Every painting operation overwrites, with full alpha.
class Canvas {
 public:
  Canvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }  // RGBA, top row first

  // These four wrap around the edges, so that textures tile.
  Ink at(int x, int y) const;
  std::uint8_t& alpha(int x, int y) { return pixels_[offset(x, y) + 3]; }
  void set(int x, int y, Ink ink);
  void rect_wrap(int x, int y, int w, int h, Ink ink);

  void rect(int x, int y, int w, int h, Ink ink);  // clipped
  void frame(int x, int y, int w, int h, int thickness, Ink ink);
  void fill(Ink ink) { rect(0, 0, width_, height_, ink); }
  // Multiplies the last row of every `every`.
  void scanlines(int every, float factor);

  // Paints each pixel, row by row, in `ink_at(x, y)`.
  void shade(auto ink_at) {
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) set(x, y, ink_at(static_cast<float>(x), static_cast<float>(y)));
    }
  }

 private:
  std::size_t offset(int x, int y) const;

  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
};

// Every call takes exactly one draw, so a recipe's order of calls fixes its picture.
class PictureRng {
 public:
  explicit PictureRng(std::uint32_t seed) : state_(seed) {}

  std::uint32_t next() { return state_ = state_ * 1664525U + 1013904223U; }
  float unit() { return static_cast<float>(next() >> 8) * 0x1p-24F; }
  bool chance(float probability) { return unit() < probability; }
  float real(float low, float span) { return unit() * span + low; }
  int whole(int low, int span) { return static_cast<int>(real(static_cast<float>(low), static_cast<float>(span))); }
  int below(std::uint32_t count) { return static_cast<int>(next() % count); }
  Ink pick(const auto& palette) { return palette[next() % palette.size()]; }

 private:
  std::uint32_t state_;
};

// Stamps one made-up character into the square cell at (x, y).
void kanji(Canvas& canvas, int x, int y, int size, Ink ink, PictureRng& rng);

}  // namespace client::scenes::battle::proctex
