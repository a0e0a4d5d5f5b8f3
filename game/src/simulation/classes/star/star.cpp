// Her three specials and her super. Afterimage replays whichever of them, or of her swings, came last.
#include "game/src/simulation/classes/star/star.hpp"

#include <cmath>
#include <string>

#include "game/src/simulation/specials/casting.hpp"
#include "game/src/simulation/specials/class_moves.hpp"
#include "game/src/simulation/specials/detonation.hpp"
#include "game/src/systems/special_moves.hpp"
#include "game/src/systems/weapon_tables.hpp"

namespace game::simulation {
namespace {

constexpr std::string_view kSpecialAction = "special";
constexpr std::string_view kMeleeAction = "melee";
constexpr std::string_view kSuperAction = "super";

enum class Sidestep : std::uint8_t { Plain, OutOfSwing };
constexpr double kCancelRecoveryMs = 520.0;

constexpr double kFeintWindowMs = 260.0;
constexpr double kFeintRecoveryMs = 200.0;
constexpr double kEruptionFlashMs = 220.0;

// When her moves name none.
constexpr double kSidestepLength = 150.0;
constexpr double kSidestepMs = 150.0;
constexpr double kSidestepInvulnMs = 110.0;
constexpr double kSeismicFuseMs = 380.0;
constexpr double kSeismicRadius = 100.0;
constexpr double kSeismicDamage = 46.0;
constexpr double kSeismicStunMs = 400.0;

constexpr double kAfterimageHealthShare = 0.5;
constexpr double kAfterimageFlashMs = 240.0;

constexpr double kSpiralMs = 1800.0;
constexpr double kSnakeIntervalMs = 120.0;
constexpr double kPassiveRailgunCharge = 0.2;  // per tick

constexpr FlashStyle style(SpecialType type) { return {UnitClass::Star, type}; }
const SpecialMoveDef& move_of(SpecialSlot slot) { return get_special_def(UnitClass::Star, slot); }

void record_action(Battle& battle, std::string_view id, std::string_view kind, std::string_view tag) {
  if (!is_class(battle, id, UnitClass::Star)) return;
  battle.state.star_last_action.insert(id, {std::string(kind), std::string(tag)});
}

// The swing stays cancelled even when the sidestep is then refused.
Sidestep cancel_swing_for_sidestep(Battle& battle, std::string_view id) {
  MeleeSystem& melee = battle.state.melee;
  if (!melee.is_swinging(id) && !melee.is_in_recovery(id)) return Sidestep::Plain;
  melee.cancel_recovery(id);
  melee.cancel_active_swings(id);
  battle.state.projections.clear_stagger(id);
  return Sidestep::OutOfSwing;
}

// She goes the way she is walking, or else toward her aim.
void sidestep(Battle& battle, std::string_view id, Sidestep kind, Point from, Point aim) {
  const SpecialMoveDef& def = move_of(SpecialSlot::A);
  const StarMoveDir walk = battle.state.star_move_dir.value_or(id, {});
  const double angle = walk == StarMoveDir{} ? angle_to(from, aim) : std::atan2(walk.y, walk.x);
  const double duration_ms = def.move_duration_ms.value_or(kSidestepMs);
  const Point to = battle.state.arena.apply_knockback(from, angle, def.move_distance.value_or(kSidestepLength));
  battle.state.class_specials.start_movement({.unit_id = std::string(id),
                                              .type = MovementType::Slide,
                                              .start_x = from.x,
                                              .start_y = from.y,
                                              .target_x = to.x,
                                              .target_y = to.y,
                                              .duration_ms = duration_ms,
                                              .invuln_ms = def.invuln_duration_ms.value_or(kSidestepInvulnMs)});
  const bool cancel = kind == Sidestep::OutOfSwing;
  battle.state.projections.apply_recovery(id, (cancel ? kCancelRecoveryMs : def.recovery_ms) + duration_ms);
  emit_move_flash(battle, id, style(SpecialType::Movement),
                  {cancel ? "Sidestep Cancel" : "Sidestep", "A", from, angle, duration_ms});
}

void seismic_crash(Battle& battle, std::string_view id, Point origin, Point aim) {
  const SpecialMoveDef& def = move_of(SpecialSlot::B);
  const double fuse_ms = def.fuse_ms.value_or(kSeismicFuseMs);
  battle.state.star_seismic.insert(id, {fuse_ms, std::fmin(fuse_ms, kFeintWindowMs), aim.x, aim.y});
  battle.state.projections.apply_recovery(id, def.recovery_ms + fuse_ms);
  // The marker's angle carries the radius, for the view.
  emit_star_flash(battle, id, "Artillery Marker", aim, def.aoe_radius.value_or(kSeismicRadius), fuse_ms,
                  SpecialType::Projectile);
  emit_move_flash(battle, id, style(SpecialType::Projectile),
                  {"Seismic Crash", "B", origin, angle_to(origin, aim), fuse_ms});
}

void seismic_feint(Battle& battle, std::string_view id, Point origin, Point aim) {
  battle.state.star_seismic.erase(id);
  battle.state.projections.clear_stagger(id);
  recover_through(
      battle, id, style(SpecialType::Projectile),
      {.text = "Seismic Feint", .at = origin, .angle = angle_to(origin, aim), .duration_ms = kFeintRecoveryMs});
}

void erupt(Battle& battle, std::string_view id, Point at) {
  const SpecialMoveDef& def = move_of(SpecialSlot::B);
  emit_star_flash(battle, id, "Seismic Crash", at, 0.0, kEruptionFlashMs, SpecialType::Projectile);
  execute_detonation(battle, id, BlastKind::Plain,
                     {at, def.aoe_radius.value_or(kSeismicRadius), def.projectile_damage.value_or(kSeismicDamage),
                      def.stun_duration.value_or(kSeismicStunMs)});
}

void start_spiral(Battle& battle, std::string_view id, double angle) {
  battle.state.star_snakes.insert(id, {.remaining_ms = kSpiralMs, .base_angle = angle});
}

void replay(Battle& battle, std::string_view id, const StarLastAction& action, Point origin, Point aim) {
  const double angle = angle_to(origin, aim);
  emit_star_flash(battle, id, "Afterimage", origin, angle, kAfterimageFlashMs, SpecialType::Melee);
  if (action.kind == kSpecialAction) {
    if (action.tag == json::name_of(SpecialSlot::B)) return erupt(battle, id, aim);
    sidestep(battle, id, Sidestep::Plain, origin, aim);
  } else if (action.kind == kMeleeAction) {
    const ChainLevel level = json::enum_from_name<ChainLevel>(action.tag).value_or(ChainLevel::A);
    start_move_swing(battle, id,
                     {.stats = get_chain_move_stats(MeleeWeaponType::Greatsword, level).stats,
                      .angle = angle,
                      .weapon_type = json::name_of(MeleeWeaponType::Greatsword),
                      .direction = 1,
                      .chain_level = level});
  } else if (action.kind == kSuperAction) {
    start_spiral(battle, id, angle);
  }
}

// Paid in health, and never itself recorded.
void afterimage(Battle& battle, std::string_view id, Point origin, Point aim) {
  const std::optional<StarLastAction> action = battle.state.star_last_action.get(id);
  const ProjectionState* body = deployed_body(battle, id);
  if (!action || !body || battle.state.class_specials.get_cooldown(id, SpecialSlot::C) > 0.0) return;
  if (!battle.state.projections.spend_hp(id, kAfterimageHealthShare * body->hp)) return;
  commit_to_special(battle, id);
  battle.state.class_specials.start_cooldown(id, SpecialSlot::C, UnitClass::Star);
  battle.state.projections.apply_recovery(id, move_of(SpecialSlot::C).recovery_ms);
  replay(battle, id, *action, origin, aim);
}

void burn_fuses(Battle& battle) {
  battle.state.star_seismic.retain([&](const std::string& id, StarSeismic& seismic) {
    seismic.remaining_ms -= kTickMs;
    seismic.feint_ms = std::fmax(seismic.feint_ms - kTickMs, 0.0);
    if (seismic.remaining_ms > 0.0) return true;
    erupt(battle, id, {seismic.aim_x, seismic.aim_y});
    return false;
  });
}

void spawn_snake(Battle& battle, std::string_view id, double angle) {
  FriendlyProjectile& snake = spawn_round(battle, id,
                                          {.at = proj_pos(battle, id),
                                           .angle = angle,
                                           .speed = 330.0,
                                           .damage = 12.0,
                                           .radius = 26.0,
                                           .kind = "star_snake",
                                           .max_age_ms = 2600.0});
  snake.dot_damage = 6.0;
  snake.dot_duration_ms = 4000.0;
  snake.dot_tick_ms = 500.0;
}

void turn_spirals(Battle& battle) {
  battle.state.star_snakes.retain([&](const std::string& id, StarSnakes& spiral) {
    spiral.remaining_ms -= kTickMs;
    spiral.spawn_timer_ms -= kTickMs;
    if (!deployed_body(battle, id) || spiral.remaining_ms <= 0.0) return false;
    for (CatchUp rounds; spiral.spawn_timer_ms <= 0.0 && rounds.next();) {
      spawn_snake(battle, id, spiral.base_angle + spiral.snakes_spawned * kGoldenAngle);
      spiral.snakes_spawned = saturating_add(spiral.snakes_spawned, 1);
      spiral.spawn_timer_ms += kSnakeIntervalMs;
    }
    return true;
  });
}

}  // namespace

void emit_star_flash(Battle& battle, std::string_view id, std::string_view text, Point at, double angle,
                     double duration_ms, SpecialType type) {
  emit_move_flash(battle, id, style(type), {.text = text, .at = at, .angle = angle, .duration_ms = duration_ms});
}

void star_record_chain_swing(Battle& battle, std::string_view id, ChainLevel level) {
  record_action(battle, id, kMeleeAction, json::name_of(level));
}

void track_star_move_dir(Battle& battle, std::string_view id, const InputSnapshot& input) {
  if (!is_class(battle, id, UnitClass::Star)) return;
  if (input.is_moving()) {
    battle.state.star_move_dir.insert(id, {input.move_x, input.move_y});
  } else {
    battle.state.star_move_dir.erase(id);
  }
}

void execute_star_special(Battle& battle, std::string_view id, SpecialSlot slot, Point origin, Point aim) {
  if (const StarSeismic* armed = battle.state.star_seismic.find(id); armed && slot == SpecialSlot::B) {
    if (armed->feint_ms > 0.0) seismic_feint(battle, id, origin, aim);
    return;
  }
  const Sidestep step = slot == SpecialSlot::A ? cancel_swing_for_sidestep(battle, id) : Sidestep::Plain;
  if (battle.state.projections.is_staggered(id)) return;
  if (slot == SpecialSlot::C) return afterimage(battle, id, origin, aim);

  if (!gate_and_pay(battle, id, slot, move_of(slot).ether_cost)) return;
  commit_to_special(battle, id);
  battle.state.class_specials.start_cooldown(id, slot, UnitClass::Star);
  record_action(battle, id, kSpecialAction, json::name_of(slot));
  if (slot == SpecialSlot::A) return sidestep(battle, id, step, origin, aim);
  seismic_crash(battle, id, origin, aim);
}

void activate_star_super(Battle& battle, std::string_view id, Point aim) {
  battle.state.projections.spend_super_meter(id);
  if (!find_body(battle, id)) return;
  start_spiral(battle, id, angle_to(proj_pos(battle, id), aim));
  record_action(battle, id, kSuperAction, "");
}

void update_star_specials(Battle& battle) {
  for (const Tavrin& unit : battle.roster) {
    if (unit.unit_class == UnitClass::Star && deployed_body(battle, unit.id)) {
      star_add_railgun_charge(battle, unit.id, kPassiveRailgunCharge);
    }
  }
  burn_fuses(battle);
  turn_spirals(battle);
}

}  // namespace game::simulation
