// Arithmetic that stays defined and prompt for any number a peer may send, and exact for ordinary ones.
#pragma once

#include <cmath>
#include <concepts>
#include <limits>
#include <numbers>

#include "game/src/namespaces.hpp"

namespace game::utils {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kTau = 2.0 * kPi;
inline constexpr double kTickMs = 16.0;
inline constexpr double kTickSeconds = 0.016;

// Truncates toward zero and stops at the type's bounds; NaN gives 0.
template <std::integral Int>
constexpr Int saturating_cast(double value) {
  using Limits = std::numeric_limits<Int>;
  if (value != value) return 0;
  if (value <= static_cast<double>(Limits::min())) return Limits::min();
  if (value >= static_cast<double>(Limits::max())) return Limits::max();
  return static_cast<Int>(value);
}

template <std::integral Int>
constexpr Int saturating_add(Int a, std::type_identity_t<Int> b) {
  Int sum{};
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<Int>::max() : std::numeric_limits<Int>::min();
}

template <std::integral Int>
constexpr Int saturating_sub(Int a, std::type_identity_t<Int> b) {
  Int difference{};
  if (!__builtin_sub_overflow(a, b, &difference)) return difference;
  return b > 0 ? std::numeric_limits<Int>::min() : std::numeric_limits<Int>::max();
}

// Unlike std::clamp, defined when the bounds cross (`high` wins) and for NaN (which gives `low`).
inline double bounded(double value, double low, double high) { return std::fmin(std::fmax(value, low), high); }

// The remainder in [0, |divisor|).
inline double euclidean_remainder(double value, double divisor) {
  const double remainder = std::fmod(value, divisor);
  return remainder < 0.0 ? remainder + std::fabs(divisor) : remainder;
}

// Into [-pi, pi] by whole turns, one at a time: a remainder would round differently from the server.
inline double wrap_angle(double angle) {
  constexpr double kLargestLooped = 1e6;
  if (!std::isfinite(angle)) return angle;
  if (std::fabs(angle) > kLargestLooped) angle = std::fmod(angle, kTau);
  while (angle > kPi) angle -= kTau;
  while (angle < -kPi) angle += kTau;
  return angle;
}

// Bounds a loop that works off a backlog of time: `for (CatchUp rounds; timer <= 0.0 && rounds.next();)`.
class CatchUp {
 public:
  static constexpr int kMaxRounds = 64;
  bool next() { return rounds_++ < kMaxRounds; }

 private:
  int rounds_ = 0;
};

// Strict weak orders for sort keys that may be NaN, which goes last.
inline bool ascending_nan_last(double a, double b) { return std::isnan(b) ? !std::isnan(a) : a < b; }
inline bool descending_nan_last(double a, double b) { return ascending_nan_last(-a, -b); }

}  // namespace game::utils
