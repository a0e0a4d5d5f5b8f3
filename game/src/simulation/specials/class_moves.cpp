#include "game/src/simulation/specials/class_moves.hpp"

#include <string>
#include <vector>

#include "game/src/simulation/combat/swings.hpp"

namespace game::simulation {

void emit_move_flash(Battle& battle, std::string_view unit_id, FlashStyle style, const MoveFlash& flash) {
  battle.result.emit_flash({.move_name = std::string(flash.text),
                            .unit_id = std::string(unit_id),
                            .anim = std::string(flash.anim),
                            .x = flash.at.x,
                            .y = flash.at.y,
                            .attack_angle = flash.angle,
                            .duration_ms = flash.duration_ms,
                            .refresh = flash.refresh,
                            .special_type = style.type,
                            .unit_class = style.unit_class});
}

void recover_through(Battle& battle, std::string_view unit_id, FlashStyle style, const MoveFlash& flash) {
  battle.state.projections.apply_recovery(unit_id, flash.duration_ms);
  emit_move_flash(battle, unit_id, style, flash);
}

void start_move_swing(Battle& battle, std::string_view unit_id, const MoveSwing& swing) {
  const Point at = proj_pos(battle, unit_id);
  const int handed = get_swing_direction(battle, unit_id, std::nullopt, swing.angle);
  battle.state.melee.start_swing({.source_id = std::string(unit_id),
                                  .stats = swing.stats,
                                  .chain_level = swing.chain_level,
                                  .x = at.x,
                                  .y = at.y,
                                  .angle = swing.angle,
                                  .weapon_type = std::string(swing.weapon_type),
                                  .swing_direction = swing.direction.value_or(handed)});
}

std::optional<Target> nearest_grab_target(const Battle& battle, std::string_view unit_id, Point from, double reach) {
  std::vector<Target> candidates = player_targets(battle, unit_id, Teammates::Hit);
  if (const std::optional<Target> fighter = find_nearest_fighter(battle, from, LineOfSight::Required)) {
    candidates.insert(candidates.begin(), *fighter);
  }
  return nearest_target(candidates, from, reach);
}

bool can_be_grabbed(const Battle& battle, const std::optional<Target>& target) {
  return target && !(target->is_unit() && battle.state.projections.is_invuln(target->id));
}

void hurt(Battle& battle, const Target& target, double damage) {
  if (target.is_unit()) {
    battle.state.projections.apply_melee_damage(target.id, damage);
  } else {
    hurt_fighter(battle, target.id, damage);
  }
}

void strike(Battle& battle, const Target& target, double damage, double stagger_ms) {
  hurt(battle, target, damage);
  stagger_target(battle, target, stagger_ms);
}

void show_damage(Battle& battle, const Target& target, double amount, std::optional<std::string_view> source_id) {
  DamageNumberEvent number{.x = target.at.x, .y = target.at.y, .amount = amount};
  if (target.is_unit()) number.victim_id = target.id;
  if (source_id) number.source_id = *source_id;
  battle.result.damage_numbers.push_back(std::move(number));
}

void spawn_tracer(Battle& battle, std::string_view unit_id, const Tracer& tracer, Point at, double angle) {
  constexpr double kHeading = 100.0;  // it stands still; its velocity only carries the direction
  spawn_round(battle, unit_id, {at, angle, kHeading, 0.0, tracer.radius, std::string(tracer.kind), tracer.life_ms});
}

void remove_rounds(Battle& battle, std::string_view unit_id, std::string_view kind) {
  std::erase_if(battle.state.friendly_projectiles,
                [&](const FriendlyProjectile& round) { return is_round_of(round, unit_id, kind); });
}

}  // namespace game::simulation
