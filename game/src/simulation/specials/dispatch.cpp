#include "game/src/simulation/specials/dispatch.hpp"

#include <algorithm>
#include <cmath>

#include "game/src/simulation/classes/agent/agent.hpp"
#include "game/src/simulation/classes/assassin/assassin.hpp"
#include "game/src/simulation/classes/dictator/dictator.hpp"
#include "game/src/simulation/classes/fighter/fighter.hpp"
#include "game/src/simulation/classes/heiress/heiress.hpp"
#include "game/src/simulation/classes/maid/maid.hpp"
#include "game/src/simulation/classes/star/star.hpp"
#include "game/src/simulation/classes/vampire/vampire.hpp"
#include "game/src/simulation/classes/witch/witch.hpp"
#include "game/src/simulation/combat/verbs.hpp"
#include "game/src/simulation/specials/casting.hpp"
#include "game/src/simulation/specials/charging.hpp"
#include "game/src/simulation/specials/class_moves.hpp"
#include "game/src/simulation/specials/kinds.hpp"

namespace game::simulation {
namespace {

constexpr std::uint32_t kTetsuzankosPerJuggle = 2;
constexpr double kRoundhouseFullLunge = 130.0;
constexpr double kShortestCastMs = 220.0;
constexpr double kHomingRange = 240.0;
constexpr double kHomingHalfCone = 0.7;

struct Press {
  std::string_view unit_id;
  UnitClass unit_class = UnitClass::Operator;
  SpecialSlot slot = SpecialSlot::A;
  Point origin;
  Point aim;
  SpecialPress phase = SpecialPress::Fresh;
  double held_ms = 0.0;

