#include "game/src/simulation/specials/kinds.hpp"

#include <cmath>

#include "game/src/simulation/classes/dictator/dictator.hpp"
#include "game/src/simulation/classes/fighter/fighter.hpp"
#include "game/src/simulation/classes/maid/maid.hpp"
#include "game/src/simulation/combat/verbs.hpp"
#include "game/src/simulation/specials/class_moves.hpp"
#include "game/src/simulation/specials/detonation.hpp"

namespace game::simulation {
namespace {

constexpr double kRiposteWindowMs = 400.0;
constexpr double kPendingStunGraceMs = 32.0;  // how long Fukiage's stun outlives its swing

// The striker's and the phantom's rounds fly at these speeds, whatever their moves say.
constexpr double kGrenadeSpeed = 300.0;
constexpr double kSemtexSpeed = 240.0;
constexpr double kDartSpeed = 450.0;
constexpr double kSemtexWindupMs = 400.0;
constexpr double kRocketRootShare = 0.45;  // of its recovery

constexpr double kBackstabMs = 100.0;
constexpr double kBackstabGap = 25.0;
constexpr double kThroatSlitStunMs = 500.0;

FriendlyProjectile& launch(Battle& battle, const SpecialCast& cast, double speed, double damage, double radius) {
  return spawn_round(battle, cast.unit_id, {cast.origin, cast.angle(), speed, damage, radius});
}

// The round only marks the spot: its timer does the damage.
FriendlyProjectile& throw_grenade(Battle& battle, const SpecialCast& cast, double speed, double radius) {
  const SpecialMoveDef& def = cast.def;
  battle.schedule(GrenadeDetonate{cast.unit_id, cast.origin.x, cast.origin.y, def.aoe_radius.value(),
                                  def.projectile_damage.value(), def.stun_duration.value()},
                  def.fuse_ms.value());
  FriendlyProjectile& grenade = launch(battle, cast, speed, 0.0, radius);
  grenade.aoe_radius = def.aoe_radius;
  grenade.bouncy = true;
  return grenade;
}

void throw_semtex(Battle& battle, const SpecialCast& cast) {
  battle.state.projections.apply_stagger(cast.unit_id, kSemtexWindupMs);
  FriendlyProjectile& charge = launch(battle, cast, kSemtexSpeed, 0.0, 4.0);
  charge.aoe_radius = cast.def.aoe_radius;
  charge.is_semtex = true;
}

void blow_poison_dart(Battle& battle, const SpecialCast& cast) {
  FriendlyProjectile& dart = launch(battle, cast, kDartSpeed, cast.def.projectile_damage.value(), 2.0);
  dart.dot_damage = cast.def.dot_damage;
  dart.dot_duration_ms = cast.def.dot_duration_ms;
  dart.dot_tick_ms = cast.def.dot_tick_ms;
}

void throw_form_grenade(Battle& battle, const SpecialCast& cast) {
  battle.state.maid_form_cast_until.insert(cast.unit_id, battle.now() + cast.def.recovery_ms);
  throw_grenade(battle, cast, cast.def.projectile_speed.value(), 5.0).kind = "maid_form_grenade";
}

void fire_form_rocket(Battle& battle, const SpecialCast& cast) {
  const SpecialMoveDef& def = cast.def;
  battle.state.maid_form_root_until.insert(cast.unit_id, battle.now() + kRocketRootShare * def.recovery_ms);
  FriendlyProjectile& rocket = launch(battle, cast, def.projectile_speed.value(), def.projectile_damage.value(), 6.0);
  rocket.aoe_radius = def.aoe_radius;
  rocket.kind = "maid_form_rocket";
}

void throw_form_knife(Battle& battle, const SpecialCast& cast) {
  const SpecialMoveDef& def = cast.def;
  battle.state.maid_form_cast_until.insert(cast.unit_id, battle.now() + def.recovery_ms);
  launch(battle, cast, def.projectile_speed.value(), def.projectile_damage.value(), 3.0).kind = "maid_form_knife";
}

void plant_or_detonate_c4(Battle& battle, const SpecialCast& cast) {
  if (const std::optional<C4Detonation> charge = battle.state.class_specials.detonate_c4(cast.unit_id)) {
    blast_c4(battle, cast.unit_id, *charge);
  } else {
    battle.state.class_specials.plant_c4(cast.unit_id, cast.origin);
  }
}

ActiveMovement movement_to(const SpecialCast& cast, MovementType type, Point target, double duration_ms) {
  return {.unit_id = cast.unit_id,
          .type = type,
          .start_x = cast.origin.x,
          .start_y = cast.origin.y,
          .target_x = target.x,
          .target_y = target.y,
          .duration_ms = duration_ms,
          .melee_stats = cast.def.melee_stats};
}

void backstep(Battle& battle, const SpecialCast& cast) {
  const SpecialMoveDef& def = cast.def;
  const Point target = battle.state.arena.apply_knockback(cast.origin, cast.angle() + kPi, def.move_distance.value());
  ActiveMovement step = movement_to(cast, MovementType::Backstep, target, def.move_duration_ms.value());
  step.invuln_ms = def.invuln_duration_ms.value();
  step.counter_on_hit = def.counter_on_hit.value_or(false);
  step.counter_stats = def.counter_melee_stats;
  battle.state.class_specials.start_movement(step);
  battle.state.projections.apply_invuln(cast.unit_id, step.invuln_ms);
}

void slide(Battle& battle, const SpecialCast& cast, double length) {
  const Point target = battle.state.arena.apply_knockback(cast.origin, cast.angle(), length);
  battle.state.class_specials.start_movement(
      movement_to(cast, MovementType::Slide, target, cast.def.move_duration_ms.value()));
}

// She lands on her own side of the fighter, through any obstacle.
void backstab(Battle& battle, const SpecialCast& cast) {
  const std::optional<Target> victim = find_nearest_fighter(battle, cast.origin, LineOfSight::Ignored);
  if (!victim) return;
  const Point target = point_along(victim->at, angle_to(cast.origin, victim->at) + kPi, kBackstabGap);
  battle.state.class_specials.start_movement(movement_to(cast, MovementType::Teleport, target, kBackstabMs));
}

void slit_throat(Battle& battle, const SpecialCast& cast) {
  const std::optional<Target> victim = find_nearest_fighter(battle, cast.origin, LineOfSight::Required);
  if (!victim || distance(cast.origin, victim->at) > cast.def.grab_range.value()) return;
  hurt_target(battle, *victim, cast.unit_id, cast.def.grab_damage.value());
  battle.state.enemies.apply_fighter_stagger(victim->id, kThroatSlitStunMs);
  battle.state.projections.apply_recovery(cast.unit_id, cast.def.recovery_ms);
}

void swing(Battle& battle, const SpecialCast& cast) {
  const SpecialMoveDef& def = cast.def;
  if (def.id == "fighter_A" && def.stun_duration_ms) {
    battle.state.pending_special_stun.insert(cast.unit_id, *def.stun_duration_ms);
    battle.schedule(ClearSpecialStun{cast.unit_id}, def.melee_stats->swing_duration + kPendingStunGraceMs);
  }
  start_move_swing(battle, cast.unit_id, {.stats = *def.melee_stats, .angle = cast.angle(), .direction = 1});
}

}  // namespace

void execute_special_melee(Battle& battle, const SpecialCast& cast) {
  const SpecialMoveDef& def = cast.def;
  if (!def.melee_stats) return;
  if (def.id == "dictator_B") return begin_domination(battle, cast.unit_id, def, cast.aim);
  if (def.id == "sentinel_C") {
    battle.state.parry.activate_enhanced_parry(cast.unit_id, kRiposteWindowMs);
    return battle.state.projections.apply_recovery(cast.unit_id, def.recovery_ms);
  }

  const double whole_move_ms = move_length_ms(def);
  if (def.ray_width) {
    battle.state.active_ray_specials.push_back(ActiveRaySpecial::cast(cast.unit_id, def, cast.angle()));
    if (def.id == "operator_B") shield_tetsuzanko(battle, cast.unit_id, whole_move_ms);
  } else if (def.id == "operator_C") {
    schedule_stomp(battle, cast.unit_id, def);
  } else {
    swing(battle, cast);
  }
  battle.state.projections.apply_recovery(cast.unit_id, whole_move_ms);
}

void execute_special_projectile(Battle& battle, const SpecialCast& cast) {
  const std::string& id = cast.def.id;
  if (id == "striker_A") throw_grenade(battle, cast, kGrenadeSpeed, 4.0);
  if (id == "striker_C") throw_semtex(battle, cast);
  if (id == "phantom_C") blow_poison_dart(battle, cast);
  if (id == "operator_form_A") throw_form_grenade(battle, cast);
  if (id == "operator_form_B") fire_form_rocket(battle, cast);
  if (id == "operator_form_C") throw_form_knife(battle, cast);
}

// Anywhere on the field, and as many as the cooldown allows.
void execute_special_placement(Battle& battle, const SpecialCast& cast) {
  const SpecialMoveDef& def = cast.def;
  if (!def.placement_type) return;
  if (def.placement_type == PlacementType::C4) return plant_or_detonate_c4(battle, cast);

  ClassSpecialSystem& specials = battle.state.class_specials;
  const std::string id = "placement_" + std::to_string(specials.next_placement_id++);
  specials.placements.push_back(
      {id, cast.unit_id, *def.placement_type, cast.aim.x, cast.aim.y, def.placement_duration_ms.value(), def});
  if (def.placement_type == PlacementType::Barrier) {
    const double width = def.barrier_width.value();
    const double height = def.barrier_height.value();
    battle.state.arena.add_temporary_obstacle("barrier_" + id, cast.aim.x - width / 2.0, cast.aim.y - height / 2.0,
                                              width, height);
  }
}

void execute_special_movement(Battle& battle, const SpecialCast& cast) {
  const std::string& id = cast.def.id;
  if (id == "sentinel_A") backstep(battle, cast);
  if (id == "sentinel_B" || id == "fighter_B" || id == "fighter_gou_B")
    slide(battle, cast, cast.def.move_distance.value());
  if (id == "phantom_A") backstab(battle, cast);
}

void execute_special_grab(Battle& battle, const SpecialCast& cast) {
  const std::string& id = cast.def.id;
  if (id == "dictator_C")
    slide(battle, cast, std::fmin(distance(cast.origin, cast.aim), cast.def.move_distance.value()));
  if (id == "fighter_C") begin_karakusa(battle, cast.unit_id, cast.def);
  if (id == "phantom_B") slit_throat(battle, cast);
}

}  // namespace game::simulation
