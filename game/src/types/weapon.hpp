// Melee and ranged weapon definitions, and a unit's loadout of them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/src/json/schema.hpp"
#include "game/src/types/melee.hpp"

namespace game::types {

enum class MeleeWeaponType : std::uint8_t {
  Sword,
  Hammer,
  Spear,
  Daggers,
  Knife,
  Fists,
  IronFists,
  Katana,
  SheatheKatana,
  Chainsaw,
  Claws,
  Bat,
  Saber,
  Whip,
  Greatsword
};
constexpr auto enum_names(MeleeWeaponType) {
  return json::names("sword", "hammer", "spear", "daggers", "knife", "fists", "ironfists", "katana", "sheathekatana",
                     "chainsaw", "claws", "bat", "saber", "whip", "greatsword");
}

enum class RangedWeaponType : std::uint8_t {
  Pistol,
  Shotgun,
  Rifle,
  Launcher,
  Ak,
  Revolver,
  Smg,
  Uzi,
  BloodDonut,
  Sniper,
  Barrett,
  Railgun
};
constexpr auto enum_names(RangedWeaponType) {
  return json::names("pistol", "shotgun", "rifle", "launcher", "ak", "revolver", "smg", "uzi", "blood_donut", "sniper",
                     "barrett", "railgun");
}

struct ChainMoveStats {
  MeleeStats stats;
  std::string move_name;

  bool operator==(const ChainMoveStats&) const = default;
  static void describe(auto& table) {
    table.record("ChainMoveStats");
    table.embedded(&ChainMoveStats::stats);
    table.required("moveName", &ChainMoveStats::move_name);
  }
};

struct ChainMoves {
  ChainMoveStats a;
  ChainMoveStats b;
  ChainMoveStats c;

  bool operator==(const ChainMoves&) const = default;
  static void describe(auto& table) {
    table.record("ChainMoves");
    table.required("A", &ChainMoves::a);
    table.required("B", &ChainMoves::b);
    table.required("C", &ChainMoves::c);
  }
};

struct MeleeWeaponDef {
  MeleeWeaponType type = MeleeWeaponType::Sword;
  std::string name;
  MeleeStats stats;  // the basic swing
  std::optional<double> stun_duration_ms;
  std::optional<std::uint32_t> combo_hits;  // every this-many-th hit deals double damage
  std::optional<ChainMoves> chain_moves;

  bool operator==(const MeleeWeaponDef&) const = default;
  static void describe(auto& table) {
    table.record("MeleeWeaponDef");
    table.required("type", &MeleeWeaponDef::type);
    table.required("name", &MeleeWeaponDef::name);
    table.embedded(&MeleeWeaponDef::stats);
    table.optional("stunDurationMs", &MeleeWeaponDef::stun_duration_ms, json::Omit::WhenNone);
    table.optional("comboHits", &MeleeWeaponDef::combo_hits, json::Omit::WhenNone);
    table.optional("chainMoves", &MeleeWeaponDef::chain_moves, json::Omit::WhenNone);
  }
};

struct RangedWeaponDef {
  RangedWeaponType type = RangedWeaponType::Pistol;
  std::string name;
  std::string pattern_id;
  double fire_rate = 0.0;   // ms between pulls
  double damage = 0.0;      // per round
  double ether_cost = 0.0;  // per pull
  std::optional<double> charge_time_ms;
  std::optional<double> aoe_radius;
  std::optional<double> max_range;
  std::uint32_t magazine_size = 0;  // 0: no magazine
  double reload_ms = 0.0;

  bool operator==(const RangedWeaponDef&) const = default;
  static void describe(auto& table) {
    table.record("RangedWeaponDef");
    table.required("type", &RangedWeaponDef::type);
    table.required("name", &RangedWeaponDef::name);
    table.required("patternId", &RangedWeaponDef::pattern_id);
    table.required("fireRate", &RangedWeaponDef::fire_rate);
    table.required("damage", &RangedWeaponDef::damage);
    table.required("etherCost", &RangedWeaponDef::ether_cost);
    table.optional("chargeTimeMs", &RangedWeaponDef::charge_time_ms, json::Omit::WhenNone);
    table.optional("aoeRadius", &RangedWeaponDef::aoe_radius, json::Omit::WhenNone);
    table.optional("maxRange", &RangedWeaponDef::max_range, json::Omit::WhenNone);
    table.defaulted("magazineSize", &RangedWeaponDef::magazine_size);
    table.defaulted("reloadMs", &RangedWeaponDef::reload_ms);
  }
};

struct WeaponLoadout {
  MeleeWeaponDef primary;
  std::optional<RangedWeaponDef> secondary;

  bool operator==(const WeaponLoadout&) const = default;
  static void describe(auto& table) {
    table.record("WeaponLoadout");
    table.required("primary", &WeaponLoadout::primary);
    table.optional("secondary", &WeaponLoadout::secondary, json::Omit::WhenNone);
  }
};

}  // namespace game::types
