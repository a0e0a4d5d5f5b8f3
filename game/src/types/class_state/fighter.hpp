// The fighter's stance, her mirror install and the stun bar it fills on others.
#pragma once

#include "game/src/json/schema.hpp"
#include "game/src/types/tavrin.hpp"

namespace game::types {

struct FighterInstall {
  double elapsed_ms = 0.0;
  double mirror_x = 0.0;
  double mirror_y = 0.0;
  std::uint32_t swing_seq = 0;  // chain swings made during the install

  static constexpr double kFormedAtMs = 900.0;
  bool mirror_formed() const { return elapsed_ms >= kFormedAtMs; }

  bool operator==(const FighterInstall&) const = default;
  static void describe(auto& table) {
    table.record("FighterInstall");
    table.required("elapsedMs", &FighterInstall::elapsed_ms);
    table.required("mirrorX", &FighterInstall::mirror_x);
    table.required("mirrorY", &FighterInstall::mirror_y);
    table.defaulted("swingSeq", &FighterInstall::swing_seq, json::Omit::WhenEmpty);
  }
};

// Keyed by the unit that was struck.
struct FighterStunBar {
  double points = 0.0;     // 0 to 100; a full bar stuns
  double idle_ms = 0.0;    // since the last hit
  double immune_ms = 0.0;  // left after a stun

  bool operator==(const FighterStunBar&) const = default;
  static void describe(auto& table) {
    table.record("FighterStunBar");
    table.required("points", &FighterStunBar::points);
    table.defaulted("idleMs", &FighterStunBar::idle_ms, json::Omit::WhenEmpty);
    table.defaulted("immuneMs", &FighterStunBar::immune_ms, json::Omit::WhenEmpty);
  }
};

}  // namespace game::types
