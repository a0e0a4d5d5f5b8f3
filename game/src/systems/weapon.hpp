// Melee chains: where each unit's chain stands, which level may follow, and what variety is worth.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "game/src/json/schema.hpp"
#include "game/src/systems/weapon_tables.hpp"
#include "game/src/types/weapon.hpp"
#include "game/src/utils/ordered_map.hpp"

namespace game::systems {

struct ChainState {
  std::optional<ChainLevel> current_level;
  double last_swing_time = 0.0;  // simulation time, ms
  std::vector<ChainLevel> history;
  std::vector<ChainLevel> reverse_beat_targets;  // levels already stepped back down to
  bool link_open = false;                        // any level may follow

  bool operator==(const ChainState&) const = default;
  static void describe(auto& table) {
    table.record("ChainState");
    table.optional_slot("currentLevel", &ChainState::current_level);
    table.required("lastSwingTime", &ChainState::last_swing_time);
    table.required("history", &ChainState::history);
    table.required("reverseBeatTargets", &ChainState::reverse_beat_targets);
    table.defaulted("linkOpen", &ChainState::link_open, json::Omit::WhenEmpty);
  }
};

// How a chain may go on to a level. A reverse beat steps back down, once per level and chain.
enum class ChainStep : std::uint8_t { Refused, Forward, ReverseBeat };

struct WeaponSystem {
  OrderedMap<std::uint32_t> combo_counters;  // hits toward the weapon's `combo_hits`
  OrderedMap<double> charge_start_times;     // when a charging gun last fired
  OrderedMap<ChainState> chain_states;

  std::optional<ChainLevel> current_level(std::string_view id) const;
  bool is_in_chain(std::string_view id) const { return current_level(id).has_value(); }
  bool is_link_open(std::string_view id) const;
  std::span<const ChainLevel> get_chain_history(std::string_view id) const;

  ChainStep can_chain_to(std::string_view id, ChainLevel level) const;
  void advance_chain(std::string_view id, ChainLevel level, ChainStep step, double now);
  // Keeps a running chain from timing out.
  void touch_chain(std::string_view id, double now);
  void reset_chain(std::string_view id) { chain_states.erase(id); }
  // Ends the chain, and says so, when its last swing is more than `timeout_ms` ago.
  bool check_chain_timeout(std::string_view id, double now, double timeout_ms);

  // Counts a hit and gives its damage factor: 2 when it completes the weapon's count, else 1.
  double record_melee_hit(std::string_view id, const MeleeWeaponDef& weapon);
  void start_charge(std::string_view id, double now) { charge_start_times.insert(id, now); }

  bool operator==(const WeaponSystem&) const = default;
  static void describe(auto& table) {
    table.record("WeaponSystem");
    table.required("comboCounters", &WeaponSystem::combo_counters);
    table.required("chargeStartTimes", &WeaponSystem::charge_start_times);
    table.required("chainStates", &WeaponSystem::chain_states);
  }
};

// The damage factor of the next swing, from 0.6 for repetition to 1.2 for variety.
double get_chain_diversity_multiplier(std::span<const ChainLevel> history, ChainLevel next);

}  // namespace game::systems
