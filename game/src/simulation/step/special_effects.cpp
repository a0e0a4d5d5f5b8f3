#include "game/src/simulation/classes/dictator/dictator.hpp"
#include "game/src/simulation/classes/fighter/fighter.hpp"
#include "game/src/simulation/classes/heiress/heiress.hpp"
#include "game/src/simulation/combat/verbs.hpp"
#include "game/src/simulation/queries.hpp"
#include "game/src/simulation/step/phases.hpp"
#include "game/src/systems/special_moves.hpp"

namespace game::simulation {
namespace {

constexpr double kTurretRoundSpeed = 400.0;
constexpr double kTurretRoundRadius = 2.0;
constexpr double kRiposteRecoveryMs = 220.0;
constexpr double kMissedRiposteRecoveryMs = 700.0;
constexpr double kSecondIntentionMs = 700.0;

std::vector<EnemyRef> enemy_refs(const Battle& battle) {
  std::vector<EnemyRef> refs;
  for (const Fighter& fighter : battle.state.enemies.fighters) {
    if (fighter.active) refs.push_back({fighter.id, fighter.x, fighter.y});
  }
  return refs;
}

// The killing tick shows no number.
void apply_poison(Battle& battle, const DotTick& tick) {
  hurt_fighter(battle, tick.target_id, tick.damage);
  if (const Fighter* fighter = active_fighter(battle, tick.target_id)) {
    battle.result.emit_damage_dealt(std::nullopt, fighter->position(), tick.damage);
  }
}

void explode(Battle& battle, const TriggeredMine& mine) {
  for (const Target& fighter : fighter_targets(battle)) {
    if (distance(position_of(mine), fighter.at) > mine.radius) continue;
    hurt_fighter(battle, fighter.id, mine.damage);
    battle.result.emit_damage_dealt(std::nullopt, fighter.at, mine.damage);
  }
  battle.result.emit_explosion(position_of(mine), mine.radius);
}

void fire_turret(Battle& battle, const TurretShot& shot) {
  const Point from{shot.from_x, shot.from_y};
  const RoundLaunch launch{from, angle_to(from, {shot.to_x, shot.to_y}), kTurretRoundSpeed, shot.damage,
                           kTurretRoundRadius};
  spawn_round(battle, {}, launch).source_id.reset();
}

void swing_on_arrival(Battle& battle, const ActiveMovement& move) {
  const Point at{move.target_x, move.target_y};
  const auto swing = [&](const MeleeStats& stats, double angle) {
    battle.state.melee.start_swing({.source_id = move.unit_id,
                                    .stats = stats,
                                    .x = at.x,
                                    .y = at.y,
                                    .angle = angle,
                                    .weapon_type = kSpecialWeaponType});
  };
  const std::optional<Target> fighter = find_nearest_fighter(battle, at, LineOfSight::Ignored);

  if (move.counter_on_hit && move.was_hit && move.counter_stats) {
    const auto target =
        fighter ? fighter : nearest_target(player_targets(battle, move.unit_id, Teammates::Hit), at, kAnyRange);
    if (target) swing(*move.counter_stats, angle_to(at, target->at));
  }
  if (!move.melee_stats || !fighter) return;
  if (move.type == MovementType::Slide) swing(*move.melee_stats, angle_to({move.start_x, move.start_y}, at));
  if (move.type == MovementType::Teleport) swing(*move.melee_stats, angle_to(at, fighter->at));
}

void recover_from_riposte(Battle& battle, const ActiveMovement& move) {
  const std::string& id = move.unit_id;
  battle.state.projections.apply_recovery(id, move.was_hit ? kRiposteRecoveryMs : kMissedRiposteRecoveryMs);
  if (move.was_hit && unit_has_build_modifier(battle, id, Modifier::SecondIntention)) {
    battle.state.heiress_counter.insert(id, kSecondIntentionMs);
    emit_heiress_flash(battle, id, "Second Intention", proj_pos(battle, id), 0.0);
  }
}

void finish_movement(Battle& battle, const ActiveMovement& move) {
  const std::string& id = move.unit_id;
  if (!deployed_body(battle, id)) return;
  battle.state.projections.move_projection(id, move.target_x, move.target_y);
  swing_on_arrival(battle, move);

  const std::optional<UnitClass> unit_class = class_of(battle, id);
  if (unit_class == UnitClass::Heiress && move.type == MovementType::Backstep && move.counter_on_hit) {
    recover_from_riposte(battle, move);
  } else if (unit_class == UnitClass::Dictator && move.type == MovementType::Slide) {
    resolve_neck_scissor(battle, id);
  } else if (unit_class) {
    const SpecialSlot slot = move.type == MovementType::Slide ? SpecialSlot::B : SpecialSlot::A;
    const bool in_gou = unit_class == UnitClass::Fighter && get_fighter_stance(battle, id) == FighterStance::Gou;
    const SpecialMoveDef& def = in_gou ? fighter_gou_special(slot) : get_special_def(*unit_class, slot);
    battle.state.projections.apply_recovery(id, def.recovery_ms);
  }
}

void carry_moving_units(GameSimulationState& state) {
  for (auto&& [id, body] : state.projections.projections) {
    const std::optional<Point> on_path = state.class_specials.get_movement_position(id);
    if (!body.is_deployed || !on_path) continue;
    const Point at = state.arena.clamp(*on_path);
    body.x = at.x;
    body.y = at.y;
  }
}

}  // namespace

void update_special_effects(Battle& battle) {
  const ClassSpecialUpdateResult effects = battle.state.class_specials.update(kTickMs, enemy_refs(battle));
  for (const DotTick& tick : effects.dot_ticks) apply_poison(battle, tick);
  for (const TriggeredMine& mine : effects.triggered_mines) explode(battle, mine);
  for (const TurretShot& shot : effects.turret_shots) fire_turret(battle, shot);
  for (const ActiveMovement& move : effects.finished_movements) finish_movement(battle, move);
  for (const std::string& id : effects.expired_placements)
    battle.state.arena.remove_temporary_obstacles("barrier_" + id);
  carry_moving_units(battle.state);
}

}  // namespace game::simulation
