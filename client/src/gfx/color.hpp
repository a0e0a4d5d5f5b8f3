// Colours: raylib's RGBA bytes, the ways to make and fade them, and the few that the whole client shares.
#pragma once

#include <raylib.h>

#include <cstdint>

#include "client/src/geometry.hpp"

constexpr bool operator==(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

namespace client::gfx {

// Each channel is truncated and held to 0..255.
constexpr Color rgba(double red, double green, double blue, double alpha) {
  return {saturating_cast<std::uint8_t>(red), saturating_cast<std::uint8_t>(green), saturating_cast<std::uint8_t>(blue),
          saturating_cast<std::uint8_t>(alpha)};
}
constexpr Color rgb(double red, double green, double blue) { return rgba(red, green, blue, 255); }

// Replaces the alpha by a byte, 0..255.
constexpr Color with_alpha(Color color, double alpha) { return rgba(color.r, color.g, color.b, alpha); }
// Replaces the alpha by an opacity, 0..1.
constexpr Color faded(Color color, double opacity) { return with_alpha(color, opacity * 255.0); }
// Multiplies red, green and blue; the alpha stays.
constexpr Color shaded(Color color, double factor) {
  return rgba(color.r * factor, color.g * factor, color.b * factor, color.a);
}

// Swings between 0 and 1.
inline double pulse(double radians) { return 0.5 + 0.5 * std::sin(radians); }

inline constexpr Color kWhite = rgb(255, 255, 255);
inline constexpr Color kBlack = rgb(0, 0, 0);
inline constexpr Color kBackground = rgb(16, 16, 24);
inline constexpr Color kTextBright = rgb(230, 230, 235);
inline constexpr Color kTextDim = rgb(140, 140, 150);
inline constexpr Color kAccent = rgb(255, 204, 68);
inline constexpr Color kGood = rgb(68, 255, 136);

inline constexpr Color kOwnColor = rgb(68, 255, 68);
inline constexpr Color kTeamAColor = rgb(68, 136, 255);  // allies too
inline constexpr Color kTeamBColor = rgb(255, 68, 68);   // enemies too
inline constexpr Color kNoTeamColor = rgb(207, 214, 230);

}  // namespace client::gfx
