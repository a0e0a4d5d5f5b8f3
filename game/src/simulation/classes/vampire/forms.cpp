// Her two forms, the meter and combo that they keep, and what slot C does with them.
#include <algorithm>
#include <cmath>
#include <string>

#include "game/src/simulation/classes/vampire/internal.hpp"
#include "game/src/simulation/specials/charging.hpp"

namespace game::simulation {
namespace {

using namespace vampire;

constexpr double kFullMeter = 100.0;
constexpr double kFormChangeFlashMs = 300.0;

constexpr std::uint32_t kGirlFirstPayingHit = 3;
constexpr double kGirlFirstGain = 8.0;
constexpr double kGirlGainGrowth = 1.5;
constexpr std::uint32_t kTrueFormFirstPayingHit = 5;
constexpr double kTrueFormGain = 7.0;
constexpr double kComboTimeoutMs = 1200.0;
constexpr double kLongestMicroStep = 6.0;
constexpr double kMicrowalkDistance = 12.0;

constexpr double kRageFlashMs = 400.0;
constexpr double kChargeInvulnMs = 500.0;
constexpr double kChargeRadius = 180.0;
constexpr double kChargePerEnemy = 14.0;  // per second
constexpr double kChargePoseMs = 250.0;

double gain_of_hit(const VampireFormState& form) {
  if (form.true_form) return form.combo_hits >= kTrueFormFirstPayingHit ? kTrueFormGain : 0.0;
  if (form.combo_hits < kGirlFirstPayingHit) return 0.0;
  return kGirlFirstGain * std::pow(kGirlGainGrowth, form.combo_hits - kGirlFirstPayingHit);
}

void add_meter(VampireFormState& form, double amount) { form.meter = std::fmin(form.meter + amount, kFullMeter); }

void forget_footwork(VampireFormState& form) {
  form.walk_px = 0.0;
  form.microwalked = false;
  form.blood_cancel_used = false;
}

// Each form has a gun of its own.
void forget_ammo(Battle& battle, std::string_view id) {
  battle.state.unit_ammo.erase(id);
  battle.state.unit_reload_remaining.erase(id);
}

void change_form(Battle& battle, std::string_view id, VampireFormState& form) {
  form.true_form = !form.true_form;
  form.meter = form.true_form ? kFullMeter : 0.0;
  forget_footwork(form);
  end_chain(battle, id);
  forget_ammo(battle, id);
  emit_move_flash(battle, id, kStyle,
                  {form.true_form ? "True Form" : "Revert", "C", proj_pos(battle, id), 0.0, kFormChangeFlashMs});
}

// Blood Cancel and Rage both free her at once.
void cancel_everything(Battle& battle, std::string_view id) {
  battle.state.class_specials.start_cooldown(id, SpecialSlot::C, UnitClass::Vampire);
  battle.state.projections.clear_stagger(id);
  battle.state.melee.cancel_recovery(id);
  battle.state.projections.set_melee_cooldown(id, 0.0);
}

void begin_meter_charge(Battle& battle, std::string_view id, Point at) {
  if (battle.state.projections.is_staggered(id)) return;
  commit(battle, id);
  battle.state.projections.apply_invuln(id, kChargeInvulnMs);
  begin_hold(battle, id, Hold::VampireMeter);
  emit_vampire_flash(battle, id, kChargingText, at, 0.0);
  emit_move_flash(battle, id, kStyle, {.anim = "C", .at = at, .duration_ms = kChargePoseMs});
}

double enemies_in_radius(const Battle& battle, std::string_view id, Point at) {
  const auto is_near = [&](const Target& enemy) { return distance(at, enemy.at) <= kChargeRadius; };
  return static_cast<double>(std::ranges::count_if(opponents(battle, id), is_near));
}

void track_footwork(VampireFormState& form, Point at) {
  const double step = distance({form.last_x, form.last_y}, at);
  if (form.combo_hits > 0 && step > 0.0 && step <= kLongestMicroStep) {
    form.walk_px += step;
    if (form.walk_px >= kMicrowalkDistance) form.microwalked = true;
  }
  form.last_x = at.x;
  form.last_y = at.y;
}

void age_combo(VampireFormState& form) {
  if (form.combo_hits == 0) return;
  form.since_hit_ms += kTickMs;
  if (form.since_hit_ms <= kComboTimeoutMs) return;
  form.combo_hits = 0;
  form.since_hit_ms = 0.0;
  forget_footwork(form);
}

void keep_true_form(Battle& battle, std::string_view id, VampireFormState& form, const ProjectionState& body) {
  form.meter = kFullMeter;
  const bool at_half_health = body.max_hp > 0.0 && body.hp <= 0.5 * body.max_hp;
  if (!at_half_health || std::exchange(form.hp_revert_used, true)) return;
  if (body.is_deployed) return change_form(battle, id, form);
  form.true_form = false;
  form.meter = 0.0;
  forget_ammo(battle, id);
}

}  // namespace

bool is_vampire_true_form(const Battle& battle, std::string_view id) {
  return battle.state.vampire_form.value_or(id, {}).true_form;
}

double get_vampire_meter(const Battle& battle, std::string_view id) {
  return battle.state.vampire_form.value_or(id, {}).meter;
}

bool is_vampire_charge_level(const Battle& battle, std::string_view id, ChainLevel level) {
  return is_class(battle, id, UnitClass::Vampire) && (level != ChainLevel::A || !is_vampire_true_form(battle, id));
}

void vampire_note_hit(Battle& battle, std::string_view id) {
  if (!is_class(battle, id, UnitClass::Vampire)) return;
  VampireFormState& form = battle.state.vampire_form[id];
  form.combo_hits = saturating_add(form.combo_hits, 1);
  form.since_hit_ms = 0.0;
  form.walk_px = 0.0;
  add_meter(form, gain_of_hit(form));
}

void toggle_vampire_form(Battle& battle, std::string_view id) {
  ProjectionSystem& bodies = battle.state.projections;
  const ProjectionState* body = living_body(battle, id);
  if (!body || bodies.is_staggered(id)) return;
  // She enters true form a point above the health that would throw her out of it.
  const bool entering = !is_vampire_true_form(battle, id);
  const double kept = body->max_hp * 0.5 + (entering ? 1.0 : 0.0);
  if (entering && body->hp < kept) return;
  const double paid = body->hp - kept;
  if (paid > 0.0 && bodies.spend_hp(id, paid)) bodies.add_super_meter(id, paid / body->max_hp * kFullSuperMeter);

  VampireFormState& form = battle.state.vampire_form[id];
  change_form(battle, id, form);
  if (!entering) return;
  form.hp_revert_used = false;
  battle.state.unit_trigger_idle_ms.erase(id);
}

void debug_break_vampire_form(Battle& battle, std::string_view id) {
  VampireFormState* form = battle.state.vampire_form.find(id);
  if (!form || !form->true_form) return;
  form->hp_revert_used = true;
  change_form(battle, id, *form);
}

bool vampire::can_blood_cancel(const Battle& battle, std::string_view id) {
  const VampireFormState form = battle.state.vampire_form.value_or(id, {});
  return form.true_form && form.combo_hits > 0 && form.microwalked && !form.blood_cancel_used;
}

void vampire::form_special(Battle& battle, std::string_view id, Point aim) {
  if (battle.state.class_specials.get_cooldown(id, SpecialSlot::C) > 0.0) return;
  const Point at = proj_pos(battle, id);
  VampireFormState& form = battle.state.vampire_form[id];
  if (form.true_form) {
    form.blood_cancel_used = true;
    cancel_everything(battle, id);
    emit_vampire_flash(battle, id, "Blood Cancel", at, 0.0);
  } else if (form.meter >= kFullMeter) {
    form.meter = 0.0;
    forget_footwork(form);
    cancel_everything(battle, id);
    schedule_home_run(battle, id, aim);
    emit_move_flash(battle, id, kStyle, {"Rage", "C", at, 0.0, kRageFlashMs});
  } else {
    begin_meter_charge(battle, id, at);
  }
}

void vampire::advance_meter_charge(Battle& battle, std::string_view id, const InputSnapshot& input) {
  if (battle.state.melee.is_swinging(id) || !input.charge_held) {
    end_hold(battle, id);
    return;
  }
  double& held_ms = battle.state.witch_charge[id];
  const double before_ms = std::exchange(held_ms, held_ms + kTickMs);
  const Point at = proj_pos(battle, id);
  if (const double enemies = enemies_in_radius(battle, id, at); enemies > 0.0) {
    add_meter(battle.state.vampire_form[id], enemies * kChargePerEnemy * kTickMs / 1000.0);
  }
  const bool full = get_vampire_meter(battle, id) >= kFullMeter;
  if (crosses_charge_pulse(before_ms, held_ms)) {
    emit_vampire_flash(battle, id, full ? kChargeReadyText : kChargingText, at, 0.0);
    emit_move_flash(battle, id, kStyle, {.anim = "C", .at = at, .duration_ms = kChargePoseMs, .refresh = true});
  }
  if (full) end_hold(battle, id);
}

void vampire::update_forms(Battle& battle) {
  for (const auto& [id, body] : battle.state.projections.projections) {
    if (body.is_deployed && body.hp > 0.0 && battle.state.projections.get_unit_class(id) == UnitClass::Vampire) {
      battle.state.vampire_form.find_or_insert(id, {.meter = kFullMeter, .true_form = true});
    }
  }
  battle.state.vampire_form.retain([&](const std::string& id, VampireFormState& form) {
    const ProjectionState* body = find_body(battle, id);
    if (!body || body->hp <= 0.0) {
      forget_ammo(battle, id);
      return false;
    }
    if (body->is_deployed) track_footwork(form, position_of(*body));
    age_combo(form);
    if (form.true_form) keep_true_form(battle, id, form, *body);
    return true;
  });
}

}  // namespace game::simulation
