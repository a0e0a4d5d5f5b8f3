#include "game/src/simulation/specials/charging.hpp"

#include <cmath>
#include <utility>

namespace game::simulation {
namespace {

constexpr double kPulseMs = 90.0;
constexpr double kFirstPulseMs = 120.0;  // so that a tap shows nothing

}  // namespace

bool is_holding(const Battle& battle, std::string_view unit_id) {
  return battle.state.witch_pending_button.contains(unit_id);
}

std::optional<Hold> held_special(const Battle& battle, std::string_view unit_id) {
  const Hold hold{battle.state.witch_pending_button.value_or(unit_id, 0)};
  return hold >= Hold::CrescentRend ? std::optional(hold) : std::nullopt;
}

void begin_hold(Battle& battle, std::string_view unit_id, Hold hold) {
  if (is_holding(battle, unit_id)) return;
  battle.state.witch_pending_button.insert(unit_id, std::to_underlying(hold));
  battle.state.witch_charge.insert(unit_id, 0.0);
}

double end_hold(Battle& battle, std::string_view unit_id) {
  battle.state.witch_pending_button.erase(unit_id);
  return battle.state.witch_charge.take(unit_id).value_or(0.0);
}

bool crosses_charge_pulse(double before_ms, double after_ms) {
  return std::floor(after_ms / kPulseMs) != std::floor(before_ms / kPulseMs);
}

ChargeStep grow_charge(Battle& battle, std::string_view unit_id, double full_ms) {
  double& held_ms = battle.state.witch_charge[unit_id];
  const double before_ms = std::exchange(held_ms, std::fmin(held_ms + kTickMs, full_ms));
  ChargeStep step{.full = held_ms >= full_ms};
  if (held_ms >= kFirstPulseMs && crosses_charge_pulse(before_ms, held_ms)) {
    step.flash = step.full ? kChargeReadyText : kChargingText;
  }
  return step;
}

PressStep advance_press(const Battle& battle, OrderedMap<double>& presses, std::string_view unit_id,
                        const InputSnapshot& input, double full_ms) {
  double* held_ms = unbroken_press(battle, presses, unit_id);
  if (!held_ms) return PressStep::Waiting;
  if (!special_held(input)) {
    presses.erase(unit_id);
    return PressStep::Released;
  }
  *held_ms += kTickMs;
  return *held_ms >= full_ms ? PressStep::Full : PressStep::Waiting;
}

}  // namespace game::simulation
