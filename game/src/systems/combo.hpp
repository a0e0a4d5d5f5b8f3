// The running combo on each target: hitstun decays as it goes on, and a long one ends in a chance to tech away.
// It has no JSON form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/src/utils/function_ref.hpp"
#include "game/src/utils/ordered_map.hpp"

namespace game::systems {

struct ComboState {
  std::string attacker;
  std::uint64_t last_attack_id = 0;
  double scale = 0.0;          // of the last hit's stun, 0.1 to 1
  double stun_until = 0.0;     // simulation time, ms
  std::uint32_t distinct = 0;  // attacks landed; several hits of one count once
  std::uint32_t hits = 0;

  bool operator==(const ComboState&) const = default;
};

struct TechWindow {
  std::uint32_t distinct = 0;  // of the combo that just ended
  double until = 0.0;          // simulation time, ms

  bool operator==(const TechWindow&) const = default;
};

struct ComboSystem {
  OrderedMap<ComboState> combos;  // by target
  OrderedMap<TechWindow> tech_windows;

  // Counts the hit and gives its hitstun after decay.
  double on_hit(std::string_view target_id, std::string_view attacker_id, std::uint64_t attack_id, double hitstun_ms,
                double now);
  // Closes the combos of targets that have come free, and opens and expires their tech windows.
  void settle(FunctionRef<bool(std::string_view target_id)> is_stunned, double now);

  bool operator==(const ComboSystem&) const = default;
};

}  // namespace game::systems
