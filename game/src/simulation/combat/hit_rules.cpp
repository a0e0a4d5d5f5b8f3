#include "game/src/simulation/combat/hit_rules.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <utility>

#include "game/src/simulation/classes/assassin/assassin.hpp"
#include "game/src/simulation/classes/dictator/dictator.hpp"
#include "game/src/simulation/classes/heiress/heiress.hpp"
#include "game/src/simulation/classes/star/star.hpp"
#include "game/src/simulation/classes/vampire/vampire.hpp"
#include "game/src/simulation/classes/witch/witch.hpp"
#include "game/src/simulation/combat/hits.hpp"
#include "game/src/simulation/combat/loadout.hpp"
#include "game/src/simulation/combat/verbs.hpp"
#include "game/src/simulation/specials/supers.hpp"

namespace game::simulation {
namespace {

// By chain level; a swing outside a chain counts as A.
constexpr std::array kHitstunMs{300.0, 350.0, 400.0};
constexpr std::array kBlockPush{8.0, 12.0, 18.0};

constexpr double kHeavyFighterHp = 400.0;
constexpr double kChipShare = 0.15;
constexpr double kBlockEffectOffset = 15.0;

struct CriticalEdge {
  double damage = 1.0;
  double bonus_hitstun_ms = 0.0;
  bool marks_critical = false;
};
constexpr CriticalEdge kSaberEdge{1.4, 120.0, true};
constexpr CriticalEdge kWhipEdge{1.8, 140.0, true};
constexpr CriticalEdge kGreatswordEdge{2.0, 0.0, false};
constexpr double kWhipEdgeFrom = 0.86;  // share of the swing's range
constexpr double kGreatswordEdgeFrom = 0.82;
constexpr double kGreatswordFlashMs = 260.0;

constexpr double kBleedPerHit = 25.0;
constexpr double kBleedBurstsAt = 100.0;
constexpr double kBleedBurstShare = 0.25;  // of maximum hit points
constexpr double kRailgunChargePerDamage = 0.9;

// Announces the edge that the hit landed with, if any.
std::optional<CriticalEdge> strike_critical_edge(Battle& battle, const Hit& hit, Point target) {
  constexpr std::string_view kText = "Critical Edge!";
  const MeleeAttack& swing = *hit.swing;
  const double away = distance(position_of(swing), target);
  if (swing.weapon_type == "saber" && away >= heiress_critical_edge_range_frac(battle, hit.source_id) * swing.range) {
    emit_heiress_flash(battle, hit.source_id, kText, target, hit.hit_angle);
    heiress_critical_edge_refill(battle, hit.source_id);
    return kSaberEdge;
  }
  if (swing.weapon_type == "whip" && away >= kWhipEdgeFrom * swing.range) {
    emit_dictator_flash(battle, hit.source_id, kText, target);
    return kWhipEdge;
  }
  if (swing.weapon_type == "greatsword" && away >= kGreatswordEdgeFrom * swing.range) {
    emit_star_flash(battle, hit.source_id, kText, target, hit.hit_angle, kGreatswordFlashMs, SpecialType::Melee);
    return kGreatswordEdge;
  }
  return std::nullopt;
}

double melee_meter_gain(std::span<const ChainLevel> history) {
  if (history.empty()) return 5.0;
  const auto swings = static_cast<double>(history.size());
  const bool varied = std::ranges::adjacent_find(history, std::not_equal_to()) != history.end();
  return varied ? std::fmin(3.0 * swings, 15.0) + 15.0 : std::fmin(2.0 * swings, 10.0) + 10.0;
}

std::optional<std::string> weapon_name(const Battle& battle, const MeleeAttack& swing) {
  if (swing.weapon_type) return swing.weapon_type;
  const WeaponLoadout* loadout = get_unit_loadout(battle, swing.source_id);
  return loadout ? std::optional(std::string(json::name_of(loadout->primary.type))) : std::nullopt;
}

}  // namespace

void process_melee_hit(Battle& battle, const MeleeHitResult& touch) {
  const MeleeAttack* swing = battle.state.melee.find_active_attack(touch.attack_id);
  const Hit hit{touch, swing ? std::optional(*swing) : std::nullopt};
  if (Fighter* fighter = active_fighter(battle, hit.target_id)) {
    process_fighter_hit(battle, hit, *fighter);
  } else if (ProjectionState* body = deployed_body(battle, hit.target_id)) {
    process_player_hit(battle, hit, *body);
  }
}

double build_melee_damage_mult(const Battle& battle, std::string_view unit_id) {
  const CompiledStats stats = unit_build_stats(battle, unit_id);
  const bool after_b = battle.state.skill_after_b_ms.value_or(unit_id, 0.0) > 0.0;
  return after_b ? stats.melee_damage_mult * (1.0 + stats.b_special_damage_bonus) : stats.melee_damage_mult;
}

void Blow::scale(double factor) { damage = std::round(damage * factor); }

void apply_build_damage(const Battle& battle, std::string_view unit_id, Blow& blow) {
  const double factor = build_melee_damage_mult(battle, unit_id);
  if (factor != 1.0) blow.scale(factor);
}

void apply_swing_bonuses(Battle& battle, const Hit& hit, Point target, Blow& blow) {
  if (!hit.swing) return;
  if (hit.swing->super_strike && is_juggled(battle, hit.target_id)) blow.damage *= 2.0;
  if (const std::optional<CriticalEdge> edge = strike_critical_edge(battle, hit, target)) {
    blow.scale(edge->damage);
    blow.bonus_hitstun_ms = edge->bonus_hitstun_ms;
    blow.critical = edge->marks_critical;
  }
}

double hitstun_ms(std::optional<ChainLevel> level) {
  return kHitstunMs[std::to_underlying(level.value_or(ChainLevel::A))];
}

double with_pending_stun(Battle& battle, std::string_view unit_id, double least_ms) {
  const double pending_ms = battle.state.pending_special_stun.value_or(unit_id, 0.0);
  if (pending_ms == 0.0) return least_ms;
  battle.state.pending_special_stun.erase(unit_id);
  return std::fmax(pending_ms, least_ms);
}

std::optional<double> build_up_bleed(Battle& battle, std::string_view attacker_id, std::string_view target_id,
                                     double target_max_hp) {
  const WeaponLoadout* loadout = get_unit_loadout(battle, resolve_clone_id(attacker_id));
  if (!loadout || loadout->primary.type != MeleeWeaponType::Chainsaw) return std::nullopt;
  double& buildup = battle.state.bleed_buildup[target_id];
  buildup += kBleedPerHit;
  if (!(buildup >= kBleedBurstsAt)) return std::nullopt;
  battle.state.bleed_buildup.erase(target_id);
  return std::round(kBleedBurstShare * target_max_hp);
}

void announce_bleed_burst(Battle& battle, std::string_view attacker_id, Point at) {
  battle.result.damage_numbers.back().is_combo_finisher = true;
  emit_witch_flash(battle, attacker_id, "Bleed", at, 0.0);
}

void credit_class_hit(Battle& battle, std::string_view attacker_id, double damage) {
  vampire_note_hit(battle, attacker_id);
  if (is_class(battle, attacker_id, UnitClass::Assassin)) assassin_credit_hit(battle, attacker_id, damage);
  if (damage > 0.0) star_add_railgun_charge(battle, attacker_id, kRailgunChargePerDamage * damage);
}

void gain_melee_meter(Battle& battle, std::string_view attacker_id) {
  if (is_super_draining(battle, attacker_id)) return;
  gain_super_meter(battle, attacker_id, melee_meter_gain(battle.state.weapons.get_chain_history(attacker_id)),
                   MeterSource::Hit);
}

bool is_super_draining(const Battle& battle, std::string_view unit_id) {
  return battle.state.genei_jin_state.contains(unit_id) || battle.state.super_buffs.contains(unit_id);
}

void reward_charged_heiress_hit(Battle& battle, const Hit& hit) {
  if (!hit.swing || !hit.swing->charged || !is_class(battle, hit.source_id, UnitClass::Heiress)) return;
  if (hit.level() == ChainLevel::B) battle.state.projections.clear_stagger(hit.source_id);
  grant_decree_buff(battle, hit.source_id, kDecreeMega);
}

void shorten_recovery(Battle& battle, const Hit& hit) {
  MeleeAttack* live = battle.state.melee.find_active_attack(hit.attack_id);
  if (live && live->hit_recovery_ms) live->recovery_timer = std::fmin(live->recovery_timer, *live->hit_recovery_ms);
}

void emit_melee_hit(Battle& battle, const Hit& hit, const Blow& blow, Point target, double target_radius) {
  const Point at = point_along(target, hit.hit_angle, -target_radius);
  MeleeHitEvent event{.x = at.x, .y = at.y, .knockback_angle = hit.hit_angle, .source = hit.swinger()};
  if (blow.critical) event.critical = true;
  if (hit.swing) {
    event.weapon_type = weapon_name(battle, *hit.swing);
    note_whip_special_land(battle, hit.source_id, event.weapon_type);
    event.blood = note_katana_blood_hit(battle, hit.source_id, event.weapon_type);
  }
  battle.result.melee_hits.push_back(std::move(event));
}

void log_chain_hit(const Battle& battle, std::string_view attacker_id, Fighter& fighter) {
  if (!(fighter.def.hp >= kHeavyFighterHp)) return;
  if (!fighter.chain_hit_log) fighter.chain_hit_log.emplace();
  fighter.chain_hit_log->push_back({.time = battle.now(), .source_id = std::string(attacker_id)});
}

double block_chip(double damage) { return std::round(kChipShare * damage); }

double blockstun_ms(const Hit& hit) {
  return std::fmax(kBlockstunMs + (hit.swing ? hit.swing->block_advantage_ms.value_or(0.0) : 0.0), 0.0);
}

double block_push(std::optional<ChainLevel> level) {
  return kBlockPush[std::to_underlying(level.value_or(ChainLevel::A))];
}

void emit_block_effect(Battle& battle, const Hit& hit, Point blocker) {
  battle.result.emit_block(point_along(blocker, hit.hit_angle, -kBlockEffectOffset), hit.hit_angle);
}

}  // namespace game::simulation
