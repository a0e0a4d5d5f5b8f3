// The battle's only source of randomness: Mulberry32. The order of draws is part of the rules.
#pragma once

#include <cstdint>

#include "game/src/namespaces.hpp"

namespace game::utils {

struct SeededRng {
  std::int32_t state = 0;  // signed because that is how the 32 bits travel; a seed is simply the first state

  std::uint32_t next_u32() {
    std::uint32_t t = static_cast<std::uint32_t>(state) + 0x6D2B79F5U;
    state = static_cast<std::int32_t>(t);
    t = (t ^ (t >> 15)) * (t | 1U);
    t ^= t + (t ^ (t >> 7)) * (t | 61U);
    return t ^ (t >> 14);
  }

  // In [0, 1). Draw into named locals: C++ leaves the order of two draws within one expression open.
  double next_fraction() { return next_u32() * 0x1p-32; }
  // In [-0.2, 0.2).
  double jitter() { return next_fraction() * 0.4 + -0.2; }
  bool chance() { return next_fraction() < 0.5; }

  bool operator==(const SeededRng&) const = default;
  static constexpr auto kWrittenAs = &SeededRng::state;
};

}  // namespace game::utils
