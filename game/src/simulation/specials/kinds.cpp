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

// The striker's and the phantom's rounds fly at these speeds and blast this wide, whatever their moves say.
constexpr double kGrenadeSpeed = 300.0;
constexpr double kGrenadeRadius = 60.0;
constexpr double kSemtexSpeed = 240.0;
constexpr double kSemtexRadius = 50.0;
constexpr double kDartSpeed = 450.0;
constexpr double kSemtexWindupMs = 400.0;
constexpr double kRocketRootShare = 0.45;  // of its recovery

// What a move's absent members stand for.
constexpr double kGrenadeDamage = 25.0;
constexpr double kGrenadeStunMs = 300.0;
constexpr double kGrenadeFuseMs = 1500.0;
constexpr double kDartDamage = 8.0;
constexpr double kFormGrenadeSpeed = 230.0;
constexpr double kFormGrenadeRadius = 70.0;
constexpr double kFormGrenadeDamage = 28.0;
constexpr double kFormGrenadeStunMs = 350.0;
constexpr double kFormGrenadeFuseMs = 1100.0;
constexpr double kRocketSpeed = 430.0;
constexpr double kRocketDamage = 46.0;
constexpr double kKnifeSpeed = 620.0;
constexpr double kKnifeDamage = 14.0;
constexpr double kBackstepInvulnMs = 200.0;
constexpr double kDashLength = 140.0;
constexpr double kDashMs = 220.0;
constexpr double kScissorLength = 110.0;
constexpr double kScissorMs = 240.0;
constexpr double kThroatSlitDamage = 45.0;

// These do not read their move's distances and times.
constexpr double kBackstepLength = 80.0;
constexpr double kBackstepMs = 200.0;
constexpr double kSlideTackleLength = 120.0;
constexpr double kSlideTackleMs = 250.0;
constexpr double kBackstabMs = 100.0;
constexpr double kBackstabGap = 25.0;
constexpr double kThroatSlitReach = 35.0;
constexpr double kThroatSlitStunMs = 500.0;

constexpr double kMineLifeMs = 15000.0;
constexpr double kBarrierLifeMs = 5000.0;
constexpr double kTurretLifeMs = 8000.0;
constexpr double kBarrierWidth = 80.0;
constexpr double kBarrierHeight = 20.0;

FriendlyProjectile& launch(Battle& battle, const SpecialCast& cast, double speed, double damage, double radius) {
  return spawn_round(battle, cast.unit_id, {cast.origin, cast.angle(), speed, damage, radius});
}

// What a grenade's timer sets off, and when.
struct Fuse {
  double radius = 0.0;
  double damage = 0.0;
  double stun_ms = 0.0;
  double fuse_ms = 0.0;
};

// The round only marks the spot: its timer, set after it, does the damage.
FriendlyProjectile& throw_grenade(Battle& battle, const SpecialCast& cast, double speed, double radius,
                                  const Fuse& blast) {
  FriendlyProjectile& grenade = launch(battle, cast, speed, 0.0, radius);
  grenade.bouncy = true;
  battle.schedule(
      GrenadeDetonate{cast.unit_id, cast.origin.x, cast.origin.y, blast.radius, blast.damage, blast.stun_ms},
      blast.fuse_ms);
  return grenade;
}

void throw_frag_grenade(Battle& battle, const SpecialCast& cast) {
  const SpecialMoveDef& def = cast.def;
  const Fuse blast{.radius = kGrenadeRadius,
                   .damage = def.projectile_damage.value_or(kGrenadeDamage),
                   .stun_ms = def.stun_duration.value_or(kGrenadeStunMs),
                   .fuse_ms = def.fuse_ms.value_or(kGrenadeFuseMs)};
  throw_grenade(battle, cast, kGrenadeSpeed, 4.0, blast).aoe_radius = kGrenadeRadius;
}

void throw_semtex(Battle& battle, const SpecialCast& cast) {
  battle.state.projections.apply_stagger(cast.unit_id, kSemtexWindupMs);
  FriendlyProjectile& charge = launch(battle, cast, kSemtexSpeed, 0.0, 4.0);
  charge.aoe_radius = kSemtexRadius;
  charge.is_semtex = true;
}

// The poison comes whole or not at all.
void blow_poison_dart(Battle& battle, const SpecialCast& cast) {
  const SpecialMoveDef& def = cast.def;
  FriendlyProjectile& dart = launch(battle, cast, kDartSpeed, def.projectile_damage.value_or(kDartDamage), 2.0);
  if (def.dot_damage && def.dot_duration_ms && def.dot_tick_ms) {
    dart.dot_damage = def.dot_damage;
    dart.dot_duration_ms = def.dot_duration_ms;
    dart.dot_tick_ms = def.dot_tick_ms;
  }
}

void throw_form_grenade(Battle& battle, const SpecialCast& cast) {
  const SpecialMoveDef& def = cast.def;
  battle.state.maid_form_cast_until.insert(cast.unit_id, battle.now() + def.recovery_ms);
  const Fuse blast{.radius = def.aoe_radius.value_or(kFormGrenadeRadius),
                   .damage = def.projectile_damage.value_or(kFormGrenadeDamage),
                   .stun_ms = def.stun_duration.value_or(kFormGrenadeStunMs),
                   .fuse_ms = def.fuse_ms.value_or(kFormGrenadeFuseMs)};
  FriendlyProjectile& grenade =
      throw_grenade(battle, cast, def.projectile_speed.value_or(kFormGrenadeSpeed), 5.0, blast);
  grenade.aoe_radius = def.aoe_radius;
  grenade.kind = "maid_form_grenade";
}

