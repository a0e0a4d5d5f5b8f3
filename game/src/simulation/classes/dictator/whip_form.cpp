// Whip form and its specials: Iron Heel, Coil Snare and Blood Rite. The first landing of each refunds bloodlust.
#include <algorithm>
#include <cmath>
#include <ranges>
#include <string>

#include "game/src/simulation/classes/dictator/internal.hpp"
#include "game/src/simulation/combat/gunfire.hpp"
#include "game/src/simulation/combat/loadout.hpp"
#include "game/src/simulation/specials/casting.hpp"
#include "game/src/simulation/specials/charging.hpp"
#include "game/src/simulation/specials/lines.hpp"
#include "game/src/systems/weapon_tables.hpp"

namespace game::simulation {
namespace {

using namespace dictator;

constexpr double kWhipFormCost = 100.0;
constexpr double kLandingRefund = 26.0;

constexpr std::string_view kKickWeaponType = "whip_special";
constexpr double kSecondKickReadyMs = 150.0;
constexpr double kSecondKickWindowMs = 420.0;  // after the first kick's swing
constexpr double kSecondKickRecoveryMs = 660.0;

constexpr double kSnareChargeMs = 500.0;
constexpr double kSnareLength = 110.0;
constexpr double kSnareChargedLength = 130.0;  // added at full charge
constexpr double kSnareHalfWidth = 26.0;
constexpr double kSnarePullDistance = 46.0;
constexpr double kSnareHitRecoveryMs = 220.0;
constexpr double kSnareMissRecoveryMs = 460.0;
constexpr double kSnareDamage = 26.0;  // when her move names none
constexpr double kSnareStunMs = 550.0;

constexpr std::string_view kSprayRoundKind = "whip_ak";
constexpr double kBloodRiteCost = 16.0;
constexpr double kVolleyIntervalMs = 70.0;
constexpr std::uint32_t kFreeVolleys = 8;
constexpr double kHeavyVolleyCost = 2.0;
constexpr double kSprayDamageFactor = 0.6;
constexpr double kBarrelOffset = 13.0;
constexpr double kSprayFlashMs = 250.0;
constexpr double kSprayRecoveryMs = 140.0;

void refund_landing(Battle& battle, std::string_view id) {
  if (battle.state.dictator_whip_unpaid.erase(id) && dictator_in_whip_form(battle, id)) {
    add_dictator_bloodlust(battle, id, kLandingRefund);
  }
}

void kick(Battle& battle, std::string_view id, const MeleeStats& stats, double angle, std::string_view anim,
          double recovery_ms) {
  start_move_swing(battle, id, {.stats = stats, .angle = angle, .weapon_type = kKickWeaponType});
  recover_through(battle, id, style(SpecialType::Melee), {"Iron Heel", anim, proj_pos(battle, id), angle, recovery_ms});
}

void first_kick(Battle& battle, std::string_view id, double angle) {
  const SpecialMoveDef& def = dictator_whip_special(SpecialSlot::A);
  kick(battle, id, *def.melee_stats, angle, "A", move_length_ms(def));
  battle.state.dictator_whip_unpaid.insert(id, true);
  battle.state.dictator_whip_rekka.insert(
      id, {.ready_in_ms = kSecondKickReadyMs, .window_ms = def.melee_stats->swing_duration + kSecondKickWindowMs});
}

void second_kick(Battle& battle, std::string_view id, double angle) {
  constexpr MeleeStats kStats{.damage = 40.0,
                              .range = 85.0,
                              .arc_width = kTau / 7.0,
                              .swing_duration = 240.0,
                              .knockback = 34.0,
                              .lunge_distance = 55.0,
                              .block_advantage_ms = -140.0};
  if (!battle.state.dictator_whip_rekka.erase(id)) return;
  if (!dictator_in_whip_form(battle, id) || !living_body(battle, id)) return;
  battle.state.melee.cancel_recovery(id);
  battle.state.projections.clear_stagger(id);
  kick(battle, id, kStats, angle, "A_R2", kSecondKickRecoveryMs);
}

// True when it took someone.
bool snare_first_in_line(Battle& battle, std::string_view id, Point from, double angle, double length) {
  const std::optional<Target> target =
      first_in_corridor(collect_targets(battle, id, Teammates::Hit), AimLine(from, angle), {length, kSnareHalfWidth});
  if (!can_be_grabbed(battle, target)) return false;
  const SpecialMoveDef& def = dictator_whip_special(SpecialSlot::B);
  const double damage = def.grab_damage.value_or(kSnareDamage);
  strike(battle, *target, damage, def.grab_duration_ms.value_or(kSnareStunMs));
  if (target->is_unit()) battle.state.parry.stop_blocking(target->id);
  move_target(battle, *target, battle.state.arena.apply_knockback(from, angle, kSnarePullDistance));
  show_damage(battle, *target, damage, id);
  battle.result.melee_hits.push_back({.x = target->at.x,
                                      .y = target->at.y,
                                      .knockback_angle = angle,
                                      .weapon_type = "whip",
                                      .source = std::string(id)});
  return true;
}

void coil_snare(Battle& battle, std::string_view id, double held_ms, Point aim) {
  if (!dictator_in_whip_form(battle, id) || !deployed_body(battle, id)) return;
  const Point at = proj_pos(battle, id);
  const double angle = angle_to(at, aim);
  const double length = kSnareLength + kSnareChargedLength * bounded(held_ms / kSnareChargeMs, 0.0, 1.0);
  const bool took = snare_first_in_line(battle, id, at, angle, length);
  battle.state.dictator_whip_unpaid.erase(id);
  if (took) add_dictator_bloodlust(battle, id, kLandingRefund);
  recover_through(battle, id, style(SpecialType::Grab),
                  {"Coil Snare", "B", at, angle, took ? kSnareHitRecoveryMs : kSnareMissRecoveryMs});
}

void fire_barrel(Battle& battle, std::string_view id, Point muzzle, Point aim) {
  RangedWeaponDef gun = ranged_weapon(RangedWeaponType::Ak);
  gun.damage = std::round(gun.damage * kSprayDamageFactor);
  fire_weapon(battle, id, gun, muzzle, aim);
  auto newest_first = std::views::reverse(battle.state.friendly_projectiles);
  const auto fired = std::ranges::find_if(newest_first, [&](const FriendlyProjectile& round) {
    return round.source_id == id && round.age == 0.0 && !round.kind;
  });
  if (fired != newest_first.end()) fired->kind = kSprayRoundKind;
}

void reload(Battle& battle, std::string_view id) {
  const std::optional<RangedWeaponDef> gun = effective_secondary(battle, id);
  try_start_reload(battle, id, gun ? gun->reload_ms : 0.0);
}

// False when the spray must end: the volley was refused, or it used the last bullet.
bool spray_volley(Battle& battle, std::string_view id, Point aim) {
  if (!living_body(battle, id) || battle.state.unit_reload_remaining.contains(id)) return false;
  const std::optional<std::uint32_t> bullets = get_unit_ammo(battle, id);
  if (bullets == 0U) {
    reload(battle, id);
    return false;
  }
  DictatorWhipSpray& spray = battle.state.dictator_whip_spray[id];
  if (spray.volleys >= kFreeVolleys && !spend_bloodlust(battle, id, kHeavyVolleyCost)) return false;
  spray.volleys = saturating_add(spray.volleys, 1);
  if (bullets) battle.state.unit_ammo.insert(id, *bullets - 1);
  if (bullets == 1U) reload(battle, id);

  const Point at = proj_pos(battle, id);
  const AimLine line(at, angle_to(at, aim));
  fire_barrel(battle, id, line.beside(kBarrelOffset), aim);
  fire_barrel(battle, id, line.beside(-kBarrelOffset), aim);
  emit_move_flash(battle, id, style(SpecialType::Projectile),
                  {.anim = "C", .at = at, .duration_ms = kSprayFlashMs, .refresh = true});
  return bullets != 1U;
}

void blood_rite(Battle& battle, std::string_view id, Point origin, Point aim) {
  battle.state.dictator_whip_unpaid.insert(id, true);
  battle.state.witch_pending_button.insert(id, std::to_underlying(Hold::BloodRite));  // it has no charge
  battle.state.dictator_whip_spray.insert(id, {});
  emit_move_flash(battle, id, style(SpecialType::Projectile),
                  {"Blood Rite", "C", origin, angle_to(origin, aim), kSprayFlashMs});
  if (!spray_volley(battle, id, aim)) dictator_whip_stop_spray(battle, id);
}

// Blood Rite is paid in bloodlust, and needs a loaded gun.
bool pay_for(Battle& battle, std::string_view id, SpecialSlot slot) {
  if (slot != SpecialSlot::C) return gate_and_pay(battle, id, slot, dictator_whip_special(slot).ether_cost);
  if (battle.state.class_specials.get_cooldown(id, slot) > 0.0) return false;
  if (battle.state.unit_reload_remaining.contains(id) || get_unit_ammo(battle, id) == 0U) return false;
  return spend_bloodlust(battle, id, kBloodRiteCost);
}

}  // namespace

bool dictator_in_whip_form(const Battle& battle, std::string_view id) {
  return battle.state.dictator_whip_form.value_or(id, false);
}

bool dictator::enter_whip_form(Battle& battle, std::string_view id) {
  if (!is_class(battle, id, UnitClass::Dictator) || dictator_in_whip_form(battle, id)) return false;
  if (!spend_bloodlust(battle, id, kWhipFormCost)) return false;
  battle.state.dictator_whip_form.insert(id, true);
  return true;
}

void dictator::exit_whip_form(Battle& battle, std::string_view id) {
  if (!battle.state.dictator_whip_form.erase(id)) return;
  if (held_special(battle, id) == Hold::CoilSnare) end_hold(battle, id);
  dictator_whip_stop_spray(battle, id);
  battle.state.dictator_whip_rekka.erase(id);
  battle.state.dictator_whip_unpaid.erase(id);
}

void execute_dictator_whip_special(Battle& battle, std::string_view id, SpecialSlot slot, Point origin, Point aim) {
  const double angle = angle_to(origin, aim);
  if (DictatorWhipRekka* rekka = battle.state.dictator_whip_rekka.find(id); rekka && slot == SpecialSlot::A) {
    if (press_rekka(battle, *rekka, DictatorWhipRekkaFollowup{std::string(id), angle})) second_kick(battle, id, angle);
    return;
  }
  if (is_holding(battle, id) || battle.state.projections.is_staggered(id) || !pay_for(battle, id, slot)) return;
  commit_to_special(battle, id);
  battle.state.dictator_whip_rekka.erase(id);
  battle.state.class_specials.start_cooldown_ms(id, slot, dictator_whip_special(slot).cooldown_ms);
  switch (slot) {
    case SpecialSlot::A: return first_kick(battle, id, angle);
    case SpecialSlot::B: return begin_hold(battle, id, Hold::CoilSnare);
    case SpecialSlot::C: return blood_rite(battle, id, origin, aim);
  }
}

void fire_timer(Battle& battle, const DictatorWhipRekkaFollowup& followup) {
  second_kick(battle, followup.unit_id, followup.angle);
}

void advance_coil_snare_charge(Battle& battle, std::string_view id, const InputSnapshot& input) {
  if (const std::optional<double> held_ms = charge_until_release(battle, id, input, kSnareChargeMs)) {
    coil_snare(battle, id, *held_ms, input.aim());
  }
}

void advance_blood_rite_spray(Battle& battle, std::string_view id, const InputSnapshot& input) {
  const DictatorWhipSpray* spray = battle.state.dictator_whip_spray.find(id);
  if (!spray) {
    end_hold(battle, id);
    return;
  }
  if (!special_held(input)) return dictator_whip_stop_spray(battle, id);
  double since_ms = spray->since_ms + kTickMs;
  for (CatchUp rounds; since_ms >= kVolleyIntervalMs && rounds.next();) {
    since_ms -= kVolleyIntervalMs;
    if (!spray_volley(battle, id, input.aim())) return dictator_whip_stop_spray(battle, id);
  }
  battle.state.dictator_whip_spray[id].since_ms = since_ms;
}

void dictator_whip_stop_spray(Battle& battle, std::string_view id) {
  if (!battle.state.dictator_whip_spray.erase(id)) return;
  if (held_special(battle, id) == Hold::BloodRite) end_hold(battle, id);
  battle.state.projections.apply_recovery(id, kSprayRecoveryMs);
}

void note_whip_special_land(Battle& battle, std::string_view attacker_id, std::optional<std::string_view> weapon_type) {
  if (weapon_type == kKickWeaponType) refund_landing(battle, resolve_clone_id(attacker_id));
}

void note_whip_ranged_hit(Battle& battle, std::string_view source_id, std::optional<std::string_view> kind) {
  if (kind == kSprayRoundKind) refund_landing(battle, resolve_clone_id(source_id));
}

}  // namespace game::simulation
