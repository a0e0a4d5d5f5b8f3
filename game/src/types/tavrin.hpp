// Who fights on the player side: the unit classes, a roster unit, and its body on the field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/src/json/schema.hpp"

namespace game::types {

// The order indexes every per-class table. The operator's own mechanics call it the maid.
enum class UnitClass : std::uint8_t {
  Operator,
  Striker,
  Sentinel,
  Phantom,
  Support,
  Fighter,
  Assassin,
  Dictator,
  Witch,
  Vampire,
  Heiress,
  Star,
  Agent,
};
constexpr auto enum_names(UnitClass) {
  return json::names("operator", "striker", "sentinel", "phantom", "support", "fighter", "assassin", "dictator",
                     "witch", "vampire", "heiress", "star", "agent");
}
inline constexpr std::size_t kUnitClassCount = json::kEnumNames<UnitClass>.size();

enum class FighterStance : std::uint8_t { Kata, Gou };
constexpr auto enum_names(FighterStance) { return json::names("kata", "gou"); }

enum class DictatorStance : std::uint8_t { Katana, Sheathe };
constexpr auto enum_names(DictatorStance) { return json::names("katana", "sheathe"); }

// A roster unit: what a player brings into a battle.
struct Tavrin {
  std::string id;
  std::string name;
  UnitClass unit_class = UnitClass::Operator;
  double hp = 0.0;  // deployed with this much; 0 stands for the class base
  double max_hp = 0.0;
  double ether = 0.0;  // likewise
  double max_ether = 0.0;

  bool operator==(const Tavrin&) const = default;
};

double base_max_hp(UnitClass unit_class);
double base_max_ether(UnitClass unit_class);

// A fresh roster unit with its class's base vitals.
Tavrin create_tavrin(std::string id, std::string name, UnitClass unit_class);

// The body of a deployed unit.
struct ProjectionState {
  std::string tavrin_id;
  double x = 0.0;
  double y = 0.0;
  double hp = 0.0;
  double max_hp = 0.0;
  double ether = 0.0;
  double max_ether = 0.0;
  double super_meter = 0.0;   // 0 to 100
  bool is_active = false;     // the one unit in focus; rules about a living body want `is_deployed`
  bool is_deployed = false;   // on the field
  double bleed_hp = 0.0;      // still to be drained from `hp`
  double bonus_hp = 0.0;      // absorbs damage before `hp` does
  double bonus_hp_max = 0.0;  // granted in all

  bool operator==(const ProjectionState&) const = default;
  static void describe(auto& table) {
    table.record("ProjectionState");
    table.required("tavrinId", &ProjectionState::tavrin_id);
    table.required("x", &ProjectionState::x);
    table.required("y", &ProjectionState::y);
    table.required("hp", &ProjectionState::hp);
    table.required("maxHp", &ProjectionState::max_hp);
    table.required("ether", &ProjectionState::ether);
    table.required("maxEther", &ProjectionState::max_ether);
    table.required("superMeter", &ProjectionState::super_meter);
    table.required("isActive", &ProjectionState::is_active);
    table.required("isDeployed", &ProjectionState::is_deployed);
    table.defaulted("bleedHp", &ProjectionState::bleed_hp, json::Omit::WhenEmpty);
    table.defaulted("bonusHp", &ProjectionState::bonus_hp, json::Omit::WhenEmpty);
    table.defaulted("bonusHpMax", &ProjectionState::bonus_hp_max, json::Omit::WhenEmpty);
  }
};

}  // namespace game::types
