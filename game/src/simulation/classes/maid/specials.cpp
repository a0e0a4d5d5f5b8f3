// What the maid's Tetsuzanko and Howling Stomp add to the generic melee special.
#include <cmath>

#include "game/src/simulation/classes/maid/maid.hpp"
#include "game/src/simulation/combat/hit_rules.hpp"
#include "game/src/simulation/combat/verbs.hpp"
#include "game/src/simulation/specials/casting.hpp"
#include "game/src/simulation/specials/charging.hpp"
#include "game/src/simulation/specials/dispatch.hpp"

namespace game::simulation {
namespace {

constexpr double kTetsuzankoChargeMs = 420.0;

constexpr double kLaunchingCore = 0.4;  // of the stomp's radius
constexpr double kStompMeter = 5.0;
// Keeps a stomp's key in the combo system apart from those of swings and rays.
constexpr std::uint64_t kStompAttackBit = std::uint64_t{1} << 62;

struct Stomp {
  const StompAoe& action;
  Point center;
  double damage = 0.0;
  bool faint = false;  // an echo outside Genei Jin only deals damage

  bool reaches(Point at) const { return distance(center, at) <= action.stomp_radius; }
};

void juggle(Battle& battle, const Stomp& stomp, const Target& victim) {
  if (is_juggled(battle, victim.id) ||
      distance(stomp.center, victim.at) <= kLaunchingCore * stomp.action.stomp_radius) {
    launch_or_refresh(battle, victim.id, stomp.action.unit_id);
  }
}

// A kill by the stomp scores nothing.
void stomp_fighter(Battle& battle, const Stomp& stomp, const Target& fighter) {
  battle.state.enemies.damage_fighter(fighter.id, stomp.damage);
  if (!stomp.faint) {
    battle.state.enemies.apply_fighter_stagger(fighter.id, stomp.action.stomp_stun);
    juggle(battle, stomp, fighter);
  }
  battle.result.emit_damage_dealt(stomp.action.unit_id, fighter.at, stomp.damage);
}

bool guards(Battle& battle, const Stomp& stomp, const Target& player) {
  if (battle.state.parry.is_parrying(player.id)) {
    if (!stomp.action.echo) battle.state.projections.apply_stagger(stomp.action.unit_id, kParriedStaggerMs);
    reward_special_parry(battle, player.id, player.at);
    return true;
  }
  if (!battle.state.parry.is_blocking(player.id)) return false;
  const BlockedHit hit = blocked_hit(stomp.damage, stomp.action.stomp_block_adv);
  hurt_target(battle, player, stomp.action.unit_id, hit.chip_damage);
  battle.state.projections.apply_stagger(player.id, hit.blockstun_ms);
  return true;
}

void stomp_player(Battle& battle, const Stomp& stomp, const Target& player) {
  const StompAoe& action = stomp.action;
  const double push_angle = angle_to(stomp.center, player.at);
  hurt_target(battle, player, action.unit_id, stomp.damage);
  if (!stomp.faint) {
    const std::uint64_t key = saturating_cast<std::uint64_t>(battle.now()) | kStompAttackBit;
    stagger(
        battle, player.id,
        battle.state.combo.on_hit(player.id, action.unit_id, key, action.stomp_stun + kSpecialHitstunMs, battle.now()));
    juggle(battle, stomp, player);
    knock_back_entity(battle, player.id, push_angle, juggled_knockback(battle, player.id, action.stomp_kb));
  }
  battle.result.emit_impact(player.at, push_angle);
  if (!action.echo) reward_special_hit(battle, action.unit_id, kStompMeter);
}

}  // namespace

void shield_tetsuzanko(Battle& battle, std::string_view unit_id, double duration_ms) {
  battle.state.special_projectile_invuln.insert(unit_id, duration_ms);
  const ProjectionState* body = find_body(battle, unit_id);
  if (!body || !unit_has_skill(battle, unit_id, "maid_reckless_drive")) return;

  battle.state.projections.apply_invuln(unit_id, duration_ms);
  const double loss = body->hp - std::fmax(std::floor(body->hp * 0.5), 1.0);
  if (loss > 0.0) {
    battle.state.projections.apply_melee_damage(unit_id, loss);
    battle.result.emit_damage_dealt(std::string(unit_id), position_of(*body), loss);
  }
}

// A full charge waits for the release; anything less is dropped.
void hold_tetsuzanko(Battle& battle, std::string_view unit_id, const InputSnapshot& input) {
  if (input.charge_held) {
    const ChargeStep step = grow_charge(battle, unit_id, kTetsuzankoChargeMs);
    if (step.flash) emit_maid_flash(battle, unit_id, *step.flash, proj_pos(battle, unit_id));
  } else if (end_hold(battle, unit_id) >= kTetsuzankoChargeMs) {
    execute_class_special_inner(battle, unit_id, SpecialSlot::B, input.aim(), SpecialPress::Resolved);
  }
}

void schedule_stomp(Battle& battle, std::string_view unit_id, const SpecialMoveDef& def,
                    std::optional<Point> echo_offset) {
  if (!def.melee_stats || !def.aoe_radius) return;
  const MeleeStats& stats = *def.melee_stats;
  const Point offset = echo_offset.value_or(Point{});
  battle.schedule(StompAoe{.unit_id = std::string(unit_id),
                           .stomp_radius = *def.aoe_radius,
                           .stomp_dmg = echo_offset ? std::floor(stats.damage * kEchoDamageShare) : stats.damage,
                           .stomp_stun = def.stun_duration_ms.value_or(0.0),
                           .stomp_kb = stats.knockback,
                           .stomp_block_adv = def.block_advantage_ms,
                           .echo_offset_x = offset.x,
                           .echo_offset_y = offset.y,
                           .echo = echo_offset.has_value()},
                  stats.swing_duration);
}

void fire_timer(Battle& battle, const StompAoe& action) {
  const ProjectionState* body = deployed_body(battle, action.unit_id);
  if (!body) return;
  const Stomp stomp{
      .action = action,
      .center = {body->x + action.echo_offset_x, body->y + action.echo_offset_y},
      .damage = action.echo ? action.stomp_dmg : with_melee_bonuses(battle, action.unit_id, action.stomp_dmg),
      .faint = action.echo && !battle.state.genei_jin_state.contains(action.unit_id)};

  bool landed = false;
  for (const Target& target : collect_targets(battle, action.unit_id, Teammates::Hit)) {
    if (!stomp.reaches(target.at) || (target.is_unit() && guards(battle, stomp, target))) continue;
    (target.is_unit() ? stomp_player : stomp_fighter)(battle, stomp, target);
    landed = true;
  }
  const double bonus_ether = unit_build_stats(battle, action.unit_id).aoe_hit_ether;
  if (landed && !action.echo && bonus_ether > 0.0) battle.state.projections.regen_ether(action.unit_id, bonus_ether);
  battle.result.emit_explosion(stomp.center, action.stomp_radius);
}

}  // namespace game::simulation
