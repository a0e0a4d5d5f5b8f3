// What the heiress keeps between ticks.
#pragma once

#include "game/src/json/schema.hpp"
#include "game/src/types/melee.hpp"
#include "game/src/utils/ordered_map.hpp"

namespace game::types {

// Decrees are bits that her hits earn and her next shot spends.
inline constexpr std::uint8_t kDecreeRefill = 1;
inline constexpr std::uint8_t kDecreeEcho = 2;
inline constexpr std::uint8_t kDecreeMega = 4;
inline constexpr std::uint8_t kFullDecree = kDecreeRefill | kDecreeEcho | kDecreeMega;

// The super while it runs.
struct HeiressUncrowning {
  double elapsed_ms = 0.0;
  double next_volley_ms = 0.0;  // counts only after the opening pose
  std::uint32_t volleys_fired = 0;
  std::uint64_t seed = 0;       // the frame it began on; fixes where volleys come from
  std::uint32_t swing_seq = 0;  // charged swings released, so that the view can restart the animation

  bool operator==(const HeiressUncrowning&) const = default;
  static void describe(auto& table) {
    table.record("HeiressUncrowning");
    table.required("elapsedMs", &HeiressUncrowning::elapsed_ms);
    table.defaulted("nextVolleyMs", &HeiressUncrowning::next_volley_ms, json::Omit::WhenEmpty);
    table.defaulted("volleysFired", &HeiressUncrowning::volleys_fired, json::Omit::WhenEmpty);
    table.required("seed", &HeiressUncrowning::seed);
    table.defaulted("swingSeq", &HeiressUncrowning::swing_seq, json::Omit::WhenEmpty);
  }
};

// A swing being charged during The Uncrowning.
struct HeiressSuperCharge {
  ChainLevel level = ChainLevel::A;
  double start_ms = 0.0;  // on the simulation clock

  bool operator==(const HeiressSuperCharge&) const = default;
  static void describe(auto& table) {
    table.record("HeiressSuperCharge");
    table.required("level", &HeiressSuperCharge::level);
    table.required("startMs", &HeiressSuperCharge::start_ms);
  }
};

// Critical Edges counted toward a full decree.
struct HeiressSuperCriticalEdge {
  std::uint32_t count = 0;
  double window_ms = 0.0;  // until the count lapses

  bool operator==(const HeiressSuperCriticalEdge&) const = default;
  static void describe(auto& table) {
    table.record("HeiressSuperCriticalEdge");
    table.required("count", &HeiressSuperCriticalEdge::count);
    table.required("windowMs", &HeiressSuperCriticalEdge::window_ms);
  }
};

// A beam that follows the aim and drains the super meter. Only a loaded state holds one.
struct HeiressEyeBeam {
  double elapsed_ms = 0.0;
  double angle = 0.0;
  double next_volley_ms = 0.0;
  std::uint32_t volleys_fired = 0;
  std::uint64_t seed = 0;
  OrderedMap<double> hit_cooldowns;  // ms, by target

  bool operator==(const HeiressEyeBeam&) const = default;
  static void describe(auto& table) {
    table.record("HeiressEyeBeam");
    table.required("elapsedMs", &HeiressEyeBeam::elapsed_ms);
    table.required("angle", &HeiressEyeBeam::angle);
    table.defaulted("nextVolleyMs", &HeiressEyeBeam::next_volley_ms, json::Omit::WhenEmpty);
    table.defaulted("volleysFired", &HeiressEyeBeam::volleys_fired, json::Omit::WhenEmpty);
    table.required("seed", &HeiressEyeBeam::seed);
    table.defaulted("hitCooldowns", &HeiressEyeBeam::hit_cooldowns, json::Omit::WhenEmpty);
  }
};

}  // namespace game::types
