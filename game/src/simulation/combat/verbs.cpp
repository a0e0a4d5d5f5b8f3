#include "game/src/simulation/combat/verbs.hpp"

#include <cmath>
#include <limits>
#include <utility>

namespace game::simulation {
namespace {

constexpr double kLaunchMs = 1500.0;
constexpr double kRefreshBudgetMs = 1250.0;
constexpr double kRefreshMs = 250.0;
constexpr double kLongestHangMs = 1800.0;

}  // namespace

std::string resolve_clone_id(std::string_view id) {
  if (!is_clone_id(id)) return std::string(id);
  const std::size_t first = id.find('_');
  const std::size_t last = id.rfind('_');
  return first == last ? std::string() : std::string(id.substr(first + 1, last - first - 1));
}

bool hurt_fighter(Battle& battle, std::string_view fighter_id, double amount) {
  const bool killed = battle.state.enemies.damage_fighter(fighter_id, amount);
  if (killed) battle.state.score += kKillScore;
  return killed;
}

void hurt_target(Battle& battle, const Target& target, std::string_view attacker_id, double amount) {
  if (target.is_unit()) {
    battle.state.projections.apply_melee_damage(target.id, amount);
    battle.result.emit_damage_taken(target.id, target.at, amount);
  } else {
    hurt_fighter(battle, target.id, amount);
    battle.result.emit_damage_dealt(std::string(attacker_id), target.at, amount);
  }
}

void stagger(Battle& battle, std::string_view id, double ms) {
  if (deployed_body(battle, id)) {
    battle.state.projections.apply_stagger(id, ms);
  } else {
    battle.state.enemies.apply_fighter_stagger(id, ms);
  }
}

void stagger_target(Battle& battle, const Target& target, double ms) {
  if (target.is_unit()) {
    battle.state.projections.apply_stagger(target.id, ms);
  } else {
    battle.state.enemies.apply_fighter_stagger(target.id, ms);
  }
}

void move_entity(Battle& battle, std::string_view id, Point to) {
  if (deployed_body(battle, id)) {
    battle.state.projections.move_projection(id, to.x, to.y);
  } else if (Fighter* fighter = active_fighter(battle, id)) {
    fighter->move_to(to);
  }
}

void move_target(Battle& battle, const Target& target, Point to) {
  if (target.is_unit()) {
    battle.state.projections.move_projection(target.id, to.x, to.y);
  } else if (Fighter* fighter = active_fighter(battle, target.id)) {
    fighter->move_to(to);
  }
}

void knock_back_entity(Battle& battle, std::string_view id, double angle, double distance) {
  if (ProjectionState* body = deployed_body(battle, id)) {
    knock_back(battle, *body, angle, distance);
  } else if (Fighter* fighter = active_fighter(battle, id)) {
    knock_back(battle, *fighter, angle, distance);
  }
}

void end_chain(Battle& battle, std::string_view unit_id) {
  battle.state.weapons.reset_chain(unit_id);
  battle.state.chain_damage_accum.erase(unit_id);
}

void regen_ether_scaled(Battle& battle, std::string_view unit_id, double amount) {
  battle.state.projections.regen_ether(unit_id, amount * unit_build_stats(battle, unit_id).ether_regen_mult);
}

bool pay_weapon_cost(Battle& battle, std::string_view unit_id, double cost) {
  ProjectionSystem& bodies = battle.state.projections;
  return unit_has_upgrade(battle, unit_id, UpgradeId::BloodMagic) ? bodies.spend_hp(unit_id, cost)
                                                                  : bodies.spend_ether(unit_id, cost);
}

void launch_victim(Battle& battle, std::string_view victim_id, std::string_view juggler_id, JuggleHold hold) {
  const std::optional<Point> at = entity_pos(battle, victim_id);
  if (!at) return;
  battle.result.emit_flash({.move_name = "LAUNCHED",
                            .unit_id = std::string(victim_id),
                            .x = at->x,
                            .y = at->y,
                            .duration_ms = kLaunchMs,
                            .unit_class = class_of(battle, juggler_id).value_or(UnitClass::Operator)});
  stagger(battle, victim_id, kLaunchMs);
  battle.state.juggles.insert(victim_id, {.remaining_ms = kLaunchMs,
                                          .juggler_id = std::string(juggler_id),
                                          .refresh_budget_ms = kRefreshBudgetMs,
                                          .requires_super = hold == JuggleHold::RequiresSuper});
}

const JuggleEntry* lengthen_juggle(Battle& battle, std::string_view victim_id) {
  JuggleEntry* juggle = battle.state.juggles.find(victim_id);
  if (!juggle) return nullptr;
  const double headroom = std::fmax(kLongestHangMs - juggle->remaining_ms, 0.0);
  const double added = std::fmin(std::fmin(juggle->refresh_budget_ms, kRefreshMs), headroom);
  juggle->refresh_budget_ms -= added;
  juggle->remaining_ms += added;
  return juggle;
}

void refresh_juggle_on_hit(Battle& battle, std::string_view victim_id) {
  if (const JuggleEntry* juggle = lengthen_juggle(battle, victim_id)) stagger(battle, victim_id, juggle->remaining_ms);
}

void launch_or_refresh(Battle& battle, std::string_view victim_id, std::string_view juggler_id) {
  if (is_juggled(battle, victim_id)) {
    refresh_juggle_on_hit(battle, victim_id);
  } else {
    launch_victim(battle, victim_id, juggler_id);
  }
}

void try_melee_launch(Battle& battle, const MeleeAttack& swing, std::string_view victim_id) {
  const std::string owner = resolve_clone_id(swing.source_id);
  if (is_juggled(battle, victim_id) || swing.hit_after_progress) {
    launch_or_refresh(battle, victim_id, owner);
  } else if (battle.state.super_buffs.contains(owner) && is_class(battle, owner, UnitClass::Agent)) {
    launch_victim(battle, victim_id, owner, JuggleHold::RequiresSuper);
  }
}

std::optional<Point> nearest_juggled_opponent(const Battle& battle, std::string_view unit_id, Point from) {
  std::optional<Point> nearest;
  for (const auto& [victim_id, juggle] : battle.state.juggles) {
    if (victim_id == unit_id || same_team(battle, unit_id, victim_id)) continue;
    if (on_side_of(battle, unit_id, {.id = victim_id, .kind = TargetKind::Fighter})) continue;
    const std::optional<Point> at = entity_pos(battle, victim_id);
    if (at && (!nearest || distance(from, *at) < distance(from, *nearest))) nearest = at;
  }
  return nearest;
}

FriendlyProjectile friendly_projectile(std::string_view source_id, Point at, double vx, double vy, double damage,
                                       double radius) {
  return {.x = at.x,
          .y = at.y,
          .vx = vx,
          .vy = vy,
          .damage = damage,
          .radius = radius,
          .source_id = std::string(source_id)};
}

FriendlyProjectile& spawn_round(Battle& battle, std::string_view source_id, RoundLaunch launch) {
  FriendlyProjectile round = friendly_projectile(source_id, launch.at, launch.speed * std::cos(launch.angle),
                                                 launch.speed * std::sin(launch.angle), launch.damage, launch.radius);
  round.kind = std::move(launch.kind);
  round.max_age_ms = launch.max_age_ms;
  return battle.state.friendly_projectiles.emplace_back(std::move(round));
}

std::optional<Target> find_nearest_fighter(const Battle& battle, Point from, LineOfSight sight) {
  std::optional<Target> nearest;
  double least = std::numeric_limits<double>::infinity();
  for (const Fighter& fighter : battle.state.enemies.fighters) {
    const double away = distance(from, fighter.position());
    if (!fighter.active || !(away < least)) continue;
    if (sight == LineOfSight::Required && battle.state.arena.is_blocked_by_obstacle(from, fighter.position())) continue;
    least = away;
    nearest = Target{fighter.id, fighter.position()};
  }
  return nearest;
}

}  // namespace game::simulation
