#include "game/src/simulation/timers.hpp"
#include "game/src/simulation/classes/dictator/dictator.hpp"
#include "game/src/simulation/classes/fighter/fighter.hpp"
#include "game/src/simulation/classes/heiress/heiress.hpp"
#include "game/src/simulation/classes/maid/maid.hpp"
#include "game/src/simulation/classes/star/star.hpp"
#include "game/src/simulation/classes/vampire/vampire.hpp"
#include "game/src/simulation/classes/witch/witch.hpp"
#include "game/src/simulation/combat/gunfire.hpp"
#include "game/src/simulation/queries.hpp"
#include "game/src/simulation/specials/detonation.hpp"
#include "game/src/utils/overloaded.hpp"

namespace game::simulation {
namespace {

constexpr MeleeStats kFlurryStab{
    .damage = 8.0, .range = 60.0, .arc_width = 1.0471975511965976, .swing_duration = 50.0, .knockback = 3.0};

void stab_with_daggers(Battle& battle, const DaggersFlurry& flurry) {
  const ProjectionState* body = deployed_body(battle, flurry.unit_id);
  if (!body) return;
  const double angle = angle_to(position_of(*body), {flurry.aim_x, flurry.aim_y}) + battle.state.rng.jitter();
  battle.state.melee.start_swing({.source_id = flurry.unit_id,
                                  .stats = kFlurryStab,
                                  .chain_level = ChainLevel::C,
                                  .x = body->x,
                                  .y = body->y,
                                  .angle = angle,
                                  .weapon_type = "daggers",
                                  .swing_direction = flurry.swing_dir});
}

void punish_blocked_hit(Battle& battle, const DummyCounter& counter) {
  const Fighter* dummy = active_fighter(battle, counter.fighter_id);
  if (!dummy) return;
  battle.state.melee.start_swing({.source_id = counter.fighter_id,
                                  .source_is_player = false,
                                  .stats = dummy->def.melee_stats,
                                  .x = dummy->x,
                                  .y = dummy->y,
                                  .angle = counter.punish_angle});
}

void detonate(Battle& battle, const auto& charge, BlastKind kind) {
  execute_detonation(battle, charge.unit_id, kind,
                     {position_of(charge), charge.aoe_radius, charge.projectile_damage, charge.stun_duration});
}

Point aim_of(const auto& action) { return {action.aim_x, action.aim_y}; }

}  // namespace

void run_due_timers(Battle& battle) {
  for (const TimerAction& action : battle.state.timer_queue.take_due(battle.now()))
    execute_timer_action(battle, action);
}

// Every operation applies its own gate: its unit may have died or changed since the timer was set.
void execute_timer_action(Battle& battle, const TimerAction& action) {
  std::visit(
      Overloaded{
          [&](const DaggersFlurry& it) { stab_with_daggers(battle, it); },
          [&](const DummyCounter& it) { punish_blocked_hit(battle, it); },
          [&](const SemtexWindup&) {},
          [&](const SemtexDetonate& it) { detonate(battle, it, BlastKind::Semtex); },
          [&](const GrenadeDetonate& it) { detonate(battle, it, BlastKind::Plain); },
          [&](const ClearSpecialStun& it) { battle.state.pending_special_stun.erase(it.unit_id); },
          [&](const DictatorSliceTell& it) { dictator_slice_tell(battle, it.unit_id); },
          [&](const DictatorSliceResolve& it) { dictator_slice_resolve(battle, it.unit_id, aim_of(it)); },
          [&](const DictatorWhipRekkaFollowup& it) { dictator_whip_rekka_advance(battle, it.unit_id, it.angle); },
          [&](const BloodlustEcho& it) { fire_bloodlust_echo(battle, it.unit_id, it.slot, aim_of(it)); },
          [&](const WitchPantyFlashStart& it) { witch_panty_flash_start(battle, it.unit_id); },
          [&](const VampireRekkaFollowup& it) { vampire_rekka_advance(battle, it.unit_id, it.angle); },
          [&](const VampireFallingJump& it) { vampire_falling_jump(battle, it.unit_id, aim_of(it)); },
          [&](const VampireHomeRunStart& it) { vampire_home_run_start(battle, it.unit_id, aim_of(it)); },
          [&](const HeiressLaserFire& it) { heiress_fire_laser(battle, it.unit_id, position_of(it), it.angle); },
          [&](const HeiressLaserSnipeEcho& it) {
            const BeamWidth width = it.mega ? BeamWidth::Mega : BeamWidth::Normal;
            heiress_fire_snipe_beam(battle, it.unit_id, width, position_of(it), it.angle, it.damage);
          },
          [&](const HeiressVolleyFire& it) { heiress_volley_fire(battle, it.unit_id, position_of(it), it.angle); },
          [&](const HeiressUncrowningStart& it) { heiress_uncrowning_start(battle, it.unit_id); },
          [&](const HeiressUncrowningVolley& it) {
            heiress_uncrowning_volley(battle, it.unit_id, position_of(it), it.angle);
          },
          [&](const StarRailBeam& it) { star_rail_beam(battle, it.unit_id, position_of(it), it.angle, it.damage); },
          [&](const auto& it) { fire_timer(battle, it); },
      },
      action.variant());
}

}  // namespace game::simulation
