// The hash from which the dressing takes every choice, so that the same place always looks the same.
#pragma once

#include <cmath>
#include <cstdint>

#include "client/src/geometry.hpp"

namespace client::scenes::battle {

struct Scatter {
  std::uint64_t bits = 0;

  // Sixteen bits from `shift` on, as 0 to 1.
  constexpr double fraction(int shift) const { return static_cast<double>((bits >> shift) & 0xFFFF) / 65535.0; }
  constexpr unsigned below(unsigned count, int shift = 0) const { return (bits >> shift) % count; }
  constexpr bool one_in(unsigned count, int shift) const { return below(count, shift) == 0; }
  constexpr bool bit(int index) const { return below(2, index) == 1; }
  constexpr auto pick(const auto& choices, int shift) const { return choices[below(choices.size(), shift)]; }
};

inline constexpr std::uint64_t kScatterBasis = 0x14650fb0739d0383;

constexpr std::uint64_t scatter_key(double position) { return saturating_cast<std::int64_t>(position); }

constexpr Scatter scatter_hash(std::uint64_t stream, std::uint64_t a, std::uint64_t b) {
  constexpr std::uint64_t kPrime = 0x100000001B3;
  const std::uint64_t hash = (((kScatterBasis ^ stream ^ a) * kPrime) ^ b) * kPrime;
  return {hash ^ (hash >> 29)};
}

constexpr Scatter scatter_hash(std::uint64_t stream, Rect place) {
  return scatter_hash(stream, scatter_key(place.x), scatter_key(place.y));
}

// A row of lots along one axis: each takes a scattered length, cut at the row's end, and leaves a scattered gap.
struct LotRow {
  std::uint64_t stream = 0;
  std::uint64_t side = 0;
  double start = 0.0;
  double end = 0.0;
  double least_length = 0.0;
  double length_spread = 0.0;
  double least_gap = 0.0;
  double gap_spread = 0.0;
  // A stretch to keep free, if any.
  double reserved_start = HUGE_VAL;
  double reserved_end = HUGE_VAL;

  // Calls `build(position, length, scatter)` for each lot.
  void for_each(auto build) const {
    std::uint64_t index = 0;
    for (double at = start; at < end; ++index) {
      if (at < reserved_end && at + least_length > reserved_start) at = reserved_end;
      if (at >= end) break;
      const Scatter scatter = scatter_hash(stream, index, side);
      double length = least_length + length_spread * scatter.fraction(0);
      if (at < reserved_start) length = std::fmin(length, reserved_start - at);
      build(at, std::fmin(end - at, length), scatter);
      at += length + least_gap + gap_spread * scatter.fraction(32);
    }
  }
};

}  // namespace client::scenes::battle
