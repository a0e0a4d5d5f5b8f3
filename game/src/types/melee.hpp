// The vocabulary of melee: the numbers of a kind of swing, a live swing, and the area a finished swing leaves exposed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/src/json/schema.hpp"

namespace game::types {

enum class ChainLevel : std::uint8_t { A, B, C };
constexpr auto enum_names(ChainLevel) { return json::names("A", "B", "C"); }

struct MeleeStats {
  double damage = 0.0;
  double range = 0.0;
  double arc_width = 0.0;       // half the arc, radians
  double swing_duration = 0.0;  // the active phase, ms
  double cooldown = 0.0;        // ms before the next swing
  double knockback = 0.0;
  std::optional<double> lunge_distance;  // travelled over the first half of the active phase
  std::optional<double> lunge_angle;     // none: along the swing
  std::optional<double> recovery_ms;
  std::optional<double> hit_recovery_ms;     // caps the recovery once the swing lands
  std::optional<double> block_advantage_ms;  // added to the block stun

  bool operator==(const MeleeStats&) const = default;
  static void describe(auto& table) {
    table.record("MeleeStats");
    table.required("damage", &MeleeStats::damage);
    table.required("range", &MeleeStats::range);
    table.required("arcWidth", &MeleeStats::arc_width);
    table.required("swingDuration", &MeleeStats::swing_duration);
    table.required("cooldown", &MeleeStats::cooldown);
    table.required("knockback", &MeleeStats::knockback);
    table.optional("lungeDistance", &MeleeStats::lunge_distance, json::Omit::WhenNone);
    table.optional("lungeAngle", &MeleeStats::lunge_angle, json::Omit::WhenNone);
    table.optional("recoveryMs", &MeleeStats::recovery_ms, json::Omit::WhenNone);
    table.optional("hitRecoveryMs", &MeleeStats::hit_recovery_ms, json::Omit::WhenNone);
    table.optional("blockAdvantageMs", &MeleeStats::block_advantage_ms, json::Omit::WhenNone);
  }
};

// A live swing: active, then recovering, then dropped.
struct MeleeAttack {
  std::uint64_t id = 0;
  std::string source_id;
  bool source_is_player = false;
  double x = 0.0;  // the origin follows the swinger
  double y = 0.0;
  double angle = 0.0;      // in [-pi, pi]
  double arc_width = 0.0;  // half the arc
  double range = 0.0;
  double damage = 0.0;
  double elapsed = 0.0;  // ms of the active phase
  double duration = 0.0;
  bool active = false;
  std::vector<std::string> hit_ids;  // those it will not hit (again)
  double lunge_distance = 0.0;
  std::optional<double> lunge_angle;
  bool recovering = false;
  double recovery_timer = 0.0;  // ms
  std::optional<double> hit_recovery_ms;
  std::optional<ChainLevel> chain_level;
  std::optional<std::string> weapon_type;  // a weapon's name in JSON, or a special move's own tag
  std::optional<double> block_advantage_ms;
  std::int8_t swing_direction = 1;  // 1 sweeps toward greater angles, -1 toward smaller
  bool unblockable = false;
  bool frozen = false;                       // held by a charge: neither advances nor hits
  std::optional<double> hit_after_progress;  // hits nothing before this share of the active phase
  bool super_strike = false;
  bool charged = false;
  bool instant = false;  // full reach and arc from the first tick
  std::optional<double> knockback_override;
  std::optional<double> tip_radius;  // makes it a thrust that hits with its tip alone

  bool operator==(const MeleeAttack&) const = default;
  static void describe(auto& table) {
    table.record("MeleeAttack");
    table.required("id", &MeleeAttack::id);
    table.required("sourceId", &MeleeAttack::source_id);
    table.required("sourceIsPlayer", &MeleeAttack::source_is_player);
    table.required("x", &MeleeAttack::x);
    table.required("y", &MeleeAttack::y);
    table.required("angle", &MeleeAttack::angle);
    table.required("arcWidth", &MeleeAttack::arc_width);
    table.required("range", &MeleeAttack::range);
    table.required("damage", &MeleeAttack::damage);
    table.required("elapsed", &MeleeAttack::elapsed);
    table.required("duration", &MeleeAttack::duration);
    table.required("active", &MeleeAttack::active);
    table.required("hitIds", &MeleeAttack::hit_ids);
    table.required("lungeDistance", &MeleeAttack::lunge_distance);
    table.optional("lungeAngle", &MeleeAttack::lunge_angle, json::Omit::WhenNone);
    table.required("recovering", &MeleeAttack::recovering);
    table.required("recoveryTimer", &MeleeAttack::recovery_timer);
    table.optional("hitRecoveryMs", &MeleeAttack::hit_recovery_ms, json::Omit::WhenNone);
    table.optional("chainLevel", &MeleeAttack::chain_level, json::Omit::WhenNone);
    table.optional("weaponType", &MeleeAttack::weapon_type, json::Omit::WhenNone);
    table.optional("blockAdvantageMs", &MeleeAttack::block_advantage_ms, json::Omit::WhenNone);
    table.required("swingDirection", &MeleeAttack::swing_direction);
    table.defaulted("unblockable", &MeleeAttack::unblockable, json::Omit::WhenEmpty);
    table.defaulted("frozen", &MeleeAttack::frozen, json::Omit::WhenEmpty);
    table.optional("hitAfterProgress", &MeleeAttack::hit_after_progress, json::Omit::WhenNone);
    table.defaulted("superStrike", &MeleeAttack::super_strike, json::Omit::WhenEmpty);
    table.defaulted("charged", &MeleeAttack::charged, json::Omit::WhenEmpty);
    table.defaulted("instant", &MeleeAttack::instant, json::Omit::WhenEmpty);
    table.optional("knockbackOverride", &MeleeAttack::knockback_override, json::Omit::WhenNone);
    table.optional("tipRadius", &MeleeAttack::tip_radius, json::Omit::WhenNone);
  }
};

// The arm left out after a swing, open to a counter hit for as long as its owner recovers.
struct WhiffExtension {
  std::string source_id;
  double angle = 0.0;
  double arc_width = 0.0;
  double range = 0.0;
  double elapsed = 0.0;  // ms
  double duration_ms = 0.0;

  bool operator==(const WhiffExtension&) const = default;
  static void describe(auto& table) {
    table.record("WhiffExtension");
    table.required("sourceId", &WhiffExtension::source_id);
    table.required("angle", &WhiffExtension::angle);
    table.required("arcWidth", &WhiffExtension::arc_width);
    table.required("range", &WhiffExtension::range);
    table.required("elapsed", &WhiffExtension::elapsed);
    table.required("durationMs", &WhiffExtension::duration_ms);
  }
};

}  // namespace game::types
