// The roster of enemy fighters. It only grows: the dead stay in it, inactive. Ids need not be unique.
#pragma once

#include <span>

#include "game/src/json/schema.hpp"
#include "game/src/types/fighter.hpp"
#include "game/src/utils/ordered_map.hpp"

namespace game::systems {

// Where the fighters of each id stand in the roster. It is derived from the roster alone: a copy starts empty, and it
// catches up with the roster, or starts again, whenever the roster's length differs from what it has seen.
class FighterPlaces {
 public:
  FighterPlaces() = default;
  FighterPlaces(const FighterPlaces&) {}
  FighterPlaces& operator=(const FighterPlaces&) {
    forget();
    return *this;
  }
  ~FighterPlaces() = default;

  // The first active fighter with the id, or the end.
  std::size_t first_active(std::span<const Fighter> fighters, std::string_view id) const;

 private:
  struct Place {
    std::uint32_t first = 0;  // position of the first fighter with the id
    std::uint32_t count = 0;  // fighters with the id
  };

  void forget() const {
    places_.clear();
    seen_ = 0;
  }
  void catch_up(std::span<const Fighter> fighters) const;

  mutable OrderedMap<Place> places_;
  mutable std::size_t seen_ = 0;  // the roster's entries that are in `places_`
};

struct EnemySystem {
  std::vector<Fighter> fighters{};
  std::uint64_t next_enemy_id = 0;  // only carried for the server
  FighterPlaces places{};           // in memory only

  Fighter& add_fighter(FighterDef def, Point at);
  // The first living fighter with the id, or null.
  Fighter* find_active(std::string_view id);
  const Fighter* find_active(std::string_view id) const;
  // True when this call killed it. An invulnerable fighter is unharmed.
  bool damage_fighter(std::string_view id, double amount);
  // Never shortens a stagger, and never interrupts an attack sequence.
  void apply_fighter_stagger(std::string_view id, double ms);

  bool operator==(const EnemySystem& other) const {
    return fighters == other.fighters && next_enemy_id == other.next_enemy_id;
  }
  static void describe(auto& table) {
    table.record("EnemySystemState");
    table.required("fighters", &EnemySystem::fighters);
    table.required("nextEnemyId", &EnemySystem::next_enemy_id);
  }
};

}  // namespace game::systems
