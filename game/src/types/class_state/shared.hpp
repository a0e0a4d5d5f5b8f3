// Live records that several classes share: rays, player-side rounds, juggles, recoil, scopes and knives.
#pragma once

#include <utility>

#include "game/src/json/schema.hpp"
#include "game/src/types/class_special.hpp"

namespace game::types {

// A hit zone that travels with its caster for the length of a swing.
struct ActiveRaySpecial {
  std::string unit_id{};
  double angle = 0.0;  // fixed at the press
  std::string def_id{};
  double elapsed = 0.0;  // ms
  std::vector<std::string> hit_ids{};
  bool stopped = false;                                    // blocked, parried or ended by its hit; never cleared
  std::optional<std::pair<double, double>> echo_offset{};  // an echo's origin, relative to the caster
  bool perfect = false;                                    // doubles every hit
  std::optional<SpecialMoveDef>
      def{};  // as cast, with skill and build edits; in memory only, see restore_ray_definitions

  static ActiveRaySpecial cast(std::string caster_id, const SpecialMoveDef& move, double direction) {
    return {.unit_id = std::move(caster_id), .angle = direction, .def_id = move.id, .def = move};
  }

  bool operator==(const ActiveRaySpecial&) const = default;
  static void describe(auto& table) {
    table.record("SerializedRaySpecial");
    table.required("unitId", &ActiveRaySpecial::unit_id);
    table.required("angle", &ActiveRaySpecial::angle);
    table.required("defId", &ActiveRaySpecial::def_id);
    table.required("elapsed", &ActiveRaySpecial::elapsed);
    table.required("hitIds", &ActiveRaySpecial::hit_ids);
    table.required("stopped", &ActiveRaySpecial::stopped);
    table.optional("echoOffset", &ActiveRaySpecial::echo_offset, json::Omit::WhenNone);
    table.defaulted("perfect", &ActiveRaySpecial::perfect, json::Omit::WhenEmpty);
  }
};

// A round fired by a player-side unit.
struct FriendlyProjectile {
  double x = 0.0;
  double y = 0.0;
  double vx = 0.0;  // units per second
  double vy = 0.0;
  double damage = 0.0;
  double radius = 0.0;
  bool active = true;  // an inactive round is dropped by the next projectile step
  double age = 0.0;    // ms; stands still while a semtex is stuck
  std::optional<double> aoe_radius{};
  std::optional<std::string> source_id{};
  std::optional<bool> bouncy{};
  std::optional<bool> is_semtex{};
  std::optional<std::string> stuck_to_id{};
  std::optional<double> dot_damage{};
  std::optional<double> dot_duration_ms{};
  std::optional<double> dot_tick_ms{};
  std::optional<std::string> kind{};   // selects special handling and drawing
  std::optional<double> max_age_ms{};  // when none: 3000 for a bouncy round, else 2000
  std::vector<std::string> hit_ids{};

  bool operator==(const FriendlyProjectile&) const = default;
  static void describe(auto& table) {
    table.record("FriendlyProjectile");
    table.required("x", &FriendlyProjectile::x);
    table.required("y", &FriendlyProjectile::y);
    table.required("vx", &FriendlyProjectile::vx);
    table.required("vy", &FriendlyProjectile::vy);
    table.required("damage", &FriendlyProjectile::damage);
    table.required("radius", &FriendlyProjectile::radius);
    table.required("active", &FriendlyProjectile::active);
    table.required("age", &FriendlyProjectile::age);
    table.optional("aoeRadius", &FriendlyProjectile::aoe_radius, json::Omit::WhenNone);
    table.optional("sourceId", &FriendlyProjectile::source_id, json::Omit::WhenNone);
    table.optional("bouncy", &FriendlyProjectile::bouncy, json::Omit::WhenNone);
    table.optional("isSemtex", &FriendlyProjectile::is_semtex, json::Omit::WhenNone);
    table.optional("stuckToId", &FriendlyProjectile::stuck_to_id, json::Omit::WhenNone);
    table.optional("dotDamage", &FriendlyProjectile::dot_damage, json::Omit::WhenNone);
    table.optional("dotDurationMs", &FriendlyProjectile::dot_duration_ms, json::Omit::WhenNone);
    table.optional("dotTickMs", &FriendlyProjectile::dot_tick_ms, json::Omit::WhenNone);
    table.optional("kind", &FriendlyProjectile::kind, json::Omit::WhenNone);
    table.optional("maxAgeMs", &FriendlyProjectile::max_age_ms, json::Omit::WhenNone);
    table.defaulted("hitIds", &FriendlyProjectile::hit_ids, json::Omit::WhenEmpty);
  }
};

// A victim held in the air, keyed by the victim.
struct JuggleEntry {
  double remaining_ms = 0.0;
  std::string juggler_id{};
  double refresh_budget_ms = 0.0;  // by how much later hits may still lengthen it
  std::uint32_t tetsu_count = 0;   // special B presses of a juggling maid since the launch
  bool requires_super = false;     // ends with the juggler's super buff

  bool operator==(const JuggleEntry&) const = default;
  static void describe(auto& table) {
    table.record("JuggleEntry");
    table.required("remainingMs", &JuggleEntry::remaining_ms);
    table.required("jugglerId", &JuggleEntry::juggler_id);
    table.required("refreshBudgetMs", &JuggleEntry::refresh_budget_ms);
    table.defaulted("tetsuCount", &JuggleEntry::tetsu_count, json::Omit::WhenEmpty);
    table.defaulted("requiresSuper", &JuggleEntry::requires_super, json::Omit::WhenEmpty);
  }
};

// The current burst of an AK or revolver.
struct AkRecoilState {
  std::uint32_t shots = 0;
  double last_fire_ms = 0.0;  // simulation clock

  bool operator==(const AkRecoilState&) const = default;
  static void describe(auto& table) {
    table.record("AkRecoilState");
    table.required("shots", &AkRecoilState::shots);
    table.required("lastFireMs", &AkRecoilState::last_fire_ms);
  }
};

struct SniperScope {
  double elapsed_ms = 0.0;  // how long the scope has been held
  double angle = 0.0;

  bool operator==(const SniperScope&) const = default;
  static void describe(auto& table) {
    table.record("SniperScope");
    table.required("elapsedMs", &SniperScope::elapsed_ms);
    table.required("angle", &SniperScope::angle);
  }
};

// The assassin's or the agent's thrown knife; a recall lands its thrower at (x, y).
struct KnifeInFlight {
  double x = 0.0;
  double y = 0.0;
  double vx = 0.0;
  double vy = 0.0;
  double elapsed_ms = 0.0;  // time in the air
  bool grounded = false;
  double grounded_ms = 0.0;

  bool operator==(const KnifeInFlight&) const = default;
  static void describe(auto& table) {
    table.record("KnifeInFlight");
    table.required("x", &KnifeInFlight::x);
    table.required("y", &KnifeInFlight::y);
    table.required("vx", &KnifeInFlight::vx);
    table.required("vy", &KnifeInFlight::vy);
    table.required("elapsedMs", &KnifeInFlight::elapsed_ms);
    table.defaulted("grounded", &KnifeInFlight::grounded, json::Omit::WhenEmpty);
    table.defaulted("groundedMs", &KnifeInFlight::grounded_ms, json::Omit::WhenEmpty);
  }
};

}  // namespace game::types
