#include "client/src/scenes/battle/environment/textures/recipes.hpp"

namespace client::scenes::battle::proctex {
namespace {

// Seven rows of five bits, the highest bit leftmost.
using Letter = std::array<std::uint8_t, 7>;
constexpr Letter kA{0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11};
constexpr Letter kK{0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11};
constexpr Letter kI{0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x1F};
constexpr Letter kB{0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E};

void paint_letter(Canvas& banner, const Letter& letter, int left, int top) {
  for (int row = 0; row < 7; ++row) {
    for (int column = 0; column < 5; ++column) {
      if ((letter[row] & (0x10 >> column)) == 0) continue;
      const int x = left + 6 * column;
      const int y = top + 6 * row;
      banner.rect(x + 2, y + 2, 6, 6, {30, 20, 50});
      banner.rect(x, y, 6, 6, {226, 232, 248});
      banner.rect(x, y, 6, 2, kWhiteInk);
    }
  }
}

}  // namespace

Canvas akiba_hero() {
  Canvas banner(256, 96);
  banner.shade([](float x, float y) {
    const float t = x / 256 * 0.7F + y / 96 * 0.3F;
    return Ink{255 - 215 * t, 46 + 186 * t, 166 + 89 * t};
  });
  int left = 41;
  for (const Letter& letter : {kA, kK, kI, kB, kA}) {
    paint_letter(banner, letter, left, 27);
    left += 36;
  }
  banner.frame(0, 0, 256, 96, 3, {20, 16, 30});
  banner.scanlines(4, 0.86F);
  return banner;
}

Canvas akiba_crt() {
  Canvas shelf(256, 64);
  PictureRng rng(0xAC1BC27E);
  shelf.fill({14, 15, 22});
  shelf.rect(0, 0, 256, 5, {236, 244, 255});
  for (const int top : {8, 35}) {
    for (int x = 2; x < 246;) {
      const int width = rng.whole(22, 18);
      shelf.rect(x, top, width, 24, {188, 180, 158});
      shelf.rect(x + 1, top + 1, width - 2, 22, {40, 40, 48});
      const Ink hue = rng.pick(kAkibaPalette);
      shelf.rect(x + 3, top + 3, width - 6, 16, hue * rng.real(0.45F, 0.55F));
      x += width + 2;
    }
  }
  shelf.scanlines(3, 0.72F);
  return shelf;
}

Canvas akiba_train() {
  Canvas car(128, 64);
  car.fill({196, 202, 214});
  car.rect(0, 0, 128, 6, {150, 156, 170});
  car.rect(0, 56, 128, 8, {86, 90, 102});
  car.rect(0, 20, 128, 9, {244, 118, 30});
  for (const int window : {6, 36, 66, 96}) {
    car.rect(window, 32, 20, 16, {36, 44, 60});
    car.rect(window + 1, 33, 18, 6, {92, 116, 148});
  }
  for (const int door : {26, 90}) {
    car.rect(door, 12, 14, 42, {176, 182, 196});
    car.rect(door + 1, 30, 12, 18, {40, 48, 64});
    car.rect(door + 6, 12, 2, 42, {120, 126, 140});
  }
  return car;
}

Canvas akiba_vending() {
  Canvas front(64, 128);
  PictureRng rng(0xAC1B7E0D);
  front.fill({196, 34, 40});
  front.frame(0, 0, 64, 128, 2, {120, 18, 22});
  front.rect(5, 8, 54, 62, {252, 250, 240});
  for (const int shelf : {12, 32, 52}) {
    for (int bottle = 0; bottle < 5; ++bottle) {
      front.rect(8 + 10 * bottle, shelf, 7, 14, rng.pick(kAkibaPalette) * 0.8F);
      front.rect(8 + 10 * bottle, shelf, 7, 3, kWhiteInk);
    }
    front.rect(5, shelf + 15, 54, 3, {188, 190, 196});
  }
  front.rect(5, 74, 54, 10, {22, 24, 30});
  for (int button = 0; button < 5; ++button) front.rect(9 + 11 * button, 76, 7, 6, {255, 214, 40});
  front.rect(5, 96, 54, 22, {30, 12, 14});
  front.rect(9, 100, 46, 14, {12, 6, 8});
  return front;
}

}  // namespace client::scenes::battle::proctex
