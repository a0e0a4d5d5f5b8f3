// The roster of enemy fighters. It only grows: the dead stay in it, inactive. Ids need not be unique.
#pragma once

#include "game/src/json/schema.hpp"
#include "game/src/types/fighter.hpp"
#include "game/src/utils/list_places.hpp"

namespace game::systems {

struct EnemySystem {
  std::vector<Fighter> fighters{};
  std::uint64_t next_enemy_id = 0;  // only carried for the server
  utils::ListPlaces places{};       // of `fighters`, in memory only; refreshed by each `IndexesInUse`

  Fighter& add_fighter(FighterDef def, Point at);
  // The first living fighter with the id, or null.
  Fighter* find_active(std::string_view id);
  const Fighter* find_active(std::string_view id) const;
  // True when this call killed it. An invulnerable fighter is unharmed.
  bool damage_fighter(std::string_view id, double amount);
  // Never shortens a stagger, and never interrupts an attack sequence.
  void apply_fighter_stagger(std::string_view id, double ms);

  bool operator==(const EnemySystem&) const = default;
  static void describe(auto& table) {
    table.record("EnemySystemState");
    table.required("fighters", &EnemySystem::fighters);
    table.required("nextEnemyId", &EnemySystem::next_enemy_id);
  }
};

}  // namespace game::systems
