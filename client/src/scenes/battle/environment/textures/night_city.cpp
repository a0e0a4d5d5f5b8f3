#include <algorithm>
#include <cmath>

#include "client/src/scenes/battle/environment/textures/recipes.hpp"

namespace client::scenes::battle::proctex {
namespace {

constexpr std::array<Ink, 6> kSignPalette{
    {{255, 45, 120}, {70, 240, 255}, {255, 205, 55}, {150, 100, 255}, {90, 255, 160}, {255, 120, 40}}};

void add_chip(Canvas& road, PictureRng& rng) {
  const int x = rng.whole(0, 256);
  const int y = rng.whole(0, 256);
  const float amount = rng.real(4, 10);
  const int reach = rng.chance(0.2F) ? 2 : 1;
  for (int row = y - reach; row <= y + reach; ++row) {
    for (int column = x - reach; column <= x + reach; ++column) road.set(column, row, road.at(column, row) + amount);
  }
}

void add_crack(Canvas& road, PictureRng& rng) {
  float x = rng.real(0, 256);
  float y = rng.real(0, 256);
  float heading = rng.real(0, 6.2831854F);
  for (int step = 0; step < 90; ++step) {
    heading += rng.real(-0.35F, 0.7F);
    x += std::cos(heading);
    y += std::sin(heading);
    const int column = static_cast<int>(x);
    const int row = static_cast<int>(y);
    road.set(column, row, road.at(column, row) * 0.55F);
  }
}

Ink window_light(PictureRng& rng) {
  if (!rng.chance(0.52F)) return {16, 19, 30};
  if (rng.chance(0.16F)) return {255, 120, 210};
  return rng.chance(0.35F) ? Ink{150, 215, 255} : Ink{255, 208, 140};
}

void add_window(Canvas& wall, int x, int y, PictureRng& rng) {
  const Ink light = window_light(rng);
  const float brightness = rng.real(0.55F, 0.45F);
  for (int row = 0; row < 16; ++row) {
    wall.rect(x, y + row, 22, 1, light * brightness * (1 - 0.35F * static_cast<float>(row) / 16));
  }
  wall.frame(x - 1, y - 1, 24, 18, 1, {10, 11, 18});
}

Ink board_block_ink(PictureRng& rng) {
  if (rng.chance(0.4F)) return {255, 244, 214};
  return rng.chance(0.5F) ? Ink{255, 205, 40} : Ink{30, 24, 60};
}

}  // namespace

Canvas asphalt() {
  Canvas road(256, 256);
  PictureRng rng(0x5EED1234);
  road.shade([&](float, float) {
    const float noise = rng.real(-6, 12);
    return Ink{40 + noise, 41 + noise, 50 + 1.2F * noise};
  });
  for (int i = 0; i < 900; ++i) add_chip(road, rng);
  for (int i = 0; i < 14; ++i) add_crack(road, rng);
  return road;
}

Canvas facade() {
  Canvas wall(256, 512);
  PictureRng rng(0xC0FFEE11);
  wall.shade([&](float x, float) {
    const float band = 3 * std::sin(0.7F * x) + 4 * std::sin(0.13F * x);
    return Ink{22, 24, 34} + band + rng.real(-3, 6);
  });
  for (int floor = 0; floor < 16; ++floor) {
    for (int window = 0; window < 7; ++window) add_window(wall, 7 + 36 * window, 8 + 32 * floor, rng);
  }
  return wall;
}

Canvas sign() {
  Canvas strip(256, 64);
  PictureRng rng(0x516E0001);
  strip.fill({10, 10, 16});
  for (int x = 2; x < 250;) {
    const int width = std::min(rng.whole(20, 38), 252 - x);
    const int top = rng.whole(3, 9);
    const int bottom = 64 - rng.whole(3, 7);
    const Ink ink = rng.pick(kSignPalette);
    strip.rect(x, top, width, bottom - top, ink);
    const int lines = rng.below(3) + 2;
    for (int line = 0; line < lines; ++line) {
      const int y = top + 3 + line * (bottom - top - 6) / lines;
      strip.rect(x + 3, y, width - 6, std::min(3, bottom - y), ink * 0.12F);
    }
    x += width + rng.whole(3, 7);
  }
  return strip;
}

Canvas sign109() {
  constexpr std::array<std::array<int, 4>, 14> kDigitStrokes{{{42, 14, 7, 24},
                                                              {42, 38, 7, 24},
                                                              {15, 72, 34, 7},
                                                              {15, 113, 34, 7},
                                                              {15, 72, 7, 24},
                                                              {42, 72, 7, 24},
                                                              {15, 96, 7, 24},
                                                              {42, 96, 7, 24},
                                                              {15, 130, 34, 7},
                                                              {15, 151, 34, 7},
                                                              {15, 171, 34, 7},
                                                              {15, 130, 7, 24},
                                                              {42, 130, 7, 24},
                                                              {42, 154, 7, 24}}};
  Canvas board(64, 192);
  PictureRng rng(0x01090109);
  board.shade(
      [&](float x, float) { return Ink{196, 200, 212} + (17 - 34 * std::abs(x / 64 - 0.5F)) + rng.real(-3, 6); });
  board.frame(0, 0, 64, 192, 3, {28, 30, 40});
  for (const auto& [x, y, w, h] : kDigitStrokes) board.rect(x, y, w, h, {22, 22, 30});
  return board;
}

Canvas videoboard() {
  Canvas board(160, 96);
  PictureRng rng(0x0ADB0A2D);
  board.shade([](float x, float y) {
    const float t = x / 160 * 0.65F + y / 96 * 0.35F;
    return Ink{255 - 209 * t, 44 + 166 * t, 130 + 125 * t};
  });
  for (int block = 0; block < 9; ++block) {
    const int width = rng.whole(18, 42);
    const int height = rng.whole(10, 24);
    const int x = rng.whole(0, 160 - width);
    const int y = rng.whole(0, 96 - height);
    board.rect(x, y, width, height, board_block_ink(rng));
  }
  board.scanlines(3, 0.68F);
  board.frame(0, 0, 160, 96, 2, {12, 12, 18});
  return board;
}

}  // namespace client::scenes::battle::proctex