  bool is(UnitClass of_class, SpecialSlot in_slot) const { return unit_class == of_class && slot == in_slot; }
};

// These classes decide for themselves what a staggered unit may still do.
bool route_before_stagger(Battle& battle, const Press& press) {
  const auto run = [&](auto executor) {
    executor(battle, press.unit_id, press.slot, press.origin, press.aim);
    return true;
  };
  switch (press.unit_class) {
    case UnitClass::Dictator: return dictator_in_whip_form(battle, press.unit_id) && run(execute_dictator_whip_special);
    case UnitClass::Vampire: return run(execute_vampire_special);
    case UnitClass::Heiress: return run(execute_heiress_special);
    case UnitClass::Star: return run(execute_star_special);
    default: return false;
  }
}

bool route_after_stagger(Battle& battle, const Press& press) {
  const auto run = [&](auto executor) {
    executor(battle, press.unit_id, press.slot, press.origin, press.aim);
    return true;
  };
  switch (press.unit_class) {
    case UnitClass::Assassin: return run(execute_assassin_special);
    case UnitClass::Witch: return run(execute_witch_special);
    case UnitClass::Agent: return run(execute_agent_special);
    default: return false;
  }
}

bool begins_hold(Battle& battle, const Press& press) {
  if (press.phase == SpecialPress::Resolved) return false;
  if (press.is(UnitClass::Operator, SpecialSlot::B) &&
      unit_has_build_modifier(battle, press.unit_id, Modifier::LaunchDynamics)) {
    begin_hold(battle, press.unit_id, Hold::Tetsuzanko);
    return true;
  }
  if (press.is(UnitClass::Dictator, SpecialSlot::A)) {
    begin_roundhouse_charge(battle, press.unit_id);
    return true;
  }
  return false;
}

// While her victim hangs in the air, the maid's B and the kata fighter's A ignore stagger and cooldown.
enum class JuggleCancel : std::uint8_t { None, Allowed, UsedUp };

JuggleCancel juggle_cancel(const Battle& battle, const Press& press) {
  const bool tetsuzanko = press.is(UnitClass::Operator, SpecialSlot::B);
  const bool fukiage = press.is(UnitClass::Fighter, SpecialSlot::A) && !is_iron_charger(battle, press.unit_id);
  if (!tetsuzanko && !fukiage) return JuggleCancel::None;

  JuggleCancel cancel = JuggleCancel::None;
  for (const auto& [victim_id, juggle] : battle.state.juggles) {
    if (juggle.juggler_id != press.unit_id) continue;
    if (fukiage || juggle.tetsu_count < kTetsuzankosPerJuggle) return JuggleCancel::Allowed;
    cancel = JuggleCancel::UsedUp;
  }
  return cancel;
}

void count_tetsuzanko(Battle& battle, std::string_view unit_id) {
  for (auto&& [victim_id, juggle] : battle.state.juggles) {
    if (juggle.juggler_id == unit_id) juggle.tetsu_count = saturating_add(juggle.tetsu_count, 1);
  }
}

const SpecialMoveDef& table_move(const Battle& battle, const Press& press) {
  if (press.unit_class == UnitClass::Operator && battle.state.maid_form.contains(press.unit_id)) {
    return operator_form_special(press.slot);
  }
  if (is_iron_charger(battle, press.unit_id)) return fighter_gou_special(press.slot);
  return get_special_def(press.unit_class, press.slot);
}

SpecialMoveDef edited_move(const Battle& battle, const Press& press) {
  SpecialMoveDef def = with_special_skills(battle, press.unit_id, table_move(battle, press));
  skill_tree::apply_build_def_mods(def, get_unit_skill_build(battle, press.unit_id), skill_tree::socket_of(press.slot));
  if (press.is(UnitClass::Dictator, SpecialSlot::A) && def.melee_stats) {
    def.melee_stats->lunge_distance = bounded(press.held_ms / kRoundhouseChargeMs, 0.0, 1.0) * kRoundhouseFullLunge;
  }
  return def;
}

void commit(Battle& battle, const Press& press) {
  drop_guard(battle, press.unit_id);
  const bool keeps_chain =
      press.slot == SpecialSlot::A && unit_has_build_modifier(battle, press.unit_id, Modifier::Slipstream);
  if (!keeps_chain) end_chain(battle, press.unit_id);
  battle.state.melee.remove_whiff_extensions(press.unit_id);
  battle.state.class_specials.start_cooldown(press.unit_id, press.slot, press.unit_class);
  if (press.is(UnitClass::Operator, SpecialSlot::B)) count_tetsuzanko(battle, press.unit_id);
  try_spend_bloodlust_echo(battle, press.unit_id, json::name_of(press.slot), press.aim);
}

bool homes(const Battle& battle, const SpecialCast& cast) {
  if (cast.def.id != "operator_B") return false;
  const auto mods = skill_tree::def_override(get_unit_skill_build(battle, cast.unit_id), SocketId::SpecialB);
  return mods && mods->homing;
}

// How long the caster's body shows the move.
double cast_duration_ms(const SpecialMoveDef& def) {
  if (!def.melee_stats) return std::fmax(def.recovery_ms, kShortestCastMs);
  const double swing_ms = def.melee_stats->swing_duration;
  if (def.id == "operator_B") return swing_ms + kTetsuzankoPoseMs;
  if (def.id == "dictator_B") return swing_ms + kDominationWindupMs + def.recovery_ms;
  return swing_ms + def.recovery_ms;
}

void announce(Battle& battle, const Press& press, const SpecialCast& cast) {
  emit_move_flash(battle, cast.unit_id, {press.unit_class, cast.def.special_type},
                  {cast.def.name, json::name_of(press.slot), cast.origin, cast.angle(), cast_duration_ms(cast.def)});
}

void execute_kind(Battle& battle, const SpecialCast& cast) {
  switch (cast.def.special_type) {
    case SpecialType::Melee: return execute_special_melee(battle, cast);
    case SpecialType::Projectile: return execute_special_projectile(battle, cast);
    case SpecialType::Placement: return execute_special_placement(battle, cast);
    case SpecialType::Movement: return execute_special_movement(battle, cast);
    case SpecialType::Grab: return execute_special_grab(battle, cast);
  }
}

void cast_generic(Battle& battle, const Press& press, JuggleCancel cancel) {
  SpecialCast cast{std::string(press.unit_id), edited_move(battle, press), press.origin, press.aim};
  const bool paid = cancel == JuggleCancel::Allowed
                        ? battle.state.projections.spend_ether(press.unit_id, cast.def.ether_cost)
                        : gate_and_pay(battle, press.unit_id, press.slot, cast.def.ether_cost);
  if (!paid) return;

  commit(battle, press);
  if (homes(battle, cast)) cast.aim = homing_aim(battle, cast.unit_id, cast.origin, cast.aim);
  announce(battle, press, cast);
  if (press.unit_class == UnitClass::Operator) queue_clone_echo(battle, press.unit_id, press.slot, cast.angle());
  execute_kind(battle, cast);
}

}  // namespace

void begin_special_press(Battle& battle, std::string_view unit_id, SpecialSlot slot, Point aim) {
  if (slot == SpecialSlot::A && is_class(battle, unit_id, UnitClass::Witch)) {
    battle.state.witch_a_pending.insert(unit_id, 0.0);
  } else {
    execute_class_special_inner(battle, unit_id, slot, aim);
  }
}

void execute_class_special_inner(Battle& battle, std::string_view unit_id, SpecialSlot slot, Point aim,
                                 SpecialPress phase, double held_ms) {
  const ProjectionState* body = deployed_body(battle, unit_id);
  const std::optional<UnitClass> unit_class = class_of(battle, unit_id);
  if (!body || !unit_class) return;
  const Press press{unit_id, *unit_class, slot, position_of(*body), aim, phase, held_ms};

  if (try_spend_bloodlust_repress(battle, unit_id, json::name_of(slot), aim)) return;
  if (!skill_tree::socket_usable(get_unit_skill_build(battle, unit_id), skill_tree::socket_of(slot))) return;
  if (route_before_stagger(battle, press)) return;

  const JuggleCancel cancel = juggle_cancel(battle, press);
  if (cancel == JuggleCancel::UsedUp) return;
  if (battle.state.projections.is_staggered(unit_id)) {
    if (cancel == JuggleCancel::None) return;
    battle.state.projections.clear_stagger(unit_id);
  }

  if (route_after_stagger(battle, press) || begins_hold(battle, press)) return;
  cast_generic(battle, press, cancel);
}

Point homing_aim(const Battle& battle, std::string_view unit_id, Point origin, Point aim) {
  const double aimed = angle_to(origin, aim);
  std::vector<Target> targets = collect_targets(battle, unit_id, Teammates::Spared);
  std::erase_if(targets, [&](const Target& target) {
    const double turn = euclidean_remainder(angle_to(origin, target.at) - aimed, kTau);
    return !((turn > kPi ? kTau - turn : turn) <= kHomingHalfCone);
  });
  const std::optional<Target> nearest = nearest_target(targets, origin, kHomingRange);
  return nearest ? nearest->at : aim;
}

}  // namespace game::simulation
