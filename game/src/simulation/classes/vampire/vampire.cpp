// Where her special presses go, Elbow Dash with its three follow-ups, and the order of her upkeep.
#include <cmath>
#include <string>

#include "game/src/simulation/classes/vampire/internal.hpp"
#include "game/src/simulation/specials/casting.hpp"
#include "game/src/simulation/specials/charging.hpp"

namespace game::simulation {
namespace {

using namespace vampire;

constexpr double kTauntMs = 1500.0;
constexpr double kFollowupWindowMs = 800.0;
constexpr double kFollowupArmingMs = 120.0;
constexpr double kRisingClawRecoveryMs = 450.0;
constexpr double kBloodPullStaggerMs = 300.0;
constexpr double kCrimsonBreakDamage = 30.0;
constexpr double kWarpOvershoot = 25.0;
constexpr double kSameSpot = 1e-6;

double angle_to_victim(Point from, Point victim) {
  return distance(from, victim) > kSameSpot ? angle_to(from, victim) : 0.0;
}

void rising_claw(Battle& battle, std::string_view id, double angle) {
  constexpr MeleeStats kStats{.damage = 26.0,
                              .range = 55.0,
                              .arc_width = kPi / 3.0,
                              .swing_duration = 200.0,
                              .knockback = 40.0,
                              .block_advantage_ms = -150.0};
  swing(battle, id, {kStats, angle}, "Rising Claw", "A_R2", kRisingClawRecoveryMs);
  launch_after(battle, id, 0.0);
}

void crimson_break(Battle& battle, std::string_view id, std::string_view victim_id, double angle) {
  if (deployed_body(battle, victim_id) && battle.state.projections.is_invuln(victim_id)) return;
  const Point pulled_to = battle.state.arena.apply_knockback(proj_pos(battle, id), angle, kPullDistance);
  stagger(battle, victim_id, kBloodPullStaggerMs);
  move_entity(battle, victim_id, pulled_to);
  emit_vampire_flash(battle, id, "Blood Pull", pulled_to, angle);

  const SpecialMoveDef& def = true_form_move(SpecialSlot::B);
  MeleeStats stats = *def.melee_stats;
  stats.damage = kCrimsonBreakDamage;
  swing(battle, id, {stats, angle}, "Crimson Break", "B", move_length_ms(def));
}

void blood_warp(Battle& battle, std::string_view id, Point victim, double angle) {
  const Point behind = battle.state.arena.apply_knockback(victim, angle, kWarpOvershoot);
  battle.state.projections.move_projection(id, behind.x, behind.y);
  emit_vampire_flash(battle, id, "Blood Warp", behind, angle + kPi);
}

// Free, whatever her cooldowns and stagger.
void follow_up(Battle& battle, std::string_view id, SpecialSlot slot, std::string_view victim_id, Point aim) {
  battle.state.projections.clear_stagger(id);
  commit(battle, id);
  const Point at = proj_pos(battle, id);
  if (slot == SpecialSlot::A) return rising_claw(battle, id, angle_to(at, aim));
  const std::optional<Point> victim = entity_pos(battle, victim_id);
  if (!victim) return;
  if (slot == SpecialSlot::B) return crimson_break(battle, id, victim_id, angle_to_victim(at, *victim));
  blood_warp(battle, id, *victim, angle_to_victim(at, *victim));
}

void elbow_dash(Battle& battle, std::string_view id, Point origin, double angle) {
  const SpecialMoveDef& def = true_form_move(SpecialSlot::C);
  battle.state.active_ray_specials.push_back(ActiveRaySpecial::cast(std::string(id), def, angle));
  recover_through(battle, id, kStyle, {"Elbow Dash", "C", origin, angle, move_length_ms(def)});
}

void cast_paid_special(Battle& battle, std::string_view id, SpecialSlot slot, Point origin, double angle) {
  const SpecialMoveDef& def = current_move(battle, id, slot);
  if (battle.state.projections.is_staggered(id) || !gate_and_pay(battle, id, slot, def.ether_cost)) return;
  commit(battle, id);
  battle.state.class_specials.start_cooldown_ms(id, slot, def.cooldown_ms);
  const bool true_form = is_vampire_true_form(battle, id);
  switch (slot) {
    case SpecialSlot::A:
      return true_form ? rush_swing(battle, id, Charge::Partial, angle) : begin_hold(battle, id, Hold::RushSwing);
    case SpecialSlot::B:
      begin_hold(battle, id, true_form ? Hold::CrescentRend : Hold::PeachMixup);
      if (!true_form) emit_move_flash(battle, id, kStyle, {"Taunt", "B", origin, angle, kTauntMs});
      return;
    case SpecialSlot::C: return elbow_dash(battle, id, origin, angle);
  }
}

void age_followups(Battle& battle) {
  battle.state.vampire_followup.retain([](const std::string&, VampireFollowup& followup) {
    followup.arming_ms = std::fmax(followup.arming_ms - kTickMs, 0.0);
    followup.remaining_ms -= kTickMs;
    return followup.remaining_ms > 0.0;
  });
}

}  // namespace

void emit_vampire_flash(Battle& battle, std::string_view id, std::string_view text, Point at, double angle) {
  emit_move_flash(battle, id, kStyle, {.text = text, .at = at, .angle = angle});
}

void vampire::commit(Battle& battle, std::string_view id) {
  commit_to_special(battle, id);
  battle.state.vampire_rekka.erase(id);
}

void vampire::swing(Battle& battle, std::string_view id, const MoveSwing& move, std::string_view text,
                    std::string_view anim, double recovery_ms) {
  start_move_swing(battle, id, move);
  recover_through(battle, id, kStyle, {text, anim, proj_pos(battle, id), move.angle, recovery_ms});
}

// An older swing that still runs takes the mark instead, as it does on the server.
void vampire::launch_after(Battle& battle, std::string_view id, double progress) {
  if (MeleeAttack* running = battle.state.melee.first_running(id)) running->hit_after_progress = progress;
}

void vampire_note_elbow_dash_hit(Battle& battle, std::string_view id, std::string_view victim_id) {
  battle.state.vampire_followup.insert(
      id, {.remaining_ms = kFollowupWindowMs, .victim_id = std::string(victim_id), .arming_ms = kFollowupArmingMs});
  vampire_note_hit(battle, id);
}

void execute_vampire_special(Battle& battle, std::string_view id, SpecialSlot slot, Point origin, Point aim) {
  if (const std::optional<VampireFollowup> followup = battle.state.vampire_followup.get(id)) {
    if (followup->arming_ms > 0.0) return;
    battle.state.vampire_followup.erase(id);
    return follow_up(battle, id, slot, followup->victim_id, aim);
  }
  const double angle = angle_to(origin, aim);
  if (VampireRekka* rekka = battle.state.vampire_rekka.find(id); rekka && slot == SpecialSlot::A) {
    if (press_rekka(battle, *rekka, VampireRekkaFollowup{std::string(id), angle})) {
      advance_rush_string(battle, id, angle);
    }
    return;
  }
  if (is_holding(battle, id)) return;
  if (slot == SpecialSlot::C) {
    if (!is_vampire_true_form(battle, id) || can_blood_cancel(battle, id)) return form_special(battle, id, aim);
    if (battle.state.melee.is_in_recovery(id)) return;
  }
  cast_paid_special(battle, id, slot, origin, angle);
}

void activate_vampire_super(Battle& battle, std::string_view id, Point aim) {
  battle.state.projections.spend_super_meter(id);
  if (is_vampire_true_form(battle, id)) return start_crimson_chains(battle, id);
  schedule_home_run(battle, id, aim);
}

void update_vampire_specials(Battle& battle) {
  update_home_run_stances(battle);
  update_slams(battle);
  age_followups(battle);
  age_rekkas(battle.state.vampire_rekka);
  update_forms(battle);
  update_crimson_chains(battle);
}

}  // namespace game::simulation
