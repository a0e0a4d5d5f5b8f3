// The opening sequence in time with its music: three cuts of three pictures, each ending in a transition.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "client/src/geometry.hpp"

namespace client::scenes::intro {

enum class CutStyle : std::uint8_t { Split, Plain, Burst };

struct IntroCut {
  std::string_view name;
  Vec2 focus;          // of the transition, in the picture's pixels
  double slope = 0.0;  // of a split
  CutStyle style = CutStyle::Plain;
};

inline constexpr std::array<IntroCut, 3> kCuts{{{"maid", {695, 397}, -0.49, CutStyle::Split},
                                                {"heiress", {598, 202}, 0.0, CutStyle::Plain},
                                                {"duel", {647, 382}, 0.0, CutStyle::Burst}}};
inline constexpr std::size_t kKeyframesPerCut = 3;
inline constexpr std::size_t kKeyframes = kCuts.size() * kKeyframesPerCut;

inline constexpr int kBeatsPerMinute = 155;
inline constexpr double kBeatMs = 60000.0 / kBeatsPerMinute;
inline constexpr double kKeyframeMs = 2 * kBeatMs;
inline constexpr double kCutMs = kKeyframesPerCut * kKeyframeMs;
inline constexpr double kTitleAtMs = kCuts.size() * kCutMs;
inline constexpr double kTransitionMs = 0.75 * kBeatMs;
inline constexpr double kSkipToMs = kTitleAtMs + kTransitionMs + 1;  // just past the last transition

constexpr std::size_t cut_at(double ms) { return ms < kCutMs ? 0 : ms < 2 * kCutMs ? 1 : 2; }
constexpr double cut_start(std::size_t cut) { return static_cast<double>(cut) * kCutMs; }

// The last picture stays once the cuts are over.
constexpr std::size_t keyframe_at(double ms) {
  const std::size_t cut = cut_at(ms);
  const auto within = saturating_cast<std::size_t>((ms - cut_start(cut)) / kKeyframeMs);
  return cut * kKeyframesPerCut + std::min(within, kKeyframesPerCut - 1);
}

struct Transition {
  std::size_t ended_cut = 0;
  double progress = 0.0;  // from 0 up to 1
};

constexpr std::optional<Transition> transition_at(double ms) {
  for (std::size_t cut = 0; cut < kCuts.size(); ++cut) {
    const double since = ms - cut_start(cut + 1);
    if (since >= 0 && since < kTransitionMs) return Transition{cut, since / kTransitionMs};
  }
  return std::nullopt;
}

}  // namespace client::scenes::intro
