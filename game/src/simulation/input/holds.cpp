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

namespace game::simulation {
namespace {

constexpr std::uint8_t kFirstSpecialHold = 11;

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
  const double now_held = std::fmin(held_ms + kTickMs, timing.full_ms);
  state.witch_charge.insert(id, now_held);
  if (now_held >= 120.0 && std::floor(now_held / 90.0) != std::floor(held_ms / 90.0)) {
    emit_witch_flash(battle, id, now_held >= timing.full_ms ? "Charge Ready" : "Witch Charging", proj_pos(battle, id),
                     0.0);
  }
  if (now_held >= timing.full_ms) release_charge_swing(battle, id, Charge::Full);
}

void advance_held_special(Battle& battle, const InputSnapshot& input, std::uint8_t code) {
  const std::string& id = input.player_id;
  if (battle.state.projections.is_staggered(id)) {
    dictator_whip_stop_spray(battle, id);
    battle.state.witch_pending_button.erase(id);
    battle.state.witch_charge.erase(id);
    return;
  }
  switch (code) {
    case 13: return hold_tetsuzanko(battle, id, input);
    case 16: return advance_roundhouse_charge(battle, id, input);
    case 17: return advance_coil_snare_charge(battle, id, input);
    case 18: return advance_blood_rite_spray(battle, id, input);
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
  if (const std::optional<std::uint8_t> code = battle.state.witch_pending_button.get(id)) {
    if (*code < kFirstSpecialHold) {
      advance_charged_swing(battle, input);
    } else {
      advance_held_special(battle, input, *code);
    }
  }
  advance_heiress_super_charge(battle, id, input);
}

}  // namespace game::simulation
