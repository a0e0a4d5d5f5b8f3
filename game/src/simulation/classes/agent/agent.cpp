#include "game/src/simulation/classes/agent/agent.hpp"

#include <cmath>
#include <string>

#include "game/src/simulation/specials/casting.hpp"
#include "game/src/simulation/specials/class_moves.hpp"
#include "game/src/simulation/specials/knife.hpp"
#include "game/src/systems/special_moves.hpp"

namespace game::simulation {
namespace {

constexpr double kBuffMs = 5000.0;

constexpr double kBackstepDistance = 120.0;
constexpr double kBackstepInvulnMs = 150.0;
constexpr double kPhantomStepInvulnMs = 260.0;
constexpr double kLungeWindowMs = 500.0;
constexpr double kLungeDistance = 140.0;

// Per tick.
struct SiphonRates {
  double ether = 0.0;
  double hp = 0.0;
};
constexpr SiphonRates kSiphon{.ether = 0.8, .hp = 0.288};
constexpr SiphonRates kDeepSiphon{.ether = 1.12, .hp = 0.48};
constexpr double kSiphonMs = 2000.0;
constexpr double kSiphonPulseMs = 100.0;
constexpr double kLossTolerance = 0.000001;

enum class Pose : std::uint8_t { Start, Refresh };

const SpecialMoveDef& move_of(SpecialSlot slot) { return get_special_def(UnitClass::Agent, slot); }
bool is_buffed(const Battle& battle, std::string_view id) { return battle.state.super_buffs.contains(id); }

void announce(Battle& battle, std::string_view id, SpecialSlot slot, const SpecialMoveDef& def, Point at, double angle,
              Pose pose = Pose::Start) {
  emit_move_flash(battle, id, {UnitClass::Agent, def.special_type},
                  {def.name, json::name_of(slot), at, angle, move_length_ms(def), pose == Pose::Refresh});
}

// Her super lifts the cooldown check, not the price.
bool try_cast(Battle& battle, std::string_view id, SpecialSlot slot, double ether_cost) {
  const bool paid = is_buffed(battle, id) ? battle.state.projections.spend_ether(id, ether_cost)
                                          : gate_and_pay(battle, id, slot, ether_cost);
  if (!paid) return false;
  commit_to_special(battle, id);
  battle.state.class_specials.start_cooldown(id, slot, UnitClass::Agent);
  return true;
}

void recover_unless_buffed(Battle& battle, std::string_view id, double ms) {
  if (!is_buffed(battle, id)) battle.state.projections.apply_recovery(id, ms);
}

void kunai_cast(Battle& battle, std::string_view id, Point origin, double angle) {
  const SpecialMoveDef def = with_special_skills(battle, id, move_of(SpecialSlot::A));
  if (!try_cast(battle, id, SpecialSlot::A, def.ether_cost)) return;
  throw_knife(battle, battle.state.agent_knife, id, def, origin, angle);
  announce(battle, id, SpecialSlot::A, def, origin, angle);
}

void recall(Battle& battle, std::string_view id) {
  const Point at = teleport_to_knife(battle, battle.state.agent_knife, id);
  commit_to_special(battle, id);
  announce(battle, id, SpecialSlot::A, move_of(SpecialSlot::A), at, 0.0);
  if (!strike_at_knife(battle, id, at)) recover_unless_buffed(battle, id, kKnifeMissRecoveryMs);
}

void backstep(Battle& battle, std::string_view id, Point origin, double away) {
  const SpecialMoveDef& def = move_of(SpecialSlot::B);
  if (!try_cast(battle, id, SpecialSlot::B, def.ether_cost)) return;
  knock_back_entity(battle, id, away, kBackstepDistance);
  const bool phantom = unit_has_skill(battle, id, "agent_phantom_step");
  battle.state.projections.apply_invuln(id, phantom ? kPhantomStepInvulnMs : kBackstepInvulnMs);
  battle.state.agent_lunge_window.insert(id, kLungeWindowMs);
  announce(battle, id, SpecialSlot::B, def, origin, away);
}

void lunge(Battle& battle, std::string_view id, double angle) {
  const SpecialMoveDef def = with_special_skills(battle, id, move_of(SpecialSlot::B));
  knock_back_entity(battle, id, angle, kLungeDistance);
  commit_to_special(battle, id);
  if (def.melee_stats) start_move_swing(battle, id, {*def.melee_stats, angle});
  recover_unless_buffed(battle, id, move_length_ms(def));
  announce(battle, id, SpecialSlot::B, def, proj_pos(battle, id), angle);
}

void start_siphon(Battle& battle, std::string_view id, Point origin) {
  const SpecialMoveDef& def = move_of(SpecialSlot::C);
  const ProjectionState* body = find_body(battle, id);
  if (!body || !try_cast(battle, id, SpecialSlot::C, def.ether_cost)) return;
  battle.state.agent_recharge.insert(id, {.last_hp = body->hp, .last_ether = body->ether});
  announce(battle, id, SpecialSlot::C, def, origin, 0.0);
}

// Any ether spent breaks it, and any health lost other than by bleeding.
bool siphon_broken(const Battle& battle, std::string_view id, const ProjectionState& body,
                   const RechargeChannel& channel) {
  const double bled = battle.bleed_this_tick.value_or(id, 0.0) + battle.state.heart_bleed_this_tick.value_or(id, 0.0);
  return channel.last_ether - kLossTolerance > body.ether ||
         channel.last_hp - bled - kLossTolerance > body.hp + body.bonus_hp;
}

// False when the channel is over.
bool advance_siphon(Battle& battle, std::string_view id, RechargeChannel& channel) {
  const ProjectionState* body = living_body(battle, id);
  const double elapsed_ms = channel.elapsed_ms + kTickMs;
  if (!body || siphon_broken(battle, id, *body, channel) || elapsed_ms >= kSiphonMs) return false;
  const SiphonRates rates = unit_has_skill(battle, id, "agent_deep_siphon") ? kDeepSiphon : kSiphon;
  battle.state.projections.regen_ether(id, rates.ether);
  battle.state.projections.spend_hp(id, rates.hp);
  if (std::floor(elapsed_ms / kSiphonPulseMs) != std::floor(channel.elapsed_ms / kSiphonPulseMs)) {
    announce(battle, id, SpecialSlot::C, move_of(SpecialSlot::C), position_of(*body), 0.0, Pose::Refresh);
  }
  channel = {.elapsed_ms = elapsed_ms, .last_hp = body->hp + body->bonus_hp, .last_ether = body->ether};
  return true;
}

}  // namespace

void execute_agent_special(Battle& battle, std::string_view id, SpecialSlot slot, Point origin, Point aim) {
  const bool was_siphoning = battle.state.agent_recharge.erase(id);
  const double angle = angle_to(origin, aim);
  switch (slot) {
    case SpecialSlot::A:
      return battle.state.agent_knife.contains(id) ? recall(battle, id) : kunai_cast(battle, id, origin, angle);
    case SpecialSlot::B:
      if (battle.state.agent_lunge_window.erase(id)) return lunge(battle, id, angle);
      return backstep(battle, id, origin, angle + kPi);
    case SpecialSlot::C:
      if (!was_siphoning) start_siphon(battle, id, origin);
      return;
  }
}

void cancel_agent_recharge_on_input(Battle& battle, std::string_view id, const InputSnapshot& input) {
  const bool attacks = !input.space_held && (input.attack_button || input.special_slot);
  if (input.is_moving() || input.super_activate || input.space_pressed || input.shift_held || attacks) {
    battle.state.agent_recharge.erase(id);
  }
}

void activate_agent_super(Battle& battle, std::string_view id) { battle.state.super_buffs.insert(id, kBuffMs); }

void update_agent_specials(Battle& battle) {
  update_knives(battle, battle.state.agent_knife);
  count_down(battle.state.agent_lunge_window, kTickMs);
  battle.state.agent_recharge.retain(
      [&](const std::string& id, RechargeChannel& channel) { return advance_siphon(battle, id, channel); });
}

}  // namespace game::simulation
