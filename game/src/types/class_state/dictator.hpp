// What the dictator keeps between ticks.
#pragma once

#include "game/src/json/schema.hpp"

namespace game::types {

// A point on the ground that the orbital strike is about to blast.
struct OrbitalMark {
  std::string owner_id;
  double x = 0.0;
  double y = 0.0;
  double remaining_ms = 0.0;  // until the blast
  bool armed = false;         // its warning has been shown

  bool operator==(const OrbitalMark&) const = default;
  static void describe(auto& table) {
    table.record("OrbitalMark");
    table.required("ownerId", &OrbitalMark::owner_id);
    table.required("x", &OrbitalMark::x);
    table.required("y", &OrbitalMark::y);
    table.required("remainingMs", &OrbitalMark::remaining_ms);
    table.defaulted("armed", &OrbitalMark::armed, json::Omit::WhenEmpty);
  }
};

// The window after Iron Heel in which slot A brings the follow-up.
struct DictatorWhipRekka {
  double ready_in_ms = 0.0;  // until the follow-up may start; never below 0
  double window_ms = 0.0;
  bool queued = false;  // pressed early: the follow-up is on a timer, and the window stays open for it

  bool operator==(const DictatorWhipRekka&) const = default;
  static void describe(auto& table) {
    table.record("DictatorWhipRekka");
    table.required("readyInMs", &DictatorWhipRekka::ready_in_ms);
    table.required("windowMs", &DictatorWhipRekka::window_ms);
    table.defaulted("queued", &DictatorWhipRekka::queued, json::Omit::WhenEmpty);
  }
};

// Blood Rite while it is held.
struct DictatorWhipSpray {
  std::uint32_t volleys = 0;
  double since_ms = 0.0;  // gathered toward the next volley

  bool operator==(const DictatorWhipSpray&) const = default;
  static void describe(auto& table) {
    table.record("DictatorWhipSpray");
    table.required("volleys", &DictatorWhipSpray::volleys);
    table.required("sinceMs", &DictatorWhipSpray::since_ms);
  }
};

}  // namespace game::types
