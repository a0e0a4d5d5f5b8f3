// The bloodlust meter: its income, its drains and the echoes it pays for.
#include <cmath>
#include <string>

#include "game/src/simulation/classes/dictator/internal.hpp"
#include "game/src/simulation/combat/loadout.hpp"
#include "game/src/simulation/combat/swings.hpp"
#include "game/src/systems/weapon_tables.hpp"

namespace game::simulation {
namespace {

using namespace dictator;

constexpr double kFullBloodlust = 300.0;
constexpr double kBloodlustPerBladeHit = 10.0;
constexpr double kBloodlustPerHpLost = 0.4;
constexpr double kSmallestLoss = 1e-9;
constexpr double kWhipFormDrain = 0.05333333333333334;  // per tick
constexpr double kIdleBeforeDecayMs = 3000.0;
constexpr double kIdleDecay = 0.32;  // per tick

constexpr double kEchoCost = 100.0;
constexpr double kEchoWindowMs = 260.0;
constexpr double kEchoDelayMs = 160.0;
constexpr std::string_view kSuperLabel = "S";

// Both are shares of the maximum hit points.
struct HealthDrain {
  double per_second = 0.0;
  double floor = 0.0;
};
constexpr HealthDrain kWhipFormBleed{.per_second = 0.02, .floor = 0.15};
constexpr HealthDrain kFullBarBleed{.per_second = 0.015, .floor = 0.25};

void emit_echo_flash(Battle& battle, std::string_view id, SpecialType type, double angle) {
  emit_move_flash(battle, id, style(type), {.text = "Bloodlust Echo", .at = proj_pos(battle, id), .angle = angle});
}

std::optional<ChainLevel> chain_level_of(std::string_view label) {
  return label.starts_with('M') ? json::enum_from_name<ChainLevel>(label.substr(1)) : std::nullopt;
}

void echo_chain_swing(Battle& battle, std::string_view id, ChainLevel level, double angle) {
  emit_echo_flash(battle, id, SpecialType::Melee, angle);
  const MeleeWeaponDef* weapon = effective_primary(battle, id);
  if (!weapon || !weapon->chain_moves) return;
  MeleeStats stats = get_chain_move_stats(weapon->type, level).stats;
  stats.recovery_ms.reset();
  stats.hit_recovery_ms.reset();
  start_move_swing(battle, id,
                   {.stats = stats,
                    .angle = angle,
                    .weapon_type = json::name_of(weapon->type),
                    .direction = get_swing_direction(battle, id, level, angle)});
}

void echo_special(Battle& battle, std::string_view id, SpecialSlot slot, double angle) {
  const SpecialMoveDef& def = base_move(slot);
  emit_echo_flash(battle, id, def.special_type, angle);
  if (slot == SpecialSlot::C) {
    scissor_nearest(battle, id, proj_pos(battle, id));
    return;
  }
  const std::string_view weapon_type = slot == SpecialSlot::B ? "katana" : kSpecialWeaponType;
  start_move_swing(battle, id, {.stats = *def.melee_stats, .angle = angle, .weapon_type = weapon_type, .direction = 1});
}

void gain_from_damage_taken(Battle& battle, std::string_view id, const ProjectionState& body) {
  const double* seen = battle.state.dictator_hp_seen.find(id);
  if (!seen) return;
  const double loss = *seen - (body.bonus_hp + body.hp) - battle.state.heart_bleed_this_tick.value_or(id, 0.0);
  if (loss > kSmallestLoss) add_dictator_bloodlust(battle, id, loss * kBloodlustPerHpLost);
}

void bleed(Battle& battle, std::string_view id, double hp, double max_hp, HealthDrain drain) {
  const double amount = std::fmin(max_hp * drain.per_second * kTickMs / 1000.0, hp - drain.floor * max_hp);
  if (hp > 0.0 && amount > 0.0) battle.state.projections.spend_hp(id, amount);
}

double decay_bloodlust(Battle& battle, std::string_view id, double amount) {
  double& bloodlust = battle.state.dictator_bloodlust[id];
  bloodlust = std::fmax(bloodlust - amount, 0.0);
  return bloodlust;
}

void keep_bloodlust(Battle& battle, std::string_view id, const ProjectionState& body) {
  const double hp = body.hp;  // both bleeds measure from here, even when they fall in one tick
  gain_from_damage_taken(battle, id, body);
  if (dictator_in_whip_form(battle, id)) {
    const double left = decay_bloodlust(battle, id, kWhipFormDrain);
    bleed(battle, id, hp, body.max_hp, kWhipFormBleed);
    if (hp <= 0.0 || left <= 0.0) exit_whip_form(battle, id);
  }
  if (get_dictator_bloodlust(battle, id) >= kFullBloodlust) bleed(battle, id, hp, body.max_hp, kFullBarBleed);
  battle.state.dictator_hp_seen.insert(id, body.hp + body.bonus_hp);

  const double idle_ms = battle.state.dictator_bloodlust_idle[id] += kTickMs;
  if (idle_ms >= kIdleBeforeDecayMs && !dictator_in_whip_form(battle, id) && get_dictator_bloodlust(battle, id) > 0.0) {
    decay_bloodlust(battle, id, kIdleDecay);
  }
}

}  // namespace

double get_dictator_bloodlust(const Battle& battle, std::string_view id) {
  return battle.state.dictator_bloodlust.value_or(id, 0.0);
}

void add_dictator_bloodlust(Battle& battle, std::string_view id, double amount) {
  if (!is_class(battle, id, UnitClass::Dictator)) return;
  double& bloodlust = battle.state.dictator_bloodlust[id];
  bloodlust = bounded(bloodlust + amount, 0.0, kFullBloodlust);
  if (amount > 0.0) battle.state.dictator_bloodlust_idle.insert(id, 0.0);
}

bool dictator::spend_bloodlust(Battle& battle, std::string_view id, double cost) {
  if (get_dictator_bloodlust(battle, id) < cost) return false;
  decay_bloodlust(battle, id, cost);
  return true;
}

std::optional<bool> note_katana_blood_hit(Battle& battle, std::string_view attacker_id,
                                          std::optional<std::string_view> weapon_type) {
  if (weapon_type != "katana" && weapon_type != "sheathekatana" && weapon_type != "whip") return std::nullopt;
  const std::string owner = resolve_clone_id(attacker_id);
  if (!is_class(battle, owner, UnitClass::Dictator)) return std::nullopt;
  add_dictator_bloodlust(battle, owner, kBloodlustPerBladeHit);
  return true;
}

bool try_spend_bloodlust_echo(Battle& battle, std::string_view id, std::string_view label, Point aim) {
  if (!is_class(battle, id, UnitClass::Dictator) || dictator_in_whip_form(battle, id)) return false;
  if (get_dictator_bloodlust(battle, id) < kEchoCost || label == "MA") return false;

  // A super counts as pressed when its freeze ends.
  const double wait_ms = label == kSuperLabel ? battle.state.super_freeze_frames * kTickMs : 0.0;
  const auto last = battle.state.dictator_last_press.get(id);
  battle.state.dictator_last_press.insert(id, {std::string(label), battle.now() + wait_ms});
  if (!last || last->first != label) return false;
  const double since_ms = battle.now() - last->second;
  if (since_ms < 0.0 || since_ms > kEchoWindowMs) return false;

  spend_bloodlust(battle, id, kEchoCost);
  battle.schedule(BloodlustEcho{.unit_id = std::string(id), .slot = std::string(label), .aim_x = aim.x, .aim_y = aim.y},
                  wait_ms + kEchoDelayMs);
  return true;
}

bool try_spend_bloodlust_repress(Battle& battle, std::string_view id, std::string_view label, Point aim) {
  const auto* last = battle.state.dictator_last_press.find(id);
  return last && last->first == label && try_spend_bloodlust_echo(battle, id, label, aim);
}

void fire_timer(Battle& battle, const BloodlustEcho& echo) {
  const std::string& id = echo.unit_id;
  if (!living_body(battle, id) || dictator_in_whip_form(battle, id)) return;
  const Point aim{echo.aim_x, echo.aim_y};
  const double angle = angle_to(proj_pos(battle, id), aim);
  if (echo.slot == kSuperLabel) {
    emit_echo_flash(battle, id, SpecialType::Melee, angle);
    mark_orbital_strike(battle, id, aim);
  } else if (const std::optional<ChainLevel> level = chain_level_of(echo.slot)) {
    echo_chain_swing(battle, id, *level, angle);
  } else {
    echo_special(battle, id, json::enum_from_name<SpecialSlot>(echo.slot).value_or(SpecialSlot::A), angle);
  }
}

void update_dictator_bloodlust(Battle& battle) {
  for (const Tavrin& unit : battle.roster) {
    if (unit.unit_class != UnitClass::Dictator) continue;
    if (const ProjectionState* body = deployed_body(battle, unit.id)) keep_bloodlust(battle, unit.id, *body);
  }
  age_rekkas(battle.state.dictator_whip_rekka);
}

}  // namespace game::simulation
