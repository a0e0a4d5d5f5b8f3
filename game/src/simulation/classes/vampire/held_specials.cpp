// The specials that are paid for on the press and chosen by how long it is held.
#include <algorithm>
#include <string>
#include <vector>

#include "game/src/simulation/classes/vampire/internal.hpp"
#include "game/src/simulation/specials/charging.hpp"
#include "game/src/simulation/specials/lines.hpp"

namespace game::simulation {
namespace {

using namespace vampire;

constexpr double kChargedMs = 400.0;
constexpr double kSlamChargedMs = 1300.0;

constexpr double kGrabHalfWidth = 24.0;
constexpr double kGrabReach = 120.0;  // when her move names none
constexpr double kGrabDamage = 10.0;
constexpr double kGrabHoldMs = 250.0;

constexpr double kJumpStartupMs = 400.0;  // from the press
constexpr double kJumpStunMs = 650.0;
constexpr double kJumpStunArmedMs = 312.0;
constexpr double kJumpRecoveryMs = 600.0;

constexpr double kSlamLanding = 0.45;  // share of the swing
constexpr double kSlamLeapsOver = 45.0;
// The box ahead of her in which a body brings her down early.
constexpr double kSlamBoxBehind = 15.0;
constexpr double kSlamBoxAhead = 60.0;
constexpr double kSlamBoxHalfWidth = 35.0;

void blood_pull(Battle& battle, std::string_view id, Point from, double angle) {
  const SpecialMoveDef& def = true_form_move(SpecialSlot::B);
  const double damage = def.grab_damage.value_or(kGrabDamage);
  const std::optional<Target> target =
      first_in_corridor(collect_targets(battle, id, Teammates::Hit), AimLine(from, angle),
                        {def.grab_range.value_or(kGrabReach), kGrabHalfWidth});
  if (!can_be_grabbed(battle, target)) return;
  const Point pulled_to = battle.state.arena.apply_knockback(from, angle, kPullDistance);
  strike(battle, *target, damage, def.grab_duration_ms.value_or(kGrabHoldMs));
  move_target(battle, *target, pulled_to);
  battle.result.emit_damage_taken(target->id, pulled_to, damage);
  emit_vampire_flash(battle, id, "Blood Pull", pulled_to, angle);
  vampire_note_hit(battle, id);
}

void falling_jump(Battle& battle, std::string_view id, Point aim) {
  constexpr MeleeStats kStats{.damage = 20.0,
                              .range = 65.0,
                              .arc_width = 1.0,
                              .swing_duration = 280.0,
                              .knockback = 60.0,
                              .lunge_distance = 90.0,
                              .recovery_ms = 320.0,
                              .block_advantage_ms = -60.0};
  swing(battle, id, {kStats, angle_to(proj_pos(battle, id), aim)}, "Falling Jump", "B_JUMP", kJumpRecoveryMs);
  battle.state.pending_special_stun.insert(id, kJumpStunMs);
  battle.schedule(ClearSpecialStun{std::string(id)}, kJumpStunArmedMs);
}

void butt_slam(Battle& battle, std::string_view id, Point from, double angle) {
  const SpecialMoveDef& def = vampire_girl_special(SpecialSlot::B);
  MeleeSystem& melee = battle.state.melee;
  swing(battle, id, {*def.melee_stats, angle}, "Butt Slam", "B_SLAM", move_length_ms(def));
  melee.mark_last_attack_unblockable(id);
  launch_after(battle, id, kSlamLanding);

  std::vector<std::string> leapt_over;
  for (const Target& target : collect_targets(battle, id, Teammates::Hit)) {
    if (distance(from, target.at) < kSlamLeapsOver) leapt_over.push_back(target.id);
  }
  melee.exclude_targets(id, leapt_over);
  battle.state.vampire_slam.insert(id, {melee.first_active(id)->id});
}

void release_peach_mixup(Battle& battle, std::string_view id, double held_ms, Point from, Point aim) {
  if (held_ms >= kSlamChargedMs) return butt_slam(battle, id, from, angle_to(from, aim));
  if (held_ms >= kJumpStartupMs) return falling_jump(battle, id, aim);
  battle.state.projections.apply_stagger(id, kJumpStartupMs - held_ms);
  battle.schedule(VampireFallingJump{std::string(id), aim.x, aim.y}, kJumpStartupMs - held_ms);
}

void release(Battle& battle, std::string_view id, std::optional<Hold> hold, Point aim) {
  const double held_ms = end_hold(battle, id);
  const Point at = proj_pos(battle, id);
  const double angle = angle_to(at, aim);
  const bool charged = held_ms >= kChargedMs;
  if (hold == Hold::RushSwing) return rush_swing(battle, id, charged ? Charge::Full : Charge::Partial, angle);
  if (hold == Hold::PeachMixup) return release_peach_mixup(battle, id, held_ms, at, aim);
  if (charged) return blood_pull(battle, id, at, angle);
  const SpecialMoveDef& def = true_form_move(SpecialSlot::B);
  swing(battle, id, {*def.melee_stats, angle}, "Crescent Rend", "B", move_length_ms(def));
}

bool someone_under_slam(const Battle& battle, std::string_view id, const MeleeAttack& slam) {
  const AimLine line(proj_pos(battle, id), slam.angle);
  return std::ranges::any_of(collect_targets(battle, id, Teammates::Hit), [&](const Target& target) {
    const double along = line.along(target.at);
    return std::ranges::count(slam.hit_ids, target.id) == 0 && along >= -kSlamBoxBehind && along <= kSlamBoxAhead &&
           line.across(target.at) <= kSlamBoxHalfWidth;
  });
}

}  // namespace

void advance_vampire_hold(Battle& battle, std::string_view id, const InputSnapshot& input) {
  const std::optional<Hold> hold = held_special(battle, id);
  if (hold == Hold::VampireMeter) return advance_meter_charge(battle, id, input);
  if (input.charge_held) {
    const ChargeStep step = grow_charge(battle, id, hold == Hold::PeachMixup ? kSlamChargedMs : kChargedMs);
    if (step.flash) emit_vampire_flash(battle, id, *step.flash, proj_pos(battle, id), 0.0);
    if (!step.full) return;
  }
  release(battle, id, hold, input.aim());
}

void fire_timer(Battle& battle, const VampireFallingJump& jump) {
  if (deployed_body(battle, jump.unit_id)) falling_jump(battle, jump.unit_id, {jump.aim_x, jump.aim_y});
}

void vampire::update_slams(Battle& battle) {
  battle.state.vampire_slam.retain([&](const std::string& id, const VampireSlam& record) {
    const MeleeAttack* slam = battle.state.melee.find_active_attack(record.attack_id);
    if (!slam || slam->source_id != id || slam->elapsed / slam->duration >= kSlamLanding) return false;
    if (!deployed_body(battle, id)) return false;
    if (!someone_under_slam(battle, id, *slam)) return true;
    battle.state.melee.fast_forward_swing(id, kSlamLanding);
    return false;
  });
}

}  // namespace game::simulation
