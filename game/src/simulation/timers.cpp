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

}  // namespace

void run_due_timers(Battle& battle) {
  for (const TimerAction& action : battle.state.timer_queue.take_due(battle.now()))
    execute_timer_action(battle, action);
}

// Every operation applies its own gate: its unit may have died or changed since the timer was set.
void execute_timer_action(Battle& battle, const TimerAction& action) {
  std::visit(Overloaded{
                 [&](const DaggersFlurry& it) { stab_with_daggers(battle, it); },
                 [&](const DummyCounter& it) { punish_blocked_hit(battle, it); },
                 [&](const SemtexWindup&) {},
                 [&](const SemtexDetonate& it) { detonate(battle, it, BlastKind::Semtex); },
                 [&](const GrenadeDetonate& it) { detonate(battle, it, BlastKind::Plain); },
                 [&](const ClearSpecialStun& it) { battle.state.pending_special_stun.erase(it.unit_id); },
                 [&](const auto& it) { fire_timer(battle, it); },
             },
             action.variant());
}

}  // namespace game::simulation
