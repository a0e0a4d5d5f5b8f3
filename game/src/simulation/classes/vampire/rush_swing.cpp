// Slot A's string of three swings. Each form swings its own numbers, but both keep the girl form's rhythm.
#include <cmath>

#include "game/src/simulation/classes/vampire/internal.hpp"

namespace game::simulation {
namespace {

using namespace vampire;

constexpr std::uint32_t kLastSwing = 3;
constexpr double kNextSwingReadyMs = 280.0;
constexpr double kNextSwingWindowMs = 450.0;  // after the swing
constexpr double kFinisherRecoveryMs = 680.0;
constexpr double kFinisherKnockback = 48.0;
constexpr double kChargedInvulnMs = 150.0;

constexpr double kProbeStep = 12.0;
constexpr double kProbeRadius = 34.0;
constexpr double kStopShort = 18.0;

MeleeStats stats_of_swing(MeleeStats stats, std::uint32_t number, Charge charge) {
  const bool charged = charge == Charge::Full;
  if (charged) {
    stats.damage = 13.0;
    stats.lunge_distance = 42.0;
  }
  if (number >= kLastSwing) {
    stats.damage = charged ? 20.0 : 14.0;
    stats.swing_duration = 260.0;
    stats.recovery_ms = 420.0;
    stats.block_advantage_ms = 90.0;
  }
  return stats;
}

// The true form's long lunge stops short of the first opponent in its way.
double lunge_up_to_opponent(const Battle& battle, std::string_view id, Point from, double angle, double lunge) {
  for (double reach = kProbeStep; reach <= lunge; reach += kProbeStep) {
    if (nearest_opposing(battle, id, point_along(from, angle, reach), kProbeRadius)) {
      return std::fmax(reach - kStopShort, 0.0);
    }
  }
  return lunge;
}

void start_swing(Battle& battle, std::string_view id, std::uint32_t number, Charge charge, double angle) {
  const Point at = proj_pos(battle, id);
  MeleeStats stats = stats_of_swing(*current_move(battle, id, SpecialSlot::A).melee_stats, number, charge);
  if (const std::optional<Point> juggled = nearest_juggled_opponent(battle, id, at)) angle = angle_to(at, *juggled);
  if (is_vampire_true_form(battle, id)) {
    stats.lunge_distance = lunge_up_to_opponent(battle, id, at, angle, *stats.lunge_distance);
  }
  start_move_swing(battle, id, {.stats = stats, .angle = angle, .direction = number % 2 == 1 ? -1 : 1});
  if (number < kLastSwing) return;
  battle.state.melee.last_active(id)->knockback_override = kFinisherKnockback;
  if (charge == Charge::Full) battle.state.melee.first_running(id)->charged = true;
}

void rush(Battle& battle, std::string_view id, std::uint32_t number, Charge charge, double angle,
          std::string_view anim) {
  if (charge == Charge::Full) battle.state.projections.apply_invuln(id, kChargedInvulnMs);
  start_swing(battle, id, number, charge, angle);
  const SpecialMoveDef& rhythm = vampire_girl_special(SpecialSlot::A);
  const double recovery_ms = number < kLastSwing ? move_length_ms(rhythm) : kFinisherRecoveryMs;
  recover_through(battle, id, kStyle, {"Rush Swing", anim, proj_pos(battle, id), angle, recovery_ms});
  if (number >= kLastSwing) return;
  battle.state.vampire_rekka.insert(id, {.next_swing = number + 1,
                                         .charged = charge == Charge::Full,
                                         .ready_in_ms = kNextSwingReadyMs,
                                         .window_ms = rhythm.melee_stats->swing_duration + kNextSwingWindowMs});
}

}  // namespace

void vampire::rush_swing(Battle& battle, std::string_view id, Charge charge, double angle) {
  rush(battle, id, 1, charge, angle, "A");
}

void vampire::advance_rush_string(Battle& battle, std::string_view id, double angle) {
  const std::optional<VampireRekka> rekka = battle.state.vampire_rekka.take(id);
  if (!rekka || !deployed_body(battle, id)) return;
  battle.state.melee.cancel_recovery(id);
  battle.state.projections.clear_stagger(id);
  rush(battle, id, rekka->next_swing, rekka->charged ? Charge::Full : Charge::Partial, angle,
       rekka->next_swing < kLastSwing ? "A_R2" : "A_R3");
}

void fire_timer(Battle& battle, const VampireRekkaFollowup& followup) {
  advance_rush_string(battle, followup.unit_id, followup.angle);
}

}  // namespace game::simulation
