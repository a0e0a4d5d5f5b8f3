#include <algorithm>

#include "client/src/scenes/battle/environment/textures/recipes.hpp"

namespace client::scenes::battle::proctex {
namespace {

void add_grout(Canvas& paving, int line) {
  constexpr Ink kDark{84, 86, 94};
  constexpr Ink kLight{128, 130, 138};
  for (int along = 0; along < 256; ++along) {
    for (int across = 0; across < 3; ++across) {
      const Ink ink = across < 2 ? kDark : kLight;
      paving.set(line + across, along, ink);
      paving.set(along, line + across, ink);
    }
  }
}

void add_worn_patch(Canvas& paving, PictureRng& rng) {
  const int x = rng.whole(0, 256);
  const int y = rng.whole(0, 256);
  const int radius = rng.whole(4, 9);
  const float wear = rng.real(0.84F, 0.12F);
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      if (dx * dx + dy * dy <= radius * radius) paving.set(x + dx, y + dy, paving.at(x + dx, y + dy) * wear);
    }
  }
}

void paint_signboard_storey(Canvas& wall, int top, PictureRng& rng) {
  const int panels = 2 + rng.below(2);
  const int width = 256 / panels;
  for (int panel = 0; panel < panels; ++panel) {
    const Ink hue = rng.pick(kAkibaPalette);
    const Ink ink = hue * rng.real(0.62F, 0.38F);
    wall.rect(panel * width, top + 3, width - 2, 58, ink);
    const bool is_bright = 0.3F * ink.r + 0.6F * ink.g + 0.1F * ink.b > 130;
    const Ink lettering = is_bright ? Ink{18, 16, 26} : Ink{246, 248, 255};
    for (int glyph = 0; glyph < (width - 12) / 50; ++glyph) {
      kanji(wall, 6 + panel * width + 50 * glyph, top + 10, 50, lettering, rng);
    }
  }
}

Ink window_ink(PictureRng& rng) {
  if (!rng.chance(0.62F)) return {24, 30, 46};
  const Ink hue = rng.chance(0.5F) ? Ink{232, 240, 255} : rng.pick(kAkibaPalette);
  return hue * rng.real(0.5F, 0.5F);
}

void paint_window_storey(Canvas& wall, int top, PictureRng& rng) {
  wall.rect(0, top + 2, 256, 60, {18, 22, 34});
  for (int window = 0; window < 8; ++window) wall.rect(3 + 32 * window, top + 6, 26, 52, window_ink(rng));
}

void paint_small_sign_storey(Canvas& wall, int top, PictureRng& rng) {
  wall.rect(0, top + 2, 256, 60, {30, 30, 42});
  wall.rect(0, top + 55, 256, 4, rng.pick(kAkibaPalette));
  const int signs = rng.below(3) + 5;
  const int width = 256 / signs;
  for (int i = 0; i < signs; ++i) {
    wall.rect(i * width + 4, top + 7, width - 8, 44, rng.pick(kAkibaPalette));
    kanji(wall, i * width + 6, top + 9, 40, {16, 14, 22}, rng);
  }
}

}  // namespace

Canvas akiba_pave() {
  Canvas paving(256, 256);
  PictureRng rng(0xAC1B0001);
  paving.shade([&](float, float) {
    const float noise = rng.real(-5, 10);
    return Ink{112 + noise, 114 + noise, 122 + 1.1F * noise};
  });
  for (int line = 0; line < 256; line += 64) add_grout(paving, line);
  for (int speckle = 0; speckle < 1400; ++speckle) {
    const int x = rng.whole(0, 256);
    const int y = rng.whole(0, 256);
    paving.set(x, y, paving.at(x, y) + rng.real(6, 12));
  }
  for (int patch = 0; patch < 14; ++patch) add_worn_patch(paving, rng);
  return paving;
}

Canvas akiba_tactile() {
  Canvas strip(64, 64);
  strip.fill({206, 162, 26});
  for (int y = 3; y < 64; y += 16) {
    for (int x = 3; x < 64; x += 16) {
      strip.rect_wrap(x, y, 10, 10, {150, 116, 16});
      strip.rect_wrap(x + 1, y + 1, 8, 8, {244, 196, 44});
      strip.rect_wrap(x + 2, y + 2, 5, 5, {255, 224, 104});
    }
  }
  return strip;
}

Canvas akiba_facade() {
  constexpr std::array kStoreys{paint_signboard_storey, paint_signboard_storey, paint_window_storey,
                                paint_small_sign_storey};
  Canvas wall(256, 256);
  PictureRng rng(0xAC1BFACE);
  wall.fill({26, 27, 36});
  for (int top = 0; top < 256; top += 64) {
    kStoreys[rng.below(kStoreys.size())](wall, top, rng);
    wall.rect(0, top, 256, 2, {10, 10, 16});
  }
  return wall;
}

Canvas akiba_sign() {
  Canvas strip(256, 64);
  PictureRng rng(0xAC1B0516);
  strip.fill({12, 12, 18});
  for (int x = 0; x < 248;) {
    const int width = std::min(rng.whole(38, 48), 254 - x);
    const Ink ink = rng.pick(kAkibaPalette);
    strip.rect(x + 2, 4, width - 4, 56, ink);
    strip.rect(x + 5, 7, width - 10, 50, ink * 0.24F);
    kanji(strip, x + 7, 11, 42, ink, rng);
    x += width;
  }
  return strip;
}

Canvas akiba_vsign() {
  constexpr Ink kRed{255, 62, 58};
  Canvas board(64, 256);
  PictureRng rng(0xAC1B5161);
  board.fill({16, 16, 22});
  board.rect(4, 4, 56, 248, kRed);
  board.rect(8, 8, 48, 240, kRed * 0.2F);
  for (int glyph = 0; glyph < 5; ++glyph) kanji(board, 10, 12 + 44 * glyph, 44, {255, 246, 236}, rng);
  board.frame(2, 2, 60, 252, 2, {255, 236, 220});
  return board;
}

}  // namespace client::scenes::battle::proctex
