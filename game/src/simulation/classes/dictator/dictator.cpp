// The specials of her katana form: Roundhouse Kick, Domination, Neck Scissor and the self-stab.
#include <cmath>
#include <string>

#include "game/src/simulation/classes/assassin/assassin.hpp"
#include "game/src/simulation/classes/dictator/internal.hpp"
#include "game/src/simulation/specials/charging.hpp"
#include "game/src/simulation/specials/dispatch.hpp"

namespace game::simulation {
namespace {

using namespace dictator;

constexpr int kDominationTells = 7;
constexpr double kTellIntervalMs = 140.0;
constexpr double kScissorHitRecoveryMs = 300.0;
constexpr double kScissorMissRecoveryMs = 700.0;
// When her move names none.
constexpr double kScissorReach = 45.0;
constexpr double kScissorDamage = 42.0;
constexpr double kScissorStunMs = 900.0;
constexpr double kSelfStabHoldMs = 350.0;
constexpr double kSelfStabBloodlust = 150.0;

bool self_stab_transform(Battle& battle, std::string_view id) {
  if (!is_class(battle, id, UnitClass::Dictator) || dictator_in_whip_form(battle, id)) return false;
  const ProjectionState* body = find_body(battle, id);
  if (!body || body->hp <= 1.0) return false;
  battle.state.projections.spend_hp(id, std::fmin(body->hp - 1.0, 0.5 * body->hp));
  add_dictator_bloodlust(battle, id, kSelfStabBloodlust);
  battle.state.dictator_hp_seen.insert(id, body->hp);  // or the stab would earn bloodlust again as damage taken
  return enter_whip_form(battle, id);
}

}  // namespace

DictatorStance get_dictator_stance(const Battle& battle, std::string_view id) {
  return battle.state.dictator_stance.value_or(id, DictatorStance::Katana);
}

void emit_dictator_flash(Battle& battle, std::string_view id, std::string_view text, Point at) {
  emit_move_flash(battle, id, style(SpecialType::Melee), {.text = text, .at = at});
}

std::optional<double> dictator::charge_until_release(Battle& battle, std::string_view id, const InputSnapshot& input,
                                                     double full_ms) {
  if (input.charge_held) {
    const ChargeStep step = grow_charge(battle, id, full_ms);
    if (step.flash) emit_dictator_flash(battle, id, *step.flash, proj_pos(battle, id));
    if (!step.full) return std::nullopt;
  }
  return end_hold(battle, id);
}

void begin_roundhouse_charge(Battle& battle, std::string_view id) { begin_hold(battle, id, Hold::Roundhouse); }

void advance_roundhouse_charge(Battle& battle, std::string_view id, const InputSnapshot& input) {
  if (const std::optional<double> held_ms = charge_until_release(battle, id, input, kRoundhouseChargeMs)) {
    execute_class_special_inner(battle, id, SpecialSlot::A, input.aim(), SpecialPress::Resolved, *held_ms);
  }
}

void begin_domination(Battle& battle, std::string_view id, const SpecialMoveDef& def, Point aim) {
  battle.state.dictator_armor.insert(id, kDominationWindupMs);
  for (int tell = 0; tell < kDominationTells; ++tell) {
    battle.schedule(DictatorSliceTell{std::string(id)}, tell * kTellIntervalMs);
  }
  battle.state.projections.apply_recovery(id, def.melee_stats->swing_duration + kDominationWindupMs + def.recovery_ms);
  battle.schedule(DictatorSliceResolve{std::string(id), aim.x, aim.y}, kDominationWindupMs);
}

void fire_timer(Battle& battle, const DictatorSliceTell& tell) {
  if (const ProjectionState* body = find_body(battle, tell.unit_id)) {
    emit_dictator_flash(battle, tell.unit_id, "Unblockable Tell", position_of(*body));
  }
}

void fire_timer(Battle& battle, const DictatorSliceResolve& slice) {
  const std::string& id = slice.unit_id;
  battle.state.dictator_armor.erase(id);
  if (!living_body(battle, id)) return;
  const double angle = angle_to(proj_pos(battle, id), {slice.aim_x, slice.aim_y});
  start_move_swing(battle, id,
                   {.stats = *base_move(SpecialSlot::B).melee_stats,
                    .angle = angle,
                    .weapon_type = "katana",
                    .direction = std::fabs(angle) > kPi / 2.0 ? -1 : 1});
  battle.state.melee.mark_last_attack_unblockable(id);
}

bool dictator::scissor_nearest(Battle& battle, std::string_view id, Point from) {
  const SpecialMoveDef& def = base_move(SpecialSlot::C);
  const double damage = def.grab_damage.value_or(kScissorDamage);
  const std::optional<Target> target = nearest_grab_target(battle, id, from, def.grab_range.value_or(kScissorReach));
  if (!can_be_grabbed(battle, target)) return false;
  strike(battle, *target, damage, def.grab_duration_ms.value_or(kScissorStunMs));
  show_damage(battle, *target, damage);
  if (target->is_unit()) {
    battle.state.parry.stop_blocking(target->id);
    battle.result.melee_hits.push_back({.x = target->at.x,
                                        .y = target->at.y,
                                        .knockback_angle = angle_to(from, target->at),
                                        .weapon_type = kSpecialWeaponType});
  }
  return true;
}

void resolve_neck_scissor(Battle& battle, std::string_view id) {
  if (!deployed_body(battle, id)) return;
  const Point at = proj_pos(battle, id);
  const bool took = scissor_nearest(battle, id, at);
  enter_whip_form(battle, id);
  battle.state.projections.apply_recovery(id, took ? kScissorHitRecoveryMs : kScissorMissRecoveryMs);
  if (took || dictator_in_whip_form(battle, id)) return;
  emit_move_flash(battle, id, style(SpecialType::Melee),
                  {.text = "Neck Scissor", .anim = "C_WHIFF", .at = at, .duration_ms = kScissorMissRecoveryMs});
}

void advance_dictator_c_press(Battle& battle, std::string_view id, const InputSnapshot& input) {
  OrderedMap<double>& presses = battle.state.dictator_c_pending;
  switch (advance_press(battle, presses, id, input, kSelfStabHoldMs)) {
    case PressStep::Waiting: break;
    case PressStep::Released: execute_class_special_inner(battle, id, SpecialSlot::C, input.aim()); break;
    case PressStep::Full:
      presses.erase(id);
      // The server shows it in the style of the assassin's table.
      if (self_stab_transform(battle, id)) {
        emit_assassin_table_flash_slot(battle, id, "TRANSFORM", "C", proj_pos(battle, id));
      }
      break;
  }
}

void update_dictator_specials(Battle& battle) {
  if (battle.state.super_freeze_frames == 0) update_orbital_marks(battle);
  count_down(battle.state.dictator_armor, kTickMs);
}

}  // namespace game::simulation
