// The assassin's held presses and card storm. Her table is in systems/assassin_poker.hpp.
#pragma once

#include "game/src/json/schema.hpp"

namespace game::types {

// A held B (wager) or C (strip or deflect).
struct AssassinCardPress {
  double held_ms = 0.0;
  std::optional<std::uint8_t> cancel_level{};  // the chain level that a C press interrupted

  bool operator==(const AssassinCardPress&) const = default;
  static void describe(auto& table) {
    table.record("AssassinCardPress");
    table.required("heldMs", &AssassinCardPress::held_ms);
    table.optional("cancelLevel", &AssassinCardPress::cancel_level, json::Omit::WhenNone);
  }
};

struct AssassinCardStorm {
  double wave_timer_ms = 0.0;  // to the next wave
  std::uint32_t waves_spawned = 0;
  double base_angle = 0.0;  // centre of every fan

  bool operator==(const AssassinCardStorm&) const = default;
  static void describe(auto& table) {
    table.record("AssassinCardStorm");
    table.defaulted("waveTimerMs", &AssassinCardStorm::wave_timer_ms, json::Omit::WhenEmpty);
    table.defaulted("wavesSpawned", &AssassinCardStorm::waves_spawned, json::Omit::WhenEmpty);
    table.defaulted("baseAngle", &AssassinCardStorm::base_angle, json::Omit::WhenEmpty);
  }
};

}  // namespace game::types
