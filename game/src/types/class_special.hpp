// Special moves: their definition and the movements, placements and poisons they leave running.
#pragma once

#include "game/src/json/schema.hpp"
#include "game/src/types/melee.hpp"

namespace game::types {

// Selects the executor of a move.
enum class SpecialType : std::uint8_t { Melee, Projectile, Placement, Movement, Grab };
constexpr auto enum_names(SpecialType) { return json::names("melee", "projectile", "placement", "movement", "grab"); }

enum class PlacementType : std::uint8_t { Mine, C4, Turret, Barrier };
constexpr auto enum_names(PlacementType) { return json::names("mine", "c4", "turret", "barrier"); }

enum class MovementType : std::uint8_t { Backstep, Slide, Teleport };
constexpr auto enum_names(MovementType) { return json::names("backstep", "slide", "teleport"); }

enum class SpecialSlot : std::uint8_t { A, B, C };
constexpr auto enum_names(SpecialSlot) { return json::names("A", "B", "C"); }

// An optional member set to 0 or false is present: executors test presence and value separately.
struct SpecialMoveDef {
  std::string id{};  // class, form if any, and slot: "operator_A", "fighter_gou_B"
  std::string name{};
  SpecialType special_type = SpecialType::Melee;
  double ether_cost = 0.0;
  double recovery_ms = 0.0;  // on top of the swing, when the move has one
  double cooldown_ms = 0.0;
  double block_advantage_ms = 0.0;
  std::optional<MeleeStats> melee_stats{};
  std::optional<double> stun_duration_ms{};  // given by the move's own hit
  std::optional<double> ray_width{};         // makes a melee move a ray
  std::optional<bool> projectile_invuln{};
  std::optional<double> projectile_speed{};  // units per second
  std::optional<double> projectile_damage{};
  std::optional<double> aoe_radius{};
  std::optional<double> fuse_ms{};
  std::optional<double> dot_damage{};  // per tick of the poison
  std::optional<double> dot_duration_ms{};
  std::optional<double> dot_tick_ms{};
  std::optional<double> stun_radius{};
  std::optional<double> stun_duration{};  // ms, given by the move's projectile
  std::optional<PlacementType> placement_type{};
  std::optional<double> placement_damage{};
  std::optional<double> placement_duration_ms{};
  std::optional<std::uint32_t> placement_max_count{};
  std::optional<double> trigger_radius{};
  std::optional<double> turret_fire_rate{};  // shots per second
  std::optional<double> turret_damage{};
  std::optional<double> turret_range{};
  std::optional<double> barrier_width{};
  std::optional<double> barrier_height{};
  std::optional<double> move_distance{};
  std::optional<double> move_duration_ms{};
  std::optional<double> invuln_duration_ms{};
  std::optional<bool> counter_on_hit{};
  std::optional<MeleeStats> counter_melee_stats{};
  std::optional<double> grab_range{};
  std::optional<double> grab_damage{};
  std::optional<double> grab_duration_ms{};

