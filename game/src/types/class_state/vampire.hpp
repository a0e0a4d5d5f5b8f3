// What the vampire keeps between ticks.
#pragma once

#include "game/src/json/schema.hpp"

namespace game::types {

// Her form, its meter and the running combo.
struct VampireFormState {
  double meter = 0.0;      // 0 to 100; pinned at 100 in true form
  bool true_form = false;  // else girl form
  std::uint32_t combo_hits = 0;
  double since_hit_ms = 0.0;  // advances only during a combo
  double walk_px = 0.0;       // walked in small steps since the last hit
  bool microwalked = false;   // walked far enough in this combo to earn Blood Cancel
  bool blood_cancel_used = false;
  bool hp_revert_used = false;  // the one forced return to girl form at half health is spent
  double last_x = 0.0;
  double last_y = 0.0;

  bool operator==(const VampireFormState&) const = default;
  static void describe(auto& table) {
    table.record("VampireFormState");
    table.defaulted("meter", &VampireFormState::meter, json::Omit::WhenEmpty);
    table.defaulted("trueForm", &VampireFormState::true_form, json::Omit::WhenEmpty);
    table.defaulted("comboHits", &VampireFormState::combo_hits, json::Omit::WhenEmpty);
    table.defaulted("sinceHitMs", &VampireFormState::since_hit_ms, json::Omit::WhenEmpty);
    table.defaulted("walkPx", &VampireFormState::walk_px, json::Omit::WhenEmpty);
    table.defaulted("microwalked", &VampireFormState::microwalked, json::Omit::WhenEmpty);
    table.defaulted("bloodCancelUsed", &VampireFormState::blood_cancel_used, json::Omit::WhenEmpty);
    table.defaulted("hpRevertUsed", &VampireFormState::hp_revert_used, json::Omit::WhenEmpty);
    table.defaulted("lastX", &VampireFormState::last_x, json::Omit::WhenEmpty);
    table.defaulted("lastY", &VampireFormState::last_y, json::Omit::WhenEmpty);
  }
};

// The Rush Swing string between its first and last swing.
struct VampireRekka {
  std::uint32_t next_swing = 0;  // 2 or 3
  bool charged = false;
  double ready_in_ms = 0.0;  // until the next swing may start; never below 0
  double window_ms = 0.0;
  bool queued = false;  // pressed early: the swing is on a timer, and the window stays open for it

  bool operator==(const VampireRekka&) const = default;
  static void describe(auto& table) {
    table.record("VampireRekka");
    table.required("nextSwing", &VampireRekka::next_swing);
    table.defaulted("charged", &VampireRekka::charged, json::Omit::WhenEmpty);
    table.required("readyInMs", &VampireRekka::ready_in_ms);
    table.required("windowMs", &VampireRekka::window_ms);
    table.defaulted("queued", &VampireRekka::queued, json::Omit::WhenEmpty);
  }
};

// The window for a follow-up after Elbow Dash has hit.
struct VampireFollowup {
  double remaining_ms = 0.0;
  std::string victim_id;
  double arming_ms = 0.0;  // presses are ignored until it reaches 0

  bool operator==(const VampireFollowup&) const = default;
  static void describe(auto& table) {
    table.record("VampireFollowup");
    table.required("remainingMs", &VampireFollowup::remaining_ms);
    table.required("victimId", &VampireFollowup::victim_id);
    table.defaulted("armingMs", &VampireFollowup::arming_ms, json::Omit::WhenEmpty);
  }
};

// The home-run stance.
struct VampireBaseball {
  double elapsed_ms = 0.0;
  double angle = 0.0;  // the ball's direction of travel
  bool swung = false;  // the one swing has missed

  bool operator==(const VampireBaseball&) const = default;
  static void describe(auto& table) {
    table.record("VampireBaseball");
    table.required("elapsedMs", &VampireBaseball::elapsed_ms);
    table.required("angle", &VampireBaseball::angle);
    table.defaulted("swung", &VampireBaseball::swung, json::Omit::WhenEmpty);
  }
};

// Butt Slam while it looks for someone to land on.
struct VampireSlam {
  std::uint64_t attack_id = 0;  // its live swing

  bool operator==(const VampireSlam&) const = default;
  static void describe(auto& table) {
    table.record("VampireSlam");
    table.required("attackId", &VampireSlam::attack_id);
  }
};

// The true form's super while it runs.
struct CrimsonChains {
  double remaining_ms = 0.0;
  double spawn_timer_ms = 0.0;  // until the next link
  std::uint32_t links_spawned = 0;

  bool operator==(const CrimsonChains&) const = default;
  static void describe(auto& table) {
    table.record("CrimsonChains");
    table.required("remainingMs", &CrimsonChains::remaining_ms);
    table.defaulted("spawnTimerMs", &CrimsonChains::spawn_timer_ms, json::Omit::WhenEmpty);
    table.defaulted("linksSpawned", &CrimsonChains::links_spawned, json::Omit::WhenEmpty);
  }
};

}  // namespace game::types
