// The girl form's batting stance: a ball is pitched, and she has one swing at it.
#include <cmath>
#include <string>

#include "game/src/simulation/classes/vampire/internal.hpp"

namespace game::simulation {
namespace {

using namespace vampire;

constexpr double kPitchDistance = 320.0;
constexpr double kContactMs = 800.0;
constexpr double kStanceMs = 950.0;
constexpr double kStancePoseMs = 1150.0;
constexpr double kPerfectWithinMs = 60.0;
constexpr double kHitWithinMs = 150.0;
constexpr double kHitRecoveryMs = 1200.0;
constexpr double kStrikeOutRecoveryMs = 500.0;

constexpr MeleeStats bat_stats(double damage, double knockback) {
  return {.damage = damage,
          .range = 150.0,
          .arc_width = 2.4,
          .swing_duration = 300.0,
          .knockback = knockback,
          .block_advantage_ms = -400.0};
}
constexpr MeleeStats kTimedSwing = bat_stats(55.0, 220.0);
constexpr MeleeStats kPerfectSwing = bat_stats(82.5, 330.0);

void drive_ball(Battle& battle, std::string_view id, Point from, double angle) {
  spawn_round(battle, id,
              {.at = from,
               .angle = angle,
               .speed = 900.0,
               .damage = 30.0,
               .radius = 7.0,
               .kind = "baseball_drive",
               .max_age_ms = 1600.0});
}

// After a whiff her swing's animation is still running.
void strike_out(Battle& battle, std::string_view id, const VampireBaseball& stance) {
  const Point at = proj_pos(battle, id);
  battle.state.projections.apply_recovery(id, kStrikeOutRecoveryMs);
  if (stance.swung) return emit_vampire_flash(battle, id, "Strike Out", at, 0.0);
  emit_move_flash(battle, id, kStyle, {"Strike Out", "SUPER", at, stance.angle, kStrikeOutRecoveryMs});
}

}  // namespace

void vampire::schedule_home_run(Battle& battle, std::string_view id, Point aim) {
  battle.schedule(VampireHomeRunStart{std::string(id), aim.x, aim.y}, battle.state.super_freeze_frames * kTickMs);
}

void fire_timer(Battle& battle, const VampireHomeRunStart& start) {
  if (!living_body(battle, start.unit_id)) return;
  const Point at = proj_pos(battle, start.unit_id);
  const double angle = angle_to(at, {start.aim_x, start.aim_y});
  battle.state.vampire_baseball.insert(start.unit_id, {.angle = angle});
  emit_move_flash(battle, start.unit_id, kStyle, {"Home-Run Launcher", "SUPER_STANCE", at, angle, kStancePoseMs});
}

void vampire_baseball_swing(Battle& battle, std::string_view id, Point aim) {
  VampireBaseball* stance = battle.state.vampire_baseball.find(id);
  if (!stance || stance->swung || battle.state.projections.is_staggered(id)) return;
  const Point at = proj_pos(battle, id);
  const double angle = angle_to(at, aim);
  const double off_ms = std::fabs(stance->elapsed_ms - kContactMs);
  if (off_ms > kHitWithinMs) {
    stance->swung = true;
    const double until_free_ms = (kStanceMs - stance->elapsed_ms) + kStrikeOutRecoveryMs;
    return emit_move_flash(battle, id, kStyle, {"Whiff", "SUPER", at, angle, until_free_ms});
  }
  battle.state.vampire_baseball.erase(id);
  const bool perfect = off_ms <= kPerfectWithinMs;
  swing(battle, id, {.stats = perfect ? kPerfectSwing : kTimedSwing, .angle = angle, .weapon_type = "bat"},
        perfect ? "PERFECT! Home Run" : "Home-Run Launcher", "SUPER", kHitRecoveryMs);
  launch_after(battle, id, 0.0);
  if (perfect) drive_ball(battle, id, at, angle);
}

std::optional<IncomingBall> get_vampire_baseball(const Battle& battle, std::string_view id) {
  const VampireBaseball* stance = battle.state.vampire_baseball.find(id);
  if (!stance || !deployed_body(battle, id)) return std::nullopt;
  const double away = (1.0 - stance->elapsed_ms / kContactMs) * kPitchDistance;
  return IncomingBall{point_along(proj_pos(battle, id), stance->angle, -away), kContactMs - stance->elapsed_ms};
}

void vampire::update_home_run_stances(Battle& battle) {
  battle.state.vampire_baseball.retain([&](const std::string& id, VampireBaseball& stance) {
    if (!living_body(battle, id)) return false;
    stance.elapsed_ms += kTickMs;
    if (stance.elapsed_ms < kStanceMs) return true;
    strike_out(battle, id, stance);
    return false;
  });
}

}  // namespace game::simulation
