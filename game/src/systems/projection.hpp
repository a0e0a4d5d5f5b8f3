// The body of every player unit: hit points, ether, super meter, bleed, heat and combat timers.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/src/json/schema.hpp"
#include "game/src/types/tavrin.hpp"
#include "game/src/utils/ordered_map.hpp"

namespace game::systems {

inline constexpr double kFullSuperMeter = 100.0;

// Timers are in ms and count down to 0.
struct CombatState {
  double melee_cooldown = 0.0;
  double stagger_timer = 0.0;
  double recovery_timer = 0.0;  // the share of a stagger that the unit's own move caused
  double invuln_timer = 0.0;
  double heat = 0.0;  // 0 to 100: lowers damage dealt and raises damage taken

  bool operator==(const CombatState&) const = default;
  static void describe(auto& table) {
    table.record("CombatState");
    table.required("meleeCooldown", &CombatState::melee_cooldown);
    table.required("staggerTimer", &CombatState::stagger_timer);
    table.defaulted("recoveryTimer", &CombatState::recovery_timer);
    table.required("invulnTimer", &CombatState::invuln_timer);
    table.required("heat", &CombatState::heat);
  }
};

struct BleedDrain {
  std::string unit_id;
  double amount = 0.0;  // including what bonus hit points took
};

// For an id without a body, a query gives 0, false or none and a change does nothing.
// Each `spend_` pays in full and says so, or changes nothing.
struct ProjectionSystem {
  OrderedMap<ProjectionState> projections;  // in deploy order; the dead stay, undeployed
  std::optional<std::string> active_id;
  OrderedMap<CombatState> combat_states;  // the same keys
  OrderedMap<Tavrin> roster;              // in memory only
  OrderedMap<double> bonus_absorbed;      // in memory only; the campaign step takes it every tick

  // Gives the unit a fresh body, in place of any it had.
  void deploy(const Tavrin& unit, double x, double y);
  void restore_roster(std::span<const Tavrin> units);
  // Takes bodies without hit points off the field and gives their ids.
  std::vector<std::string> update();
  void set_active(std::string_view id);
  void move_projection(std::string_view id, double x, double y);

  const ProjectionState* get_active_projection() const { return active_id ? projections.find(*active_id) : nullptr; }
  std::optional<UnitClass> get_unit_class(std::string_view id) const;

  // Lets bonus hit points take what they can, and gives the rest.
  double absorb_into_segment(std::string_view id, double amount);
  void apply_melee_damage(std::string_view id, double amount);
  // A tenth lands at once and half is added to the bleed.
  void apply_bullet_damage(std::string_view id, double damage = 30.0);
  // Never takes the last hit point.
  std::vector<BleedDrain> drain_bleed(double dt);
  void grant_bonus_hp(std::string_view id, double amount);
  void heal_hp(std::string_view id, double amount);
  // Refuses to take the last hit point.
  bool spend_hp(std::string_view id, double cost);

  void regen_ether(std::string_view id, double amount);
  bool spend_ether(std::string_view id, double cost);

  double get_super_meter(std::string_view id) const;
  void set_super_meter(std::string_view id, double value);
  void add_super_meter(std::string_view id, double amount);
  void drain_super_meter(std::string_view id, double amount);
  // Takes a full meter.
  bool spend_super_meter(std::string_view id);

  void update_heat(double dt);
  void add_heat(std::string_view id, double amount);
  double get_heat(std::string_view id) const;
  double get_heat_damage_multiplier(std::string_view id) const;
  double get_heat_vulnerability_multiplier(std::string_view id) const;

  // Being hit: raises the stagger and ends any recovery.
  void apply_stagger(std::string_view id, double ms);
  // The lag of the unit's own move: raises the stagger and the recovery.
  void apply_recovery(std::string_view id, double ms);
  // Ends both.
  void clear_stagger(std::string_view id);
  // Sets the timer, even to less than it was.
  void apply_invuln(std::string_view id, double ms);
  bool is_staggered(std::string_view id) const;
  bool is_recovering(std::string_view id) const;
  bool is_invuln(std::string_view id) const;
  double get_melee_cooldown(std::string_view id) const;
  void set_melee_cooldown(std::string_view id, double ms);
  // Counts all four of the unit's timers down.
  void reduce_melee_cooldown(std::string_view id, double dt);

  bool operator==(const ProjectionSystem&) const = default;
  static void describe(auto& table) {
    table.record("ProjectionSystem");
    table.required("projections", &ProjectionSystem::projections);
    table.optional("activeId", &ProjectionSystem::active_id);
    table.required("combatStates", &ProjectionSystem::combat_states);
  }
};

}  // namespace game::systems
