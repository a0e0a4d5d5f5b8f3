// The assassin's chips as a bar: each full stack darkens it, and the next grows over the last.
#pragma once

#include "client/src/gfx/draw.hpp"

namespace client::scenes::battle {

inline constexpr double kChipsPerStack = 10'000.0;

inline double chip_stacks(double chips) { return std::fmax(std::floor(chips / kChipsPerStack), 0.0); }

inline Color chip_color(double stacks) {
  const double shine = 1 - 0.16 * std::fmin(stacks, 5);
  return gfx::rgb(255 * shine, 216 * shine, std::fmax(90 * shine, 20));
}

inline void draw_chip_fill(Rect bar, double chips) {
  const double stacks = chip_stacks(chips);
  if (stacks >= 1) gfx::fill_rect(bar, chip_color(stacks));
  gfx::fill_rect(bar.left_part((chips - stacks * kChipsPerStack) / kChipsPerStack),
                 chip_color(std::fmax(stacks - 1, 0)));
}

}  // namespace client::scenes::battle