void fire_form_rocket(Battle& battle, const SpecialCast& cast) {
  const SpecialMoveDef& def = cast.def;
  battle.state.maid_form_root_until.insert(cast.unit_id, battle.now() + kRocketRootShare * def.recovery_ms);
  FriendlyProjectile& rocket = launch(battle, cast, def.projectile_speed.value_or(kRocketSpeed),
                                      def.projectile_damage.value_or(kRocketDamage), 6.0);
  rocket.aoe_radius = def.aoe_radius;
  rocket.kind = "maid_form_rocket";
}

void throw_form_knife(Battle& battle, const SpecialCast& cast) {
  const SpecialMoveDef& def = cast.def;
  battle.state.maid_form_cast_until.insert(cast.unit_id, battle.now() + def.recovery_ms);
  launch(battle, cast, def.projectile_speed.value_or(kKnifeSpeed), def.projectile_damage.value_or(kKnifeDamage), 3.0)
      .kind = "maid_form_knife";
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
  const Point target = battle.state.arena.apply_knockback(cast.origin, cast.angle() + kPi, kBackstepLength);
  ActiveMovement step = movement_to(cast, MovementType::Backstep, target, kBackstepMs);
  step.invuln_ms = def.invuln_duration_ms.value_or(kBackstepInvulnMs);
  step.counter_on_hit = def.counter_on_hit.value_or(false);
  step.counter_stats = def.counter_melee_stats;
  battle.state.class_specials.start_movement(step);
  battle.state.projections.apply_invuln(cast.unit_id, kBackstepInvulnMs);
}

void slide(Battle& battle, const SpecialCast& cast, double length, double duration_ms, double invuln_ms = 0.0) {
  const Point target = battle.state.arena.apply_knockback(cast.origin, cast.angle(), length);
  ActiveMovement step = movement_to(cast, MovementType::Slide, target, duration_ms);
  step.invuln_ms = invuln_ms;
  battle.state.class_specials.start_movement(step);
}

void dash(Battle& battle, const SpecialCast& cast) {
  const SpecialMoveDef& def = cast.def;
  slide(battle, cast, def.move_distance.value_or(kDashLength), def.move_duration_ms.value_or(kDashMs),
        def.invuln_duration_ms.value_or(0.0));
}

void neck_scissor(Battle& battle, const SpecialCast& cast) {
  const SpecialMoveDef& def = cast.def;
  const double length = std::fmin(distance(cast.origin, cast.aim), def.move_distance.value_or(kScissorLength));
  slide(battle, cast, length, def.move_duration_ms.value_or(kScissorMs));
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
  if (!victim || distance(cast.origin, victim->at) > kThroatSlitReach) return;
  hurt_target(battle, *victim, cast.unit_id, cast.def.grab_damage.value_or(kThroatSlitDamage));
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
  } else if (def.id == "operator_C" && def.aoe_radius) {
    schedule_stomp(battle, cast.unit_id, def);
  } else {
    swing(battle, cast);
  }
  battle.state.projections.apply_recovery(cast.unit_id, whole_move_ms);
}

void execute_special_projectile(Battle& battle, const SpecialCast& cast) {
  const std::string& id = cast.def.id;
  if (id == "striker_A") throw_frag_grenade(battle, cast);
  if (id == "striker_C") throw_semtex(battle, cast);
  if (id == "phantom_C") blow_poison_dart(battle, cast);
  if (id == "operator_form_A") throw_form_grenade(battle, cast);
  if (id == "operator_form_B") fire_form_rocket(battle, cast);
  if (id == "operator_form_C") throw_form_knife(battle, cast);
}

// Anywhere on the field, and as many as the cooldown allows. How long each lasts, and the barrier's size, are the
// placement's own, whatever its move says.
void execute_special_placement(Battle& battle, const SpecialCast& cast) {
  const std::string& move_id = cast.def.id;
  if (move_id == "striker_B") return plant_or_detonate_c4(battle, cast);
  PlacementType type{};
  double life_ms = 0.0;
  if (move_id == "support_A") {
    type = PlacementType::Mine;
    life_ms = kMineLifeMs;
  } else if (move_id == "support_B") {
    type = PlacementType::Barrier;
    life_ms = kBarrierLifeMs;
  } else if (move_id == "support_C") {
    type = PlacementType::Turret;
    life_ms = kTurretLifeMs;
  } else {
    return;
  }

  ClassSpecialSystem& specials = battle.state.class_specials;
  const std::string id = "placement_" + std::to_string(specials.next_placement_id++);
  specials.placements.push_back({id, cast.unit_id, type, cast.aim.x, cast.aim.y, life_ms, cast.def});
  if (type == PlacementType::Barrier) {
    battle.state.arena.add_temporary_obstacle("barrier_" + id, cast.aim.x - kBarrierWidth / 2.0,
                                              cast.aim.y - kBarrierHeight / 2.0, kBarrierWidth, kBarrierHeight);
  }
}

void execute_special_movement(Battle& battle, const SpecialCast& cast) {
  const std::string& id = cast.def.id;
  if (id == "sentinel_A") backstep(battle, cast);
  if (id == "sentinel_B") slide(battle, cast, kSlideTackleLength, kSlideTackleMs);
  if (id == "fighter_B" || id == "fighter_gou_B") dash(battle, cast);
  if (id == "phantom_A") backstab(battle, cast);
}

void execute_special_grab(Battle& battle, const SpecialCast& cast) {
  const std::string& id = cast.def.id;
  if (id == "dictator_C") neck_scissor(battle, cast);
  if (id == "fighter_C") begin_karakusa(battle, cast.unit_id, cast.def);
  if (id == "phantom_B") slit_throat(battle, cast);
}

}  // namespace game::simulation
