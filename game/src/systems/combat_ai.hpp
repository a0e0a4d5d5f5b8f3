// What enemy fighters decide to do each tick. It returns intents; the combat step carries them out.
#pragma once

#include <span>
#include <utility>

#include "game/src/json/schema.hpp"
#include "game/src/types/arena.hpp"
#include "game/src/types/campaign_ids.hpp"
#include "game/src/types/fighter.hpp"
#include "game/src/utils/list_places.hpp"
#include "game/src/utils/ordered_map.hpp"
#include "game/src/utils/random.hpp"

namespace game::systems {

// In a pack one fighter presses the target while the others circle it the other way round.
enum class PackRole : std::uint8_t { Pressure, Flank };
constexpr auto enum_names(PackRole) { return json::names("pressure", "flank"); }

// A player's round that fighters may dodge.
struct BulletInfo {
  double x = 0.0;
  double y = 0.0;
  double vx = 0.0;
  double vy = 0.0;
};

// Its id points into the unit list: it lives no longer than the call it is given to.
struct PlayerTargetInfo {
  std::string_view unit_id{};
  std::optional<TeamId> team{};
  double x = 0.0;
  double y = 0.0;
  double hp = 0.0;
  bool is_active_unit = false;  // never in a campaign
};

// All that the fighters can see.
struct CombatAIView {
  std::span<const BulletInfo> bullets{};
  std::span<const PlayerTargetInfo> targets{};
  Point fallback{};  // where fighters without a team head when there is no target
  std::span<const Obstacle> obstacles{};
  const OrderedMap<std::string>* garrison_team = nullptr;  // by fighter id; guards spare their own team
};

// Its id points into the fighter that it moves: it lives no longer than the fighter list is left as it is.
struct AIMovement {
  std::string_view fighter_id{};
  double dir_x = 0.0;  // a unit vector
  double dir_y = 0.0;
  double speed_factor = 1.0;  // of the fighter's current speed
};

struct AIMeleeIntent {
  std::optional<MeleeStats> melee_stats{};  // none: the fighter's own swing
  std::string fighter_id{};
  double angle = 0.0;
};

struct AIFireIntent {
  std::string fighter_id{};
  std::string pattern_id{};
  double target_x = 0.0;
  double target_y = 0.0;
};

enum class TelegraphKind : std::uint8_t { Plain, Area };

struct AITelegraph {
  std::optional<double> radius{};
  std::string fighter_id{};
  double duration_ms = 0.0;
  TelegraphKind kind = TelegraphKind::Plain;
};

struct CombatAIResult {
  std::vector<AIMovement> movements{};
  std::vector<AIMeleeIntent> melee_intents{};
  std::vector<AIFireIntent> fire_intents{};
  std::vector<AITelegraph> telegraphs{};
};

struct CombatAISystem {
  std::vector<std::pair<std::string, PackRole>> pack_roles{};  // by fighter id; the dead keep their entries
  double pack_swap_timer = 0.0;                                // ms until the pressure role moves on
  utils::ListPlaces role_places{};  // of `pack_roles`, in memory only; refreshed by each `IndexesInUse` and by a merge

  // `fighters` are those that may act, in roster order, which is also the order of the random draws.
  CombatAIResult update(std::span<Fighter* const> fighters, const CombatAIView& view, double dt_ms, SeededRng& rng);
  std::optional<PackRole> role_of(std::string_view fighter_id) const;
  // The position of the id's first entry in `pack_roles`, or its size.
  std::size_t place_of(std::string_view fighter_id) const;
  // For a list that came from outside: an id given twice keeps its first place and takes its last role.
  void merge_repeated_roles();

  bool operator==(const CombatAISystem&) const = default;
  static void describe(auto& table) {
    table.record("CombatAISystemState");
    table.required("packRoles", &CombatAISystem::pack_roles);
    table.required("packSwapTimer", &CombatAISystem::pack_swap_timer);
  }
};

}  // namespace game::systems
