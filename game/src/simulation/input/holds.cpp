#include "game/src/simulation/input/holds.hpp"
#include "game/src/simulation/classes/agent/agent.hpp"
#include "game/src/simulation/classes/assassin/assassin.hpp"
#include "game/src/simulation/classes/dictator/dictator.hpp"
#include "game/src/simulation/classes/heiress/heiress.hpp"
#include "game/src/simulation/classes/maid/maid.hpp"
#include "game/src/simulation/classes/vampire/vampire.hpp"
#include "game/src/simulation/classes/witch/witch.hpp"
#include "game/src/simulation/combat/swings.hpp"
#include "game/src/simulation/queries.hpp"
#include "game/src/simulation/specials/charging.hpp"

namespace game::simulation {
namespace {

struct ChargeTiming {
  double wind_up_ms = 0.0;  // the swing runs this far before it stands still and starts to charge
  double full_ms = 0.0;
};

ChargeTiming charge_timing(std::optional<UnitClass> unit_class) {
  if (unit_class == UnitClass::Witch || unit_class == UnitClass::Heiress) return {70.0, 400.0};
  if (unit_class == UnitClass::Vampire) return {60.0, 400.0};
  return {90.0, 500.0};
}

void advance_charged_swing(Battle& battle, const InputSnapshot& input) {
  const std::string& id = input.player_id;
  GameSimulationState& state = battle.state;
  const ChargeTiming timing = charge_timing(class_of(battle, id));
  const double held_ms = state.witch_charge.value_or(id, 0.0);

  if (witch_locked_out(battle, id) || state.projections.is_staggered(id) || !input.charge_held) {
    release_charge_swing(battle, id, held_ms >= timing.full_ms ? Charge::Full : Charge::Partial);
    return;
  }
  if (const double wound_ms = state.melee.frozen_elapsed(id).value_or(0.0); wound_ms < timing.wind_up_ms) {
    state.melee.set_frozen_elapsed(id, std::fmin(wound_ms + kTickMs, timing.wind_up_ms));
    return;
  }
  const ChargeStep step = grow_charge(battle, id, timing.full_ms);
  if (step.flash) emit_witch_flash(battle, id, *step.flash, proj_pos(battle, id), 0.0);
  if (step.full) release_charge_swing(battle, id, Charge::Full);
}

void advance_held_special(Battle& battle, const InputSnapshot& input, Hold hold) {
  const std::string& id = input.player_id;
  if (battle.state.projections.is_staggered(id)) {
    dictator_whip_stop_spray(battle, id);
    end_hold(battle, id);
    return;
  }
  switch (hold) {
    case Hold::Tetsuzanko: return hold_tetsuzanko(battle, id, input);
    case Hold::Roundhouse: return advance_roundhouse_charge(battle, id, input);
    case Hold::CoilSnare: return advance_coil_snare_charge(battle, id, input);
    case Hold::BloodRite: return advance_blood_rite_spray(battle, id, input);
    default: return advance_vampire_hold(battle, id, input);
  }
}

}  // namespace

void advance_holds(Battle& battle, const InputSnapshot& input) {
  const std::string& id = input.player_id;
  hold_assassin_taunt(battle, id, input);
  cancel_agent_recharge_on_input(battle, id, input);
  hold_assassin_card_press(battle, id, input);
  advance_dictator_c_press(battle, id, input);
  advance_witch_a_press(battle, id, input);
  hold_assassin_wager_press(battle, id, input);
  if (const std::optional<Hold> hold = held_special(battle, id)) {
    advance_held_special(battle, input, *hold);
  } else if (is_holding(battle, id)) {
    advance_charged_swing(battle, input);
  }
  advance_heiress_super_charge(battle, id, input);
}

}  // namespace game::simulation
