// Buttons that are held. A unit has at most one hold, kept as a code and a time; a few specials keep a press of their
// own beside it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "game/src/simulation/battle.hpp"
#include "game/src/types/net_input.hpp"

namespace game::simulation {

// As they travel in a snapshot. Lower codes are charged swings.
enum class Hold : std::uint8_t {
  CrescentRend = 11,
  VampireMeter,
  Tetsuzanko,
  RushSwing,
  PeachMixup,
  Roundhouse,
  CoilSnare,
  BloodRite,
};

// Every class shows these.
inline constexpr std::string_view kChargingText = "Witch Charging";
inline constexpr std::string_view kChargeReadyText = "Charge Ready";

// A special or a charged swing.
bool is_holding(const Battle& battle, std::string_view unit_id);
// None for a charged swing.
std::optional<Hold> held_special(const Battle& battle, std::string_view unit_id);
// Nothing while the unit holds something already.
void begin_hold(Battle& battle, std::string_view unit_id, Hold hold);
// Gives the time it was held.
double end_hold(Battle& battle, std::string_view unit_id);

// Whether a charge that grew like this is due a flash.
bool crosses_charge_pulse(double before_ms, double after_ms);

struct ChargeStep {
  bool full = false;
  std::optional<std::string_view> flash{};  // for the caller to show in its class's style
};
// Adds a tick to the unit's hold.
ChargeStep grow_charge(Battle& battle, std::string_view unit_id, double full_ms);

// Specials that keep a press of their own need both of its buttons to stay down.
inline bool special_held(const InputSnapshot& input) { return input.charge_held && input.space_held; }

// The unit's press, unless it has none or a hit has just knocked it out of its hand.
template <class Press>
Press* unbroken_press(const Battle& battle, OrderedMap<Press>& presses, std::string_view unit_id) {
  const ProjectionSystem& bodies = battle.state.projections;
  if (presses.contains(unit_id) && bodies.is_staggered(unit_id) && !bodies.is_recovering(unit_id)) {
    presses.erase(unit_id);
  }
  return presses.find(unit_id);
}

enum class PressStep : std::uint8_t { Waiting, Released, Full };
// Adds a tick to such a press. A released press is removed; a full one is left for its move to read.
PressStep advance_press(const Battle& battle, OrderedMap<double>& presses, std::string_view unit_id,
                        const InputSnapshot& input, double full_ms);

}  // namespace game::simulation
