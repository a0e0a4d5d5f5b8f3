// What the witch keeps between ticks.
#pragma once

#include "game/src/json/schema.hpp"

namespace game::types {

// The heat gauge.
struct WitchOverheat {
  double value = 0.0;    // 0 to 100
  double lock_ms = 0.0;  // after overheating: no specials, swings or further heat

  bool operator==(const WitchOverheat&) const = default;
  static void describe(auto& table) {
    table.record("WitchOverheat");
    table.required("value", &WitchOverheat::value);
    table.defaulted("lockMs", &WitchOverheat::lock_ms, json::Omit::WhenEmpty);
  }
};

// One orbiting panty.
struct PantyTarget {
  double x = 0.0;
  double y = 0.0;
  bool alive = false;   // false once shot or spent on a contact
  double angle = 0.0;   // around the witch
  double radius = 0.0;  // of the orbit

  bool operator==(const PantyTarget&) const = default;
  static void describe(auto& table) {
    table.record("PantyTarget");
    table.required("x", &PantyTarget::x);
    table.required("y", &PantyTarget::y);
    table.required("alive", &PantyTarget::alive);
    table.defaulted("angle", &PantyTarget::angle, json::Omit::WhenEmpty);
    table.defaulted("radius", &PantyTarget::radius, json::Omit::WhenEmpty);
  }
};

// The orbit of Panty Change and its volley.
struct WitchPanties {
  std::vector<PantyTarget> targets;
  double remaining_ms = 0.0;  // goes below 0 while a volley finishes
  bool firing = false;
  double pull_ms = 0.0;        // wind-up before the first shot
  double fire_timer_ms = 0.0;  // until the next shot
  double aim_x = 0.0;
  double aim_y = 0.0;
  double contact_cd_ms = 0.0;  // contacts are tested only at 0

  bool operator==(const WitchPanties&) const = default;
  static void describe(auto& table) {
    table.record("WitchPanties");
    table.required("targets", &WitchPanties::targets);
    table.required("remainingMs", &WitchPanties::remaining_ms);
    table.defaulted("firing", &WitchPanties::firing, json::Omit::WhenEmpty);
    table.defaulted("pullMs", &WitchPanties::pull_ms, json::Omit::WhenEmpty);
    table.defaulted("fireTimerMs", &WitchPanties::fire_timer_ms, json::Omit::WhenEmpty);
    table.defaulted("aimX", &WitchPanties::aim_x, json::Omit::WhenEmpty);
    table.defaulted("aimY", &WitchPanties::aim_y, json::Omit::WhenEmpty);
    table.defaulted("contactCdMs", &WitchPanties::contact_cd_ms, json::Omit::WhenEmpty);
  }
};

// The pull of a kiss, keyed by its victim.
struct WitchPull {
  std::string anchor_id;  // the witch
  double remaining_ms = 0.0;

  bool operator==(const WitchPull&) const = default;
  static void describe(auto& table) {
    table.record("WitchPull");
    table.required("anchorId", &WitchPull::anchor_id);
    table.required("remainingMs", &WitchPull::remaining_ms);
  }
};

// The super's expanding stun wave.
struct WitchPantyFlash {
  double x = 0.0;
  double y = 0.0;
  double radius = 0.0;
  double elapsed_ms = 0.0;
  std::vector<std::string> hit_ids;

  bool operator==(const WitchPantyFlash&) const = default;
  static void describe(auto& table) {
    table.record("WitchPantyFlash");
    table.required("x", &WitchPantyFlash::x);
    table.required("y", &WitchPantyFlash::y);
    table.required("radius", &WitchPantyFlash::radius);
    table.required("elapsedMs", &WitchPantyFlash::elapsed_ms);
    table.required("hitIds", &WitchPantyFlash::hit_ids);
  }
};

// An expanding half circle that pushes opponents away. Only a loaded state holds one.
struct WitchHeatBurst {
  double x = 0.0;
  double y = 0.0;
  double angle = 0.0;
  double push = 0.0;  // knockback in world units
  double radius = 0.0;
  double elapsed_ms = 0.0;
  std::vector<std::string> hit_ids;

  bool operator==(const WitchHeatBurst&) const = default;
  static void describe(auto& table) {
    table.record("WitchHeatBurst");
    table.required("x", &WitchHeatBurst::x);
    table.required("y", &WitchHeatBurst::y);
    table.required("angle", &WitchHeatBurst::angle);
    table.required("push", &WitchHeatBurst::push);
    table.required("radius", &WitchHeatBurst::radius);
    table.required("elapsedMs", &WitchHeatBurst::elapsed_ms);
    table.required("hitIds", &WitchHeatBurst::hit_ids);
  }
};

}  // namespace game::types
