// Points and rectangles of the client, on the screen or on the ground. Free of raylib, so that updates use them too.
#pragma once

#include <cmath>
#include <type_traits>

#include "game/src/types/geometry.hpp"
#include "game/src/utils/arithmetic.hpp"

namespace client {

using game::types::Point;
using game::utils::kPi;
using game::utils::kTau;
using game::utils::saturating_cast;

// The virtual screen that everything is laid out on, in pixels, y growing downwards.
inline constexpr int kScreenWidth = 1280;
inline constexpr int kScreenHeight = 960;
inline constexpr Point kScreenCenter{kScreenWidth / 2.0, kScreenHeight / 2.0};

template <class T>
concept Number = std::is_arithmetic_v<T>;

// A `Point` with arithmetic; the two convert freely.
struct Vec2 {
  double x = 0.0;
  double y = 0.0;

  constexpr Vec2() = default;
  // Layouts mix whole pixels and fractions freely.
  constexpr Vec2(Number auto x_, Number auto y_) : x(static_cast<double>(x_)), y(static_cast<double>(y_)) {}
  constexpr Vec2(Point point) : x(point.x), y(point.y) {}
  constexpr operator Point() const { return {x, y}; }

  bool operator==(const Vec2&) const = default;
  double length() const { return std::hypot(x, y); }
  double angle() const { return std::atan2(y, x); }
  // A quarter turn on, from +x toward +y.
  constexpr Vec2 perpendicular() const { return {-y, x}; }
};

constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vec2 operator-(Vec2 a) { return {-a.x, -a.y}; }
constexpr Vec2 operator*(Vec2 a, double k) { return {a.x * k, a.y * k}; }
constexpr Vec2 operator*(double k, Vec2 a) { return a * k; }
constexpr Vec2 operator/(Vec2 a, double k) { return {a.x / k, a.y / k}; }
constexpr double dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
constexpr double cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
constexpr Vec2 lerp(Vec2 from, Vec2 to, double share) { return from + (to - from) * share; }
inline Vec2 direction(double radians) { return {std::cos(radians), std::sin(radians)}; }

// The position of any record with members `x` and `y`.
constexpr Vec2 position_of(const auto& record) { return {record.x, record.y}; }

constexpr double to_degrees(double radians) { return radians * (180.0 / kPi); }
constexpr double to_radians(double degrees) { return degrees * (kPi / 180.0); }

// NaN gives 0.
inline double clamp01(double value) { return game::utils::bounded(value, 0.0, 1.0); }
// Eases in and out between 0 and 1, and holds beyond them.
inline double smoothstep(double share) {
  const double held = clamp01(share);
  return held * held * (3.0 - 2.0 * held);
}

// One value serves both to draw a button and to test a click on it.
struct Rect {
  double x = 0.0;
  double y = 0.0;
  double width = 0.0;
  double height = 0.0;

  constexpr Rect() = default;
  constexpr Rect(Number auto x_, Number auto y_, Number auto width_, Number auto height_)
      : x(static_cast<double>(x_)),
        y(static_cast<double>(y_)),
        width(static_cast<double>(width_)),
        height(static_cast<double>(height_)) {}
  static constexpr Rect around(Vec2 centre, Vec2 size) {
    return {centre.x - size.x / 2.0, centre.y - size.y / 2.0, size.x, size.y};
  }

  bool operator==(const Rect&) const = default;
  constexpr double right() const { return x + width; }
  constexpr double bottom() const { return y + height; }
  constexpr Vec2 corner() const { return {x, y}; }
  constexpr Vec2 size() const { return {width, height}; }
  constexpr Vec2 centre() const { return {x + width / 2.0, y + height / 2.0}; }

  // The left and top edges are inside, the right and bottom edges outside.
  constexpr bool contains(Vec2 point) const {
    return point.x >= x && point.x < right() && point.y >= y && point.y < bottom();
  }
  // On every side; a negative margin shrinks.
  constexpr Rect grown(double margin) const {
    return {x - margin, y - margin, width + 2.0 * margin, height + 2.0 * margin};
  }
  constexpr Rect moved(Vec2 by) const { return {x + by.x, y + by.y, width, height}; }
  // The filled part of a bar; the share is held to [0, 1].
  Rect left_part(double share) const { return {x, y, width * clamp01(share), height}; }
};

inline constexpr Rect kScreen{0, 0, kScreenWidth, kScreenHeight};

}  // namespace client