  bool operator==(const SpecialMoveDef&) const = default;
  static void describe(auto& table) {
    table.record("SpecialMoveDef");
    table.required("id", &SpecialMoveDef::id);
    table.required("name", &SpecialMoveDef::name);
    table.required("specialType", &SpecialMoveDef::special_type);
    table.required("etherCost", &SpecialMoveDef::ether_cost);
    table.required("recoveryMs", &SpecialMoveDef::recovery_ms);
    table.required("cooldownMs", &SpecialMoveDef::cooldown_ms);
    table.required("blockAdvantageMs", &SpecialMoveDef::block_advantage_ms);
    table.optional("meleeStats", &SpecialMoveDef::melee_stats, json::Omit::WhenNone);
    table.optional("stunDurationMs", &SpecialMoveDef::stun_duration_ms, json::Omit::WhenNone);
    table.optional("rayWidth", &SpecialMoveDef::ray_width, json::Omit::WhenNone);
    table.optional("projectileInvuln", &SpecialMoveDef::projectile_invuln, json::Omit::WhenNone);
    table.optional("projectileSpeed", &SpecialMoveDef::projectile_speed, json::Omit::WhenNone);
    table.optional("projectileDamage", &SpecialMoveDef::projectile_damage, json::Omit::WhenNone);
    table.optional("aoeRadius", &SpecialMoveDef::aoe_radius, json::Omit::WhenNone);
    table.optional("fuseMs", &SpecialMoveDef::fuse_ms, json::Omit::WhenNone);
    table.optional("dotDamage", &SpecialMoveDef::dot_damage, json::Omit::WhenNone);
    table.optional("dotDurationMs", &SpecialMoveDef::dot_duration_ms, json::Omit::WhenNone);
    table.optional("dotTickMs", &SpecialMoveDef::dot_tick_ms, json::Omit::WhenNone);
    table.optional("stunRadius", &SpecialMoveDef::stun_radius, json::Omit::WhenNone);
    table.optional("stunDuration", &SpecialMoveDef::stun_duration, json::Omit::WhenNone);
    table.optional("placementType", &SpecialMoveDef::placement_type, json::Omit::WhenNone);
    table.optional("placementDamage", &SpecialMoveDef::placement_damage, json::Omit::WhenNone);
    table.optional("placementDurationMs", &SpecialMoveDef::placement_duration_ms, json::Omit::WhenNone);
    table.optional("placementMaxCount", &SpecialMoveDef::placement_max_count, json::Omit::WhenNone);
    table.optional("triggerRadius", &SpecialMoveDef::trigger_radius, json::Omit::WhenNone);
    table.optional("turretFireRate", &SpecialMoveDef::turret_fire_rate, json::Omit::WhenNone);
    table.optional("turretDamage", &SpecialMoveDef::turret_damage, json::Omit::WhenNone);
    table.optional("turretRange", &SpecialMoveDef::turret_range, json::Omit::WhenNone);
    table.optional("barrierWidth", &SpecialMoveDef::barrier_width, json::Omit::WhenNone);
    table.optional("barrierHeight", &SpecialMoveDef::barrier_height, json::Omit::WhenNone);
    table.optional("moveDistance", &SpecialMoveDef::move_distance, json::Omit::WhenNone);
    table.optional("moveDurationMs", &SpecialMoveDef::move_duration_ms, json::Omit::WhenNone);
    table.optional("invulnDurationMs", &SpecialMoveDef::invuln_duration_ms, json::Omit::WhenNone);
    table.optional("counterOnHit", &SpecialMoveDef::counter_on_hit, json::Omit::WhenNone);
    table.optional("counterMeleeStats", &SpecialMoveDef::counter_melee_stats, json::Omit::WhenNone);
    table.optional("grabRange", &SpecialMoveDef::grab_range, json::Omit::WhenNone);
    table.optional("grabDamage", &SpecialMoveDef::grab_damage, json::Omit::WhenNone);
    table.optional("grabDurationMs", &SpecialMoveDef::grab_duration_ms, json::Omit::WhenNone);
  }
};

// A backstep, slide or teleport in progress.
struct ActiveMovement {
  std::string unit_id{};
  MovementType type = MovementType::Backstep;
  double start_x = 0.0;
  double start_y = 0.0;
  double target_x = 0.0;
  double target_y = 0.0;
  double elapsed = 0.0;  // ms
  double duration_ms = 0.0;
  double invuln_ms = 0.0;  // carried for the server; no rule reads it
  bool counter_on_hit = false;
  bool was_hit = false;                       // a melee hit fell into the counter window
  std::optional<MeleeStats> counter_stats{};  // swung at the end when it was hit
  std::optional<MeleeStats> melee_stats{};    // swung where a slide or teleport ends

  bool operator==(const ActiveMovement&) const = default;
  static void describe(auto& table) {
    table.record("ActiveMovement");
    table.required("unitId", &ActiveMovement::unit_id);
    table.required("type", &ActiveMovement::type);
    table.required("startX", &ActiveMovement::start_x);
    table.required("startY", &ActiveMovement::start_y);
    table.required("targetX", &ActiveMovement::target_x);
    table.required("targetY", &ActiveMovement::target_y);
    table.required("elapsed", &ActiveMovement::elapsed);
    table.required("durationMs", &ActiveMovement::duration_ms);
    table.required("invulnMs", &ActiveMovement::invuln_ms);
    table.required("counterOnHit", &ActiveMovement::counter_on_hit);
    table.required("wasHit", &ActiveMovement::was_hit);
    table.optional("counterStats", &ActiveMovement::counter_stats, json::Omit::WhenNone);
    table.optional("meleeStats", &ActiveMovement::melee_stats, json::Omit::WhenNone);
  }
};

// A mine, turret or barrier on the field.
struct PlacedEntity {
  std::string id{};
  std::string owner_id{};
  PlacementType type = PlacementType::Mine;
  double x = 0.0;
  double y = 0.0;
  double remaining_ms = 0.0;  // 0 or less from the start never expires
  SpecialMoveDef def{};
  std::optional<double> turret_fire_timer{};  // ms to the next shot; none until first aged

  bool operator==(const PlacedEntity&) const = default;
  static void describe(auto& table) {
    table.record("PlacedEntity");
    table.required("id", &PlacedEntity::id);
    table.required("ownerId", &PlacedEntity::owner_id);
    table.required("type", &PlacedEntity::type);
    table.required("x", &PlacedEntity::x);
    table.required("y", &PlacedEntity::y);
    table.required("remainingMs", &PlacedEntity::remaining_ms);
    table.required("def", &PlacedEntity::def);
    table.optional("turretFireTimer", &PlacedEntity::turret_fire_timer, json::Omit::WhenNone);
  }
};

// Damage over time on an enemy fighter.
struct DotEffect {
  std::string target_id{};
  double damage = 0.0;  // per tick
  double remaining_ms = 0.0;
  double tick_ms = 0.0;     // positive
  double tick_timer = 0.0;  // ms to the next tick

  bool operator==(const DotEffect&) const = default;
  static void describe(auto& table) {
    table.record("DotEffect");
    table.required("targetId", &DotEffect::target_id);
    table.required("damage", &DotEffect::damage);
    table.required("remainingMs", &DotEffect::remaining_ms);
    table.required("tickMs", &DotEffect::tick_ms);
    table.required("tickTimer", &DotEffect::tick_timer);
  }
};

}  // namespace game::types
