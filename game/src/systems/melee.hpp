// Every live melee swing, whoever started it: its sweep, its lunge, whom it touches and how it recovers.
// What a touch then does to its target is the simulation's business.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/src/json/schema.hpp"
#include "game/src/types/melee.hpp"

namespace game::systems {

// The weapon type of a special move's swing.
inline constexpr const char* kSpecialWeaponType = "special";

struct SwingStart {
  std::string source_id;
  bool source_is_player = true;
  MeleeStats stats;
  std::optional<ChainLevel> chain_level;
  double x = 0.0;
  double y = 0.0;
  double angle = 0.0;
  std::optional<std::string> weapon_type;
  int swing_direction = 1;  // 1 or -1
};

// Its id points into the list that it was taken from, for the length of one update.
struct MeleeTarget {
  std::string_view id;
  double x = 0.0;
  double y = 0.0;
  double radius = 0.0;
};

struct MeleeHitResult {
  std::string source_id;
  std::string target_id;
  std::uint64_t attack_id = 0;
  double damage = 0.0;
  double hit_angle = 0.0;  // from the swing's origin to the target
};

// This tick's share of a swinger's lunge.
struct MeleeLunge {
  std::string source_id;
  double dx = 0.0;
  double dy = 0.0;
};

struct MeleeUpdateResult {
  std::vector<MeleeHitResult> hits;
  std::vector<MeleeLunge> lunges;
};

// The sector that a swing covers at this moment.
struct Sweep {
  double reach = 0.0;
  double centre = 0.0;
  double half_width = 0.0;
};

// The plain sweep of a swing of this range, grown as far as the swing has run.
Sweep growing_sweep(const MeleeAttack& swing, double range);
bool sweep_touches(const MeleeAttack& swing, const Sweep& sweep, double x, double y, double radius);
// How far along the aim a thrust's tip stands at this moment.
double tip_reach(const MeleeAttack& swing);

// How long after a swing's midpoint its window for a perfect link opens.
inline double link_delay_ms(std::optional<ChainLevel> level) { return level == ChainLevel::A ? 30.0 : 0.0; }

// Operations that find no matching swing change nothing. Pointers and references die with the next change of `attacks`.
struct MeleeSystem {
  std::vector<MeleeAttack> attacks;              // in start order
  std::vector<WhiffExtension> whiff_extensions;  // at most one per source
  std::uint64_t next_id = 0;

  MeleeAttack& start_swing(SwingStart start);
  // Ages every swing, the newest first.
  MeleeUpdateResult update(std::span<const MeleeTarget> targets, double dt);

  const MeleeAttack* first_active(std::string_view id) const;
  MeleeAttack* first_active(std::string_view id);
  const MeleeAttack* first_recovering(std::string_view id) const;
  MeleeAttack* first_recovering(std::string_view id);
  MeleeAttack* first_frozen(std::string_view id);
  MeleeAttack* first_running(std::string_view id);  // active and not frozen
  MeleeAttack* last_active(std::string_view id);
  MeleeAttack* find_active_attack(std::uint64_t attack_id);

  bool is_swinging(std::string_view id) const { return first_active(id) != nullptr; }
  bool is_in_recovery(std::string_view id) const { return first_recovering(id) != nullptr; }
  // True once the active swing is past its half.
  bool can_chain_cancel(std::string_view id) const;

  // Holds the active swing at this point and forgets whom it hit.
  bool freeze_swing(std::string_view id, double elapsed);
  std::optional<double> frozen_elapsed(std::string_view id) const;
  void set_frozen_elapsed(std::string_view id, double elapsed);
  void fast_forward_swing(std::string_view id, double fraction);
  void tune_charged_release(std::string_view id, double hit_after_progress, double time_scale);
  void exclude_targets(std::string_view id, std::span<const std::string> target_ids);

  // Drops the recovering swings and the whiff extension.
  void cancel_recovery(std::string_view id);
  void remove_whiff_extensions(std::string_view id);
  // Ends the active swings with neither recovery nor whiff extension; the next update drops them.
  void cancel_active_swings(std::string_view id);

  void mark_last_attack_unblockable(std::string_view id);
  void mark_last_attack_super_strike(std::string_view id);

  bool operator==(const MeleeSystem&) const = default;
  static void describe(auto& table) {
    table.record("MeleeSystem");
    table.required("attacks", &MeleeSystem::attacks);
    table.required("whiffExtensions", &MeleeSystem::whiff_extensions);
    table.required("nextId", &MeleeSystem::next_id);
  }
};

}  // namespace game::systems
