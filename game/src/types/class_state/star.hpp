// What the star keeps between ticks.
#pragma once

#include "game/src/json/schema.hpp"

namespace game::types {

// A Seismic Crash waiting to erupt.
struct StarSeismic {
  double remaining_ms = 0.0;
  double feint_ms = 0.0;  // while above 0, a second press calls it off
  double aim_x = 0.0;
  double aim_y = 0.0;

  bool operator==(const StarSeismic&) const = default;
  static void describe(auto& table) {
    table.record("StarSeismic");
    table.required("remainingMs", &StarSeismic::remaining_ms);
    table.required("feintMs", &StarSeismic::feint_ms);
    table.required("aimX", &StarSeismic::aim_x);
    table.required("aimY", &StarSeismic::aim_y);
  }
};

// The action that Afterimage replays.
struct StarLastAction {
  std::string kind;  // "special", "melee" or "super"; any other replays nothing
  std::string tag;   // the slot letter or chain level; empty for the super

  bool operator==(const StarLastAction&) const = default;
  static void describe(auto& table) {
    table.record("StarLastAction");
    table.required("kind", &StarLastAction::kind);
    table.required("tag", &StarLastAction::tag);
  }
};

// A running snake spiral.
struct StarSnakes {
  double remaining_ms = 0.0;
  double spawn_timer_ms = 0.0;  // until the next snake
  std::uint32_t snakes_spawned = 0;
  double base_angle = 0.0;  // the first snake's direction

  bool operator==(const StarSnakes&) const = default;
  static void describe(auto& table) {
    table.record("StarSnakes");
    table.required("remainingMs", &StarSnakes::remaining_ms);
    table.defaulted("spawnTimerMs", &StarSnakes::spawn_timer_ms, json::Omit::WhenEmpty);
    table.defaulted("snakesSpawned", &StarSnakes::snakes_spawned, json::Omit::WhenEmpty);
    table.defaulted("baseAngle", &StarSnakes::base_angle, json::Omit::WhenEmpty);
  }
};

// The star's latest movement input, which steers her sidestep.
struct StarMoveDir {
  double x = 0.0;
  double y = 0.0;

  bool operator==(const StarMoveDir&) const = default;
  static void describe(auto& table) {
    table.record("StarMoveDir");
    table.required("x", &StarMoveDir::x);
    table.required("y", &StarMoveDir::y);
  }
};

}  // namespace game::types
