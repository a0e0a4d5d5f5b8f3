// What the generic specials leave behind: cooldowns, placements, poisons, movements and planted C4.
#pragma once

#include <span>

#include "game/src/json/schema.hpp"
#include "game/src/systems/special_moves.hpp"
#include "game/src/types/class_special.hpp"
#include "game/src/types/geometry.hpp"
#include "game/src/types/tavrin.hpp"
#include "game/src/utils/ordered_map.hpp"

namespace game::systems {

// Remaining ms; 0 is ready.
struct SlotCooldowns {
  double a = 0.0;
  double b = 0.0;
  double c = 0.0;

  double& operator[](SpecialSlot slot) { return slot == SpecialSlot::A ? a : slot == SpecialSlot::B ? b : c; }

  bool operator==(const SlotCooldowns&) const = default;
  static void describe(auto& table) {
    table.record("SlotCooldowns");
    table.required("A", &SlotCooldowns::a);
    table.required("B", &SlotCooldowns::b);
    table.required("C", &SlotCooldowns::c);
  }
};

struct C4Position {
  double x = 0.0;
  double y = 0.0;

  bool operator==(const C4Position&) const = default;
  static void describe(auto& table) {
    table.record("C4Position");
    table.required("x", &C4Position::x);
    table.required("y", &C4Position::y);
  }
};

struct C4Detonation {
  double x = 0.0;
  double y = 0.0;
  double damage = 0.0;
  double radius = 0.0;
};

// An enemy fighter as mines and turrets see it.
struct EnemyRef {
  std::string_view id{};
  double x = 0.0;
  double y = 0.0;
  bool active = true;
};

struct DotTick {
  std::string target_id{};
  double damage = 0.0;
};

struct TriggeredMine {
  std::string placement_id{};
  double x = 0.0;
  double y = 0.0;
  double damage = 0.0;
  double radius = 0.0;
};

struct TurretShot {
  double from_x = 0.0;
  double from_y = 0.0;
  double to_x = 0.0;
  double to_y = 0.0;
  double damage = 0.0;
};

// What one update produced, for the combat step to apply. Poisons and placements report newest first.
struct ClassSpecialUpdateResult {
  std::vector<DotTick> dot_ticks{};
  std::vector<std::string> expired_placements{};
  std::vector<TriggeredMine> triggered_mines{};
  std::vector<TurretShot> turret_shots{};
  std::vector<ActiveMovement> finished_movements{};
};

struct ClassSpecialSystem {
  OrderedMap<SlotCooldowns> cooldowns{};  // entries are never removed
  std::vector<PlacedEntity> placements{};
  std::vector<DotEffect> dots{};
  OrderedMap<ActiveMovement> movements{};
  OrderedMap<C4Position> c4_state{};
  std::uint64_t next_placement_id = 0;

  double get_cooldown(std::string_view unit_id, SpecialSlot slot) const;
  // The time is the class's base move's, whatever form or skill the cast had.
  void start_cooldown(std::string_view unit_id, SpecialSlot slot, UnitClass unit_class);
  // Overwrites the remaining time; 0 or less does nothing.
  void start_cooldown_ms(std::string_view unit_id, SpecialSlot slot, double ms);

  void start_movement(const ActiveMovement& movement);
  bool is_in_special_movement(std::string_view unit_id) const { return movements.contains(unit_id); }
  std::optional<Point> get_movement_position(std::string_view unit_id) const;

  // The first tick falls one interval later. Poisons on one target stack.
  void add_dot(std::string_view target_id, double damage, double duration_ms, double tick_ms);

  void plant_c4(std::string_view unit_id, Point at);
  std::optional<C4Detonation> detonate_c4(std::string_view unit_id);

  ClassSpecialUpdateResult update(double dt_ms, std::span<const EnemyRef> enemies);

  bool operator==(const ClassSpecialSystem&) const = default;
  static void describe(auto& table) {
    table.record("ClassSpecialSystem");
    table.required("cooldowns", &ClassSpecialSystem::cooldowns);
    table.required("placements", &ClassSpecialSystem::placements);
    table.required("dots", &ClassSpecialSystem::dots);
    table.required("movements", &ClassSpecialSystem::movements);
    table.required("c4State", &ClassSpecialSystem::c4_state);
    table.required("nextPlacementId", &ClassSpecialSystem::next_placement_id);
  }
};

}  // namespace game::systems
