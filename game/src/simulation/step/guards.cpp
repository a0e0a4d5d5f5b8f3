#include "game/src/simulation/combat/verbs.hpp"
#include "game/src/simulation/queries.hpp"
#include "game/src/simulation/step/phases.hpp"

namespace game::simulation {
namespace {

constexpr double kChainTimeoutMs = 600.0;
constexpr double kLongChainTimeoutMs = 900.0;
constexpr double kBlockEtherPerTick = 0.24;

void for_each_controlled_unit(Battle& battle, void (*step)(Battle&, const std::string&)) {
  if (is_pvp(battle)) {
    for (const std::string& id : battle.state.pvp_player_ids) {
      if (deployed_body(battle, id)) step(battle, id);
    }
  } else if (const std::optional<std::string>& active = battle.state.projections.active_id) {
    step(battle, *active);
  }
}

void time_out_chain(Battle& battle, const std::string& id) {
  const bool patient =
      unit_has_upgrade(battle, id, UpgradeId::ChainMastery) || is_class(battle, id, UnitClass::Vampire);
  if (battle.state.weapons.check_chain_timeout(id, battle.now(), patient ? kLongChainTimeoutMs : kChainTimeoutMs)) {
    battle.state.chain_damage_accum.erase(id);
  }
}

// These states are held with space too.
bool class_state_forbids_block(const Battle& battle, const std::string& id) {
  const GameSimulationState& state = battle.state;
  return state.agent_recharge.contains(id) || state.assassin_card_pending.contains(id) ||
         (is_class(battle, id, UnitClass::Assassin) && state.weapons.is_link_open(id)) ||
         state.dictator_whip_spray.contains(id);
}

bool can_raise_block(const Battle& battle, const std::string& id) {
  const ParrySystem& parry = battle.state.parry;
  const ProjectionState* body = find_body(battle, id);
  return !parry.is_parrying(id) && !parry.is_blocking(id) && !parry.is_in_blockstun(id) && body && body->ether > 0.0 &&
         !battle.state.projections.is_staggered(id);
}

void update_block(Battle& battle, const std::string& id) {
  GameSimulationState& state = battle.state;
  if (class_state_forbids_block(battle, id)) {
    state.parry.stop_blocking(id);
    return;
  }
  if (state.player_space_held.value_or(id, false) && can_raise_block(battle, id)) {
    state.parry.start_blocking(id);
    end_chain(battle, id);
    state.melee.remove_whiff_extensions(id);
  }
  if (!state.parry.is_blocking(id)) return;

  ProjectionState* body = find_body(battle, id);
  if (body && body->ether > kBlockEtherPerTick) {
    body->ether -= kBlockEtherPerTick;
    return;
  }
  if (body) body->ether = 0.0;
  state.parry.stop_blocking(id);
}

}  // namespace

void update_chains_and_guards(Battle& battle) {
  for_each_controlled_unit(battle, time_out_chain);
  battle.state.parry.advance_timers(kTickMs);
  for_each_controlled_unit(battle, update_block);
}

}  // namespace game::simulation
