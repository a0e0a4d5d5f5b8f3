// Each unit's guard: the held block, the parry and deflect windows, and their cooldown and stun.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/src/json/schema.hpp"
#include "game/src/utils/ordered_map.hpp"

namespace game::systems {

struct ParryState {
  bool active = false;                 // a parry or deflect window is open
  double timer = 0.0;                  // ms left in the window
  double cooldown = 0.0;               // ms until the next parry
  double counter_window = 0.0;         // ms in which a swing ignores the melee cooldown
  std::uint32_t deflection_count = 0;  // in this window
  bool blocking = false;
  double blockstun_timer = 0.0;  // ms
  bool enhanced_parry = false;   // outlives its window: only `cancel_parry` clears it

  bool operator==(const ParryState&) const = default;
  static void describe(auto& table) {
    table.record("ParryState");
    table.required("active", &ParryState::active);
    table.required("timer", &ParryState::timer);
    table.required("cooldown", &ParryState::cooldown);
    table.required("counterWindow", &ParryState::counter_window);
    table.required("deflectionCount", &ParryState::deflection_count);
    table.required("blocking", &ParryState::blocking);
    table.required("blockstunTimer", &ParryState::blockstun_timer);
    table.required("enhancedParry", &ParryState::enhanced_parry);
  }
};

// Queries create nothing; a change first gives the unit a state. Each `activate_` tells whether its window opened.
struct ParrySystem {
  OrderedMap<ParryState> states;

  bool is_blocking(std::string_view id) const;
  bool is_parrying(std::string_view id) const;
  bool is_in_blockstun(std::string_view id) const;
  bool is_in_counter_window(std::string_view id) const;

  bool activate_parry(std::string_view id);
  bool activate_enhanced_parry(std::string_view id, double window_ms);
  bool activate_deflect(std::string_view id, double window_ms);
  // Closes the window and drops the block, with no cooldown.
  void cancel_parry(std::string_view id);
  void start_blocking(std::string_view id);
  void stop_blocking(std::string_view id);
  void apply_blockstun(std::string_view id, double ms);
  // True, and counted, when the unit's window is open.
  bool check_deflection(std::string_view id);

  // Runs every unit's window, cooldown, counter window and blockstun down.
  void advance_timers(double dt);

  bool operator==(const ParrySystem&) const = default;
  static void describe(auto& table) {
    table.record("ParrySystem");
    table.required("states", &ParrySystem::states);
  }
};

}  // namespace game::systems
