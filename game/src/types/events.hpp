// What a tick shows the player. These records go into a frame unchanged.
#pragma once

#include "game/src/json/schema.hpp"

namespace game::types {

struct MeleeHitEvent {
  double x = 0.0;
  double y = 0.0;
  double knockback_angle = 0.0;
  std::optional<std::string> weapon_type;
  std::optional<bool> blocked;
  std::optional<bool> blood;
  std::optional<bool> critical;
  std::optional<std::string> source;

  static constexpr bool kNamesItselfWhenTooLong = true;
  bool operator==(const MeleeHitEvent&) const = default;
  static void describe(auto& table) {
    table.record("MeleeHitEvent");
    table.required("x", &MeleeHitEvent::x);
    table.required("y", &MeleeHitEvent::y);
    table.required("knockbackAngle", &MeleeHitEvent::knockback_angle);
    table.optional("weaponType", &MeleeHitEvent::weapon_type, json::Omit::WhenNone);
    table.optional("blocked", &MeleeHitEvent::blocked, json::Omit::WhenNone);
    table.optional("blood", &MeleeHitEvent::blood, json::Omit::WhenNone);
    table.optional("critical", &MeleeHitEvent::critical, json::Omit::WhenNone);
    table.optional("source", &MeleeHitEvent::source, json::Omit::WhenNone);
  }
};

struct ExplosionEvent {
  double x = 0.0;
  double y = 0.0;
  double radius = 0.0;

  static constexpr bool kNamesItselfWhenTooLong = true;
  bool operator==(const ExplosionEvent&) const = default;
  static void describe(auto& table) {
    table.record("ExplosionEvent");
    table.required("x", &ExplosionEvent::x);
    table.required("y", &ExplosionEvent::y);
    table.required("radius", &ExplosionEvent::radius);
  }
};

// A parry, a graze or a pickup.
struct PositionEvent {
  double x = 0.0;
  double y = 0.0;

  static constexpr bool kNamesItselfWhenTooLong = true;
  bool operator==(const PositionEvent&) const = default;
  static void describe(auto& table) {
    table.record("FlashEvent");
    table.required("x", &PositionEvent::x);
    table.required("y", &PositionEvent::y);
  }
};

struct BlockEvent {
  double x = 0.0;
  double y = 0.0;
  double knockback_angle = 0.0;

  static constexpr bool kNamesItselfWhenTooLong = true;
  bool operator==(const BlockEvent&) const = default;
  static void describe(auto& table) {
    table.record("BlockEffectEvent");
    table.required("x", &BlockEvent::x);
    table.required("y", &BlockEvent::y);
    table.required("knockbackAngle", &BlockEvent::knockback_angle);
  }
};

struct DamageNumberEvent {
  double x = 0.0;
  double y = 0.0;
  double amount = 0.0;
  std::optional<bool> is_combo_finisher;
  std::optional<std::string> victim_id;
  std::optional<std::string> source_id;

  static constexpr bool kNamesItselfWhenTooLong = true;
  bool operator==(const DamageNumberEvent&) const = default;
  static void describe(auto& table) {
    table.record("DamageNumberEvent");
    table.required("x", &DamageNumberEvent::x);
    table.required("y", &DamageNumberEvent::y);
    table.required("amount", &DamageNumberEvent::amount);
    table.optional("isComboFinisher", &DamageNumberEvent::is_combo_finisher, json::Omit::WhenNone);
    table.optional("victimId", &DamageNumberEvent::victim_id, json::Omit::WhenNone);
    table.optional("sourceId", &DamageNumberEvent::source_id, json::Omit::WhenNone);
  }
};

struct SuperActivation {
  std::string unit_id;
  std::string unit_class;
  std::optional<std::string> variant;

  static constexpr bool kNamesItselfWhenTooLong = true;
  bool operator==(const SuperActivation&) const = default;
  static void describe(auto& table) {
    table.record("SuperActivationEvent");
    table.required("unitId", &SuperActivation::unit_id);
    table.required("unitClass", &SuperActivation::unit_class);
    table.optional("variant", &SuperActivation::variant, json::Omit::WhenNone);
  }
};

struct DirectionalImpactEvent {
  double x = 0.0;
  double y = 0.0;
  double angle = 0.0;

  static constexpr bool kNamesItselfWhenTooLong = true;
  bool operator==(const DirectionalImpactEvent&) const = default;
  static void describe(auto& table) {
    table.record("DirectionalImpactEvent");
    table.required("x", &DirectionalImpactEvent::x);
    table.required("y", &DirectionalImpactEvent::y);
    table.required("angle", &DirectionalImpactEvent::angle);
  }
};

struct ComboTechEvent {
  std::string unit_id;
  double x = 0.0;
  double y = 0.0;
  double angle = 0.0;

  static constexpr bool kNamesItselfWhenTooLong = true;
  bool operator==(const ComboTechEvent&) const = default;
  static void describe(auto& table) {
    table.record("ComboTechFlashEvent");
    table.required("unitId", &ComboTechEvent::unit_id);
    table.required("x", &ComboTechEvent::x);
    table.required("y", &ComboTechEvent::y);
    table.required("angle", &ComboTechEvent::angle);
  }
};

struct BattleEndResult {
  bool won = false;
  std::optional<std::string> winner_id;  // a player's id, or a campaign team's letter

  bool operator==(const BattleEndResult&) const = default;
  static void describe(auto& table) {
    table.record("BattleEndResult");
    table.required("won", &BattleEndResult::won);
    table.optional("winnerId", &BattleEndResult::winner_id, json::Omit::WhenNone);
  }
};

}  // namespace game::types
