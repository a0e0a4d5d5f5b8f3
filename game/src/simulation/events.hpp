// What one tick produced, for the frame builder. Every list keeps the order in which the tick's steps appended to it.
#pragma once

#include "game/src/types/class_special.hpp"
#include "game/src/types/events.hpp"
#include "game/src/types/geometry.hpp"
#include "game/src/types/tavrin.hpp"

namespace game::simulation {

// A move announcing itself: a plain text, a body flash (it has an `anim`), or the refresh of a running animation.
struct SpecialFlashEvent {
  std::string move_name;
  std::string unit_id;
  std::string anim;  // a slot letter or a super's key; empty in a plain flash
  double x = 0.0;
  double y = 0.0;
  double attack_angle = 0.0;
  double duration_ms = 200.0;
  bool refresh = false;
  SpecialType special_type = SpecialType::Melee;
  UnitClass unit_class = UnitClass::Operator;

  bool operator==(const SpecialFlashEvent&) const = default;
};

struct SimTickResult {
  std::vector<MeleeHitEvent> melee_hits;
  std::vector<ExplosionEvent> explosions;
  std::vector<PositionEvent> parry_flashes;
  std::vector<BlockEvent> block_effects;
  std::vector<DamageNumberEvent> damage_numbers;
  std::vector<SuperActivation> super_activations;
  std::vector<DirectionalImpactEvent> directional_impacts;
  std::vector<PositionEvent> graze_flashes;
  std::vector<SpecialFlashEvent> special_flashes;
  std::vector<ComboTechEvent> combo_techs;
  std::vector<std::string> deaths;  // units first, then enemy fighters
  std::optional<BattleEndResult> battle_result;
  bool match_over = false;  // a team's heart died

  void emit_explosion(Point at, double radius) { explosions.push_back({at.x, at.y, radius}); }
  void emit_parry_flash(Point at) { parry_flashes.push_back({at.x, at.y}); }
  void emit_block(Point at, double angle) { block_effects.push_back({at.x, at.y, angle}); }
  void emit_impact(Point at, double angle) { directional_impacts.push_back({at.x, at.y, angle}); }
  void emit_flash(SpecialFlashEvent flash) { special_flashes.push_back(std::move(flash)); }

  // A number on an enemy fighter names who dealt it; a number on a unit names who took it.
  void emit_damage_dealt(std::optional<std::string> source_id, Point at, double amount) {
    damage_numbers.push_back({.x = at.x, .y = at.y, .amount = amount, .source_id = std::move(source_id)});
  }
  void emit_damage_taken(std::string victim_id, Point at, double amount) {
    damage_numbers.push_back({.x = at.x, .y = at.y, .amount = amount, .victim_id = std::move(victim_id)});
  }

  bool operator==(const SimTickResult&) const = default;
};

}  // namespace game::simulation
