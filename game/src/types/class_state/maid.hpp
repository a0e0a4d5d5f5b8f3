// The maid's shadows, her Genei Jin super, her rage and her form.
#pragma once

#include "game/src/json/schema.hpp"

namespace game::types {

// An attack waiting for its echoes.
struct GeneiJinAttack {
  double angle = 0.0;
  double elapsed = 0.0;                  // ms since it was queued
  std::optional<std::string> special{};  // the slot letter; none for a chain swing

  bool operator==(const GeneiJinAttack&) const = default;
  static void describe(auto& table) {
    table.record("GeneiJinAttack");
    table.required("angle", &GeneiJinAttack::angle);
    table.required("elapsed", &GeneiJinAttack::elapsed);
    table.optional("special", &GeneiJinAttack::special, json::Omit::WhenNone);
  }
};

struct GeneiJinEntry {
  double remaining_ms = 0.0;
  std::vector<GeneiJinAttack> attack_queue{};  // oldest first

  bool operator==(const GeneiJinEntry&) const = default;
  static void describe(auto& table) {
    table.record("GeneiJinEntry");
    table.required("remainingMs", &GeneiJinEntry::remaining_ms);
    table.required("attackQueue", &GeneiJinEntry::attack_queue);
  }
};

struct MaidShadows {
  std::uint32_t count = 0;                     // 0 to 2; each absorbs one hit and echoes every attack
  std::vector<GeneiJinAttack> attack_queue{};  // oldest first

  bool operator==(const MaidShadows&) const = default;
  static void describe(auto& table) {
    table.record("MaidShadows");
    table.required("count", &MaidShadows::count);
    table.defaulted("attackQueue", &MaidShadows::attack_queue, json::Omit::WhenEmpty);
  }
};

struct MaidRage {
  double points = 0.0;                       // only a loaded state sets it
  std::optional<double> last_smg_fire_ms{};  // simulation clock
  double hp_seen = 0.0;                      // hit points plus bonus at the start of the tick

  bool operator==(const MaidRage&) const = default;
  static void describe(auto& table) {
    table.record("MaidRage");
    table.required("points", &MaidRage::points);
    table.optional("lastSmgFireMs", &MaidRage::last_smg_fire_ms, json::Omit::WhenNone);
    table.defaulted("hpSeen", &MaidRage::hp_seen, json::Omit::WhenEmpty);
  }
};

struct MaidForm {
  double elapsed_ms = 0.0;

  bool operator==(const MaidForm&) const = default;
  static void describe(auto& table) {
    table.record("MaidForm");
    table.required("elapsedMs", &MaidForm::elapsed_ms);
  }
};

}  // namespace game::types
