#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "game/src/simulation/classes/assassin/assassin.hpp"
#include "game/src/simulation/classes/dictator/dictator.hpp"
#include "game/src/simulation/classes/fighter/fighter.hpp"
#include "game/src/simulation/classes/heiress/heiress.hpp"
#include "game/src/simulation/classes/maid/maid.hpp"
#include "game/src/simulation/classes/star/star.hpp"
#include "game/src/simulation/classes/vampire/vampire.hpp"
#include "game/src/simulation/classes/witch/witch.hpp"
#include "game/src/simulation/combat/loadout.hpp"
#include "game/src/simulation/combat/swings.hpp"
#include "game/src/simulation/combat/verbs.hpp"
#include "game/src/utils/arithmetic.hpp"

namespace game::simulation {
namespace {

struct LevelTraits {
  double whip_tip_radius = 0.0;
  double chainsaw_overheat = 0.0;
  std::string_view bloodlust_label;
  std::uint8_t hold_code = 0;
};
constexpr std::array<LevelTraits, 3> kLevels{{{18.0, 16.0, "MA", 0}, {14.0, 25.0, "MB", 2}, {10.0, 50.0, "MC", 1}}};

constexpr double kSwingHeat = 25.0;
constexpr double kReverseBeatCost = 5.0;
constexpr double kMasteryReverseBeatCost = 10.0;
constexpr double kSuperBuffDamage = 3.0;
constexpr double kChargeBreakMs = 400.0;
constexpr std::uint32_t kFlurrySwings = 3;
constexpr double kFlurryIntervalMs = 50.0;

constexpr double kChargedLungeAdvantageMs = 200.0;
constexpr double kChargedThrustRecoveryMs = 800.0;
constexpr double kIronLauncherHitsAfter = 0.55;
constexpr double kIronLauncherTimeScale = 0.6;
constexpr double kCrimsonChargeAdvantageMs = 250.0;
constexpr double kCrimsonChargeDamage = 1.3;

const LevelTraits& traits_of(ChainLevel level) { return kLevels[std::to_underlying(level)]; }

ChainLevel level_of_hold(std::optional<std::uint8_t> code) {
  if (code == traits_of(ChainLevel::A).hold_code) return ChainLevel::A;
  return code == traits_of(ChainLevel::B).hold_code ? ChainLevel::B : ChainLevel::C;
}

bool may_swing(const Battle& battle, const ProjectionState& body, std::string_view unit_id) {
  if (body.ether <= 0.0 && unit_has_upgrade(battle, unit_id, UpgradeId::BloodMagic)) return false;
  return !battle.state.projections.is_recovering(unit_id) && !battle.state.parry.is_blocking(unit_id) &&
         !witch_locked_out(battle, unit_id);
}

// Recovery gives way to any other level, and to A again; after a block, only to a lower one.
bool cancel_recovery_into(Battle& battle, std::string_view unit_id, const MeleeAttack& recovering, ChainLevel level) {
  if (recovering.chain_level == level && level != ChainLevel::A) return false;
  const ChainLevel* blocked = battle.state.blocked_recovery.find(unit_id);
  if (blocked && level >= *blocked) return false;
  battle.state.blocked_recovery.erase(unit_id);
  battle.state.melee.cancel_recovery(unit_id);
  return true;
}

// Gets whatever the unit's weapon is doing out of the way; false when the new swing has to wait.
bool make_way(Battle& battle, std::string_view unit_id, ChainLevel level, std::optional<CancelledSwing>& cancelled) {
  GameSimulationState& state = battle.state;
  if (const MeleeAttack* recovering = state.melee.first_recovering(unit_id)) {
    return cancel_recovery_into(battle, unit_id, *recovering, level);
  }
  state.blocked_recovery.erase(unit_id);
  if (const MeleeAttack* active = state.melee.first_active(unit_id)) {
    if (!state.melee.can_chain_cancel(unit_id)) return false;
    cancelled = CancelledSwing{active->chain_level, active->elapsed - 0.5 * active->duration};
    state.melee.cancel_recovery(unit_id);
    state.melee.cancel_active_swings(unit_id);
    return true;
  }
  const bool ignores_cooldown = state.parry.is_in_counter_window(unit_id) || state.weapons.is_in_chain(unit_id) ||
                                state.super_buffs.contains(unit_id);
  return ignores_cooldown || !(state.projections.get_melee_cooldown(unit_id) > 0.0);
}

bool pay_for_reverse_beat(Battle& battle, std::string_view unit_id) {
  if (is_class(battle, unit_id, UnitClass::Star)) return false;
  const bool mastered = unit_has_upgrade(battle, unit_id, UpgradeId::ChainMastery);
  const double cost = mastered ? kMasteryReverseBeatCost : kReverseBeatCost;
  return is_class(battle, unit_id, UnitClass::Assassin) ? assassin_spend_chips(battle, unit_id, cost * kChipsPerEther)
                                                        : battle.state.projections.spend_ether(unit_id, cost);
}

struct Move {
  MeleeStats stats;
  std::optional<MeleeWeaponType> weapon;  // none unless the numbers are a chain move's
};

Move choose_move(const Battle& battle, std::string_view unit_id, ChainLevel level) {
  const std::optional<UnitClass> unit_class = class_of(battle, unit_id);
  const MeleeWeaponDef* weapon = effective_primary(battle, unit_id);
  if (!weapon) return {.stats = unarmed_stats(unit_class.value_or(UnitClass::Operator))};
  if (!weapon->chain_moves) return {.stats = weapon->stats};

  const bool maid_katana = unit_class == UnitClass::Operator && weapon->type == MeleeWeaponType::Katana;
  MeleeStats stats = get_chain_move_stats(maid_katana ? MeleeWeaponType::Sword : weapon->type, level).stats;
  const double variety = get_chain_diversity_multiplier(battle.state.weapons.get_chain_history(unit_id), level);
  stats.damage = std::round(variety * stats.damage);
  return {stats, weapon->type};
}

void apply_buffs(const Battle& battle, std::string_view unit_id, MeleeStats& stats) {
  if (battle.state.super_buffs.contains(unit_id)) stats.damage = std::round(stats.damage * kSuperBuffDamage);
  if (const AssassinPoker* table = battle.state.assassin_poker.find(unit_id)) {
    stats.damage = table->stripped_damage(stats.damage);
    stats.swing_duration = table->stripped_time(stats.swing_duration);
    stats.cooldown = table->stripped_time(stats.cooldown);
  }
  if (get_maid_rage_stage(battle, unit_id).value_or(0) > 0) stats.damage = std::round(stats.damage);
  if (battle.state.fighter_install.contains(unit_id)) {
    stats.damage = std::round(stats.damage * kInstallDamageFactor);
    stats.range *= kInstallRangeFactor;
  }
}

void rev_chainsaw(Battle& battle, std::string_view unit_id, ChainLevel level, Point origin, double angle) {
  const double overheat = traits_of(level).chainsaw_overheat;
  if (!(battle.state.witch_charge.value_or(unit_id, 0.0) >= kChargeBreakMs)) {
    add_witch_overheat(battle, unit_id, overheat);
    return;
  }
  battle.state.melee.mark_last_attack_unblockable(unit_id);
  battle.state.witch_charge.insert(unit_id, 0.0);
  add_witch_overheat(battle, unit_id, 2.0 * overheat);
  emit_witch_flash(battle, unit_id, "Charge Break", origin, angle);
}

void schedule_flurry(Battle& battle, std::string_view unit_id, Point aim, std::int8_t side) {
  for (std::uint32_t index = 1; index <= kFlurrySwings; ++index) {
    side = static_cast<std::int8_t>(-side);
    battle.schedule(
        DaggersFlurry{
            .unit_id = std::string(unit_id), .swing_index = index, .aim_x = aim.x, .aim_y = aim.y, .swing_dir = side},
        kFlurryIntervalMs * index);
  }
}

void perform_swing(Battle& battle, std::string_view unit_id, ChainLevel level, ChainStep step, Point aim,
                   std::optional<CancelledSwing> cancelled) {
  GameSimulationState& state = battle.state;
  const Point origin = proj_pos(battle, unit_id);
  auto [stats, weapon] = choose_move(battle, unit_id, level);
  apply_buffs(battle, unit_id, stats);
  double angle = angle_to(origin, aim);
  const std::int8_t natural_side = get_swing_direction(battle, unit_id, level, angle);
  std::int8_t side = natural_side;
  shape_maid_form_swing(battle, unit_id, level, stats, angle, side);

  MeleeAttack& swing = state.melee.start_swing({.source_id = std::string(unit_id),
                                                .stats = stats,
                                                .chain_level = level,
                                                .x = origin.x,
                                                .y = origin.y,
                                                .angle = angle,
                                                .weapon_type = std::string(weapon ? json::name_of(*weapon) : ""),
                                                .swing_direction = side});
  if (weapon == MeleeWeaponType::Whip) swing.tip_radius = traits_of(level).whip_tip_radius;
  swing.instant = weapon == MeleeWeaponType::Claws && is_vampire_true_form(battle, unit_id);
  state.projections.set_melee_cooldown(unit_id, stats.cooldown);
  state.weapons.advance_chain(unit_id, level, step, battle.now());
  state.projections.add_heat(unit_id, kSwingHeat);

  // Each follow-up passes over the units it is not meant for. Their order decides the ids of the timers they set.
  if (weapon == MeleeWeaponType::Chainsaw) rev_chainsaw(battle, unit_id, level, origin, angle);
  try_spend_bloodlust_echo(battle, unit_id, traits_of(level).bloodlust_label, aim);
  queue_clone_echo(battle, unit_id, std::nullopt, angle);
  star_record_chain_swing(battle, unit_id, level);
  note_maid_link(battle, unit_id, cancelled, origin);
  follow_fighter_swing(battle, unit_id, level, angle, stats.swing_duration);
  assassin_gunblade_shot(battle, unit_id, aim);
  follow_with_second_blade(battle, unit_id, level, aim, natural_side, stats.swing_duration);
  if (weapon == MeleeWeaponType::Daggers && level == ChainLevel::C) schedule_flurry(battle, unit_id, aim, side);
}

void reward_heiress_charge(Battle& battle, std::string_view unit_id, ChainLevel level, Point at) {
  constexpr std::array<std::string_view, 3> kNames{"Charged Lunge", "Charged Thrust", "Charged Fleche"};
  if (MeleeAttack* swing = battle.state.melee.first_running(unit_id)) {
    swing->charged = true;
    if (level == ChainLevel::A) {
      swing->block_advantage_ms = swing->block_advantage_ms.value_or(0.0) + kChargedLungeAdvantageMs;
    }
  }
  if (level == ChainLevel::B) battle.state.projections.apply_recovery(unit_id, kChargedThrustRecoveryMs);
  emit_heiress_flash(battle, unit_id, kNames[std::to_underlying(level)], at, 0.0);
}

void reward_vampire_charge(Battle& battle, std::string_view unit_id, Point at) {
  if (MeleeAttack* swing = battle.state.melee.first_running(unit_id)) {
    swing->block_advantage_ms = kCrimsonChargeAdvantageMs;
    if (!is_vampire_true_form(battle, unit_id)) swing->damage = std::round(swing->damage * kCrimsonChargeDamage);
  }
  emit_vampire_flash(battle, unit_id, "Crimson Charge", at, 0.0);
}

}  // namespace

bool execute_chain_swing(Battle& battle, std::string_view unit_id, ChainLevel level, Point aim) {
  const ProjectionState* body = deployed_body(battle, unit_id);
  std::optional<CancelledSwing> cancelled;
  if (!body || !may_swing(battle, *body, unit_id) || !make_way(battle, unit_id, level, cancelled)) return false;

  const ChainStep step = battle.state.weapons.can_chain_to(unit_id, level);
  if (step == ChainStep::Refused) {
    try_spend_bloodlust_repress(battle, unit_id, traits_of(level).bloodlust_label, aim);
    return false;
  }
  if (step == ChainStep::ReverseBeat && !pay_for_reverse_beat(battle, unit_id)) return false;
  perform_swing(battle, unit_id, level, step, aim, cancelled);
  return true;
}

std::int8_t get_swing_direction(const Battle& battle, std::string_view unit_id, std::optional<ChainLevel> level,
                                double angle) {
  bool mirrored = battle.handedness.get(unit_id) == Handedness::Left;
  if (std::fabs(angle) > kPi / 2.0) mirrored = !mirrored;
  if (level == ChainLevel::B) mirrored = !mirrored;
  return mirrored ? -1 : 1;
}

void start_charge_swing(Battle& battle, std::string_view unit_id, ChainLevel level, Point aim) {
  GameSimulationState& state = battle.state;
  if (state.witch_pending_button.contains(unit_id)) return;
  if (!execute_chain_swing(battle, unit_id, level, aim) || !state.melee.freeze_swing(unit_id, 0.0)) return;
  state.witch_pending_button.insert(unit_id, traits_of(level).hold_code);
  state.witch_charge.insert(unit_id, 0.0);
}

void release_charge_swing(Battle& battle, std::string_view unit_id, Charge charge) {
  GameSimulationState& state = battle.state;
  const ChainLevel level = level_of_hold(state.witch_pending_button.take(unit_id));
  state.witch_charge.erase(unit_id);
  MeleeAttack* swing = state.melee.first_frozen(unit_id);
  if (!swing) return;
  swing->frozen = false;
  if (charge == Charge::Partial) return;

  const std::optional<UnitClass> unit_class = class_of(battle, unit_id);
  const Point at = proj_pos(battle, unit_id);
  if (unit_class != UnitClass::Vampire && (unit_class != UnitClass::Heiress || level == ChainLevel::C)) {
    swing->unblockable = true;
  }
  if (unit_class == UnitClass::Witch) {
    add_witch_overheat(battle, unit_id, traits_of(level).chainsaw_overheat);
    emit_witch_flash(battle, unit_id, "Charge Break", at, 0.0);
  } else if (unit_class == UnitClass::Heiress) {
    reward_heiress_charge(battle, unit_id, level, at);
  } else if (unit_class == UnitClass::Vampire) {
    reward_vampire_charge(battle, unit_id, at);
  } else if (is_iron_charger(battle, unit_id)) {
    state.melee.tune_charged_release(unit_id, kIronLauncherHitsAfter, kIronLauncherTimeScale);
  }
}

}  // namespace game::simulation
