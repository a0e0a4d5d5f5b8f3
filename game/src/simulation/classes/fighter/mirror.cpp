// The fighter's super: a rush of five strikes, then a mirror image behind her target that repeats her swings.
#include <cmath>

#include "game/src/simulation/classes/fighter/fighter.hpp"
#include "game/src/simulation/combat/loadout.hpp"
#include "game/src/simulation/combat/verbs.hpp"
#include "game/src/simulation/specials/supers.hpp"
#include "game/src/systems/weapon_tables.hpp"

namespace game::simulation {
namespace {

constexpr std::uint32_t kRushStrikes = 5;
constexpr double kRushIntervalMs = 180.0;
constexpr double kRushStep = 55.0;
constexpr MeleeStats kRushJab{
    .damage = 18.0, .range = 95.0, .arc_width = kPi / 5.0, .swing_duration = 120.0, .knockback = 6.0};
constexpr MeleeStats kRushFinisher{
    .damage = 30.0, .range = 95.0, .arc_width = kPi / 5.0, .swing_duration = 120.0, .knockback = 40.0};

constexpr double kInstallMs = 30000.0;
constexpr double kReformMs = 260.0;
constexpr double kMirrorSight = 460.0;
constexpr double kMirrorFarthest = 140.0;  // behind its target
constexpr double kSameSpot = 1e-6;
constexpr double kMirrorDamageShare = 0.4;

constexpr double kFullStunBar = 100.0;
constexpr double kOwnHitPoints = 20.0;
constexpr double kMirrorHitPoints = 10.0;
constexpr double kStunMs = 1100.0;
constexpr double kStunImmunityMs = 5000.0;
constexpr double kStunBarRestMs = 1200.0;
constexpr double kStunBarDrainPerTick = 0.24;

// The nearest opponent in sight, the smaller id among equals; with none, the arena's centre.
Point mirror_target(const Battle& battle, std::string_view unit_id, Point from) {
  Point target{battle.state.arena.state.width / 2.0, battle.state.arena.state.height / 2.0};
  std::optional<std::pair<double, std::string_view>> best;
  const auto consider = [&](std::string_view id, Point at) {
    const std::pair candidate(distance(from, at), id);
    if (!(candidate.first <= kMirrorSight) || (best && *best <= candidate)) return;
    best = candidate;
    target = at;
  };
  for (const Tavrin& unit : battle.roster) {
    const ProjectionState* body = living_body(battle, unit.id);
    if (body && unit.id != unit_id && !same_team(battle, unit_id, unit.id)) consider(unit.id, position_of(*body));
  }
  for (const Fighter& fighter : battle.state.enemies.fighters) {
    if (fighter.active) consider(fighter.id, position_of(fighter));
  }
  return target;
}

// As far behind the target as she stands in front of it.
Point mirror_position(const Battle& battle, std::string_view unit_id, Point from) {
  const Point target = mirror_target(battle, unit_id, from);
  const double gap = distance(target, from);
  if (gap < kSameSpot) return target;
  return battle.state.arena.apply_knockback(target, angle_to(target, from) + kPi, std::fmin(gap, kMirrorFarthest));
}

// These two answer whether the record lives on.
bool advance_install(Battle& battle, const std::string& unit_id, FighterInstall& install) {
  const ProjectionState* body = living_body(battle, unit_id);
  install.elapsed_ms += kTickMs;
  if (!body || install.elapsed_ms >= kInstallMs) {
    end_chain(battle, unit_id);
    return false;
  }
  const Point mirror = mirror_position(battle, unit_id, position_of(*body));
  install.mirror_x = mirror.x;
  install.mirror_y = mirror.y;
  return true;
}

bool drain_stun_bar(const std::string&, FighterStunBar& bar) {
  bar.immune_ms = std::fmax(bar.immune_ms - kTickMs, 0.0);
  bar.idle_ms += kTickMs;
  if (bar.idle_ms >= kStunBarRestMs && bar.points > 0.0) bar.points = std::fmax(bar.points - kStunBarDrainPerTick, 0.0);
  return bar.points > 0.0 || bar.immune_ms > 0.0;
}

void flash_on_body(Battle& battle, std::string_view unit_id, std::string_view text) {
  if (const ProjectionState* body = find_body(battle, unit_id))
    emit_fighter_flash(battle, unit_id, text, position_of(*body));
}

}  // namespace

void activate_fighter_rush(Battle& battle, std::string_view unit_id, Point aim) {
  battle.state.projections.spend_super_meter(unit_id);
  if (const ProjectionState* body = find_body(battle, unit_id)) {
    const double angle = angle_to(position_of(*body), aim);
    // The rush waits out a whole freeze even when an augment has lifted it.
    for (std::uint32_t i = 0; i < kRushStrikes; ++i) {
      battle.schedule(RushStrike{std::string(unit_id), i + 1, angle}, kSuperFreezeMs + kRushIntervalMs * i);
    }
  }
  battle.schedule(FighterMirrorStart{std::string(unit_id)}, battle.state.super_freeze_frames * kTickMs);
}

void fire_timer(Battle& battle, const RushStrike& strike) {
  ProjectionState* body = deployed_body(battle, strike.unit_id);
  if (!body) return;
  const std::optional<Point> airborne = nearest_juggled_opponent(battle, strike.unit_id, position_of(*body));
  const double angle = airborne ? angle_to(position_of(*body), *airborne) : strike.angle;
  knock_back(battle, *body, angle, kRushStep);
  battle.state.melee.start_swing({.source_id = strike.unit_id,
                                  .stats = strike.strike_index >= kRushStrikes ? kRushFinisher : kRushJab,
                                  .x = body->x,
                                  .y = body->y,
                                  .angle = angle,
                                  .weapon_type = "fists",
                                  .swing_direction = strike.strike_index % 2 == 1 ? 1 : -1});
  battle.state.melee.mark_last_attack_super_strike(strike.unit_id);
}

void fire_timer(Battle& battle, const FighterMirrorStart& start) {
  const ProjectionState* body = living_body(battle, start.unit_id);
  if (!body || !is_class(battle, start.unit_id, UnitClass::Fighter)) return;
  battle.state.fighter_stance.insert(start.unit_id, FighterStance::Gou);
  end_chain(battle, start.unit_id);
  battle.state.fighter_install.insert(start.unit_id, {.mirror_x = body->x, .mirror_y = body->y});
  flash_on_body(battle, start.unit_id, "The Mirror");
}

void fire_timer(Battle& battle, const FighterMirrorSwing& swing) {
  const FighterInstall* install = battle.state.fighter_install.find(swing.unit_id);
  if (!install || !install->mirror_formed() || !living_body(battle, swing.unit_id)) return;

  const MeleeWeaponDef* weapon = effective_primary(battle, swing.unit_id);
  const MeleeWeaponType type = weapon ? weapon->type : MeleeWeaponType::IronFists;
  MeleeStats stats = get_chain_move_stats(type, swing.level).stats;
  stats.damage = std::floor(stats.damage * kInstallDamageFactor * kMirrorDamageShare);
  stats.range *= kInstallRangeFactor;
  MeleeAttack& image = battle.state.melee.start_swing({.source_id = "clone_" + swing.unit_id + "_mirror",
                                                       .stats = stats,
                                                       .chain_level = swing.level,
                                                       .x = install->mirror_x,
                                                       .y = install->mirror_y,
                                                       .angle = swing.angle + kPi,
                                                       .weapon_type = std::string(json::name_of(type))});
  image.hit_ids.push_back(swing.unit_id);
}

void end_the_mirror(Battle& battle, std::string_view unit_id) {
  if (!battle.state.fighter_install.erase(unit_id)) return;
  end_chain(battle, unit_id);
  battle.state.projections.apply_recovery(unit_id, kReformMs);
  flash_on_body(battle, unit_id, "Reform");
}

void feed_fighter_stun_bar(Battle& battle, std::string_view attacker_id, std::string_view victim_id) {
  const std::string owner_id = resolve_clone_id(attacker_id);
  const FighterInstall* install = battle.state.fighter_install.find(owner_id);
  if (!install || !install->mirror_formed() || owner_id == victim_id) return;

  FighterStunBar& bar = battle.state.fighter_stun[victim_id];
  bar.idle_ms = 0.0;
  if (bar.immune_ms > 0.0) return;
  bar.points += attacker_id == owner_id ? kOwnHitPoints : kMirrorHitPoints;
  if (bar.points < kFullStunBar) return;

  bar = {.immune_ms = kStunImmunityMs};
  battle.state.projections.apply_stagger(victim_id, kStunMs);
  end_chain(battle, victim_id);
  flash_on_body(battle, victim_id, "STUN");
}

void update_fighter_installs(Battle& battle) {
  if (battle.state.super_freeze_frames > 0) return;
  battle.state.fighter_install.retain(
      [&](const std::string& unit_id, FighterInstall& install) { return advance_install(battle, unit_id, install); });
  battle.state.fighter_stun.retain(drain_stun_bar);
}

}  // namespace game::simulation
