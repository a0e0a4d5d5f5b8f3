#include "game/src/simulation/input/trigger.hpp"
#include "game/src/simulation/classes/assassin/assassin.hpp"
#include "game/src/simulation/classes/fighter/fighter.hpp"
#include "game/src/simulation/classes/star/star.hpp"
#include "game/src/simulation/combat/gunfire.hpp"
#include "game/src/simulation/combat/loadout.hpp"
#include "game/src/simulation/combat/swings.hpp"
#include "game/src/simulation/combat/verbs.hpp"
#include "game/src/simulation/queries.hpp"

namespace game::simulation {
namespace {

constexpr double kIdleReloadMs = 600.0;
constexpr std::uint64_t kLowMagazineShare = 4;  // a quarter or less reloads by itself

// The assassin's timer runs on its own, like a bolt; anyone else's only while the trigger is held.
double advance_fire_timer(Battle& battle, const std::string& id) {
  OrderedMap<double>& timers = battle.state.unit_fire_timers;
  if (is_class(battle, id, UnitClass::Assassin)) return timers.value_or(id, 0.0);
  return timers[id] -= kTickMs;
}

// Her rifle wants a fresh press for every pull, unless it is automatic.
bool assassin_must_wait(const Battle& battle, const std::string& id) {
  const std::optional<AssassinPoker> table = get_assassin_poker(battle, id);
  if (!table) return false;
  return (battle.state.prev_shift_held.value_or(id, false) && !table->profile().full_auto) || table->rooted_ms > 0.0;
}

std::uint32_t rounds_per_pull(const Battle& battle, const std::string& id) {
  const std::optional<AssassinPoker> table = get_assassin_poker(battle, id);
  return table ? table->profile().rounds_per_pull : 1;
}

void shoot(Battle& battle, const std::string& id, const RangedWeaponDef& weapon, Point aim) {
  if (get_unit_ammo(battle, id) == 0U) {
    try_start_reload(battle, id, weapon.reload_ms);
    return;
  }
  const bool paid = is_class(battle, id, UnitClass::Assassin) ? assassin_pay_for_pull(battle, id)
                                                              : pay_weapon_cost(battle, id, weapon.ether_cost);
  if (!paid) return;
  fire_weapon(battle, id, weapon, proj_pos(battle, id), aim);
  spend_rounds(battle, id, rounds_per_pull(battle, id), weapon.reload_ms);
  battle.state.unit_fire_timers.insert(id, weapon.fire_rate);
}

void hold_trigger(Battle& battle, const InputSnapshot& input, const std::optional<RangedWeaponDef>& weapon) {
  const std::string& id = input.player_id;
  GameSimulationState& state = battle.state;
  state.unit_trigger_idle_ms.erase(id);
  if (!deployed_body(battle, id) || !skill_tree::socket_usable(get_unit_skill_build(battle, id), SocketId::Ranged))
    return;

  const double fire_timer = advance_fire_timer(battle, id);
  if (state.parry.is_blocking(id)) return;
  if (input.space_held && state.weapons.is_in_chain(id)) {
    execute_combo_ender(battle, id, proj_pos(battle, id), input.aim());
    return;
  }
  if (fire_timer > 0.0 || assassin_must_wait(battle, id) || !weapon || state.unit_reload_remaining.contains(id)) return;
  shoot(battle, id, *weapon, input.aim());
}

void rest_trigger(Battle& battle, const std::string& id, const RangedWeaponDef& weapon) {
  GameSimulationState& state = battle.state;
  if (is_class(battle, id, UnitClass::Assassin) || state.unit_reload_remaining.contains(id)) return;
  const std::optional<std::uint32_t> magazine = get_unit_magazine_size(battle, id);
  if (!magazine) return;

  if (state.unit_ammo.value_or(id, *magazine) * kLowMagazineShare > *magazine) {
    state.unit_trigger_idle_ms.erase(id);
    return;
  }
  double& idle_ms = state.unit_trigger_idle_ms[id];
  idle_ms += kTickMs;
  if (idle_ms >= kIdleReloadMs) {
    state.unit_trigger_idle_ms.erase(id);
    try_start_reload(battle, id, weapon.reload_ms);
  }
}

}  // namespace

void apply_trigger(Battle& battle, const InputSnapshot& input) {
  const std::string& id = input.player_id;
  if (is_class(battle, id, UnitClass::Fighter)) {
    handle_fighter_stance_key(battle, id, input);
    return;
  }

  const std::optional<RangedWeaponDef> weapon = effective_secondary(battle, id);
  if (weapon && weapon->type == RangedWeaponType::Railgun) {
    if (input.shift_held) handle_star_railgun(battle, id, input);
  } else if (carries_gun(battle, id, RangedWeaponType::Sniper)) {
    handle_sniper_scope(battle, id, input);
  } else if (input.shift_held) {
    hold_trigger(battle, input, weapon);
  } else if (weapon) {
    rest_trigger(battle, id, *weapon);
  }
  if (is_class(battle, id, UnitClass::Assassin)) battle.state.prev_shift_held.insert(id, input.shift_held);
}

}  // namespace game::simulation
