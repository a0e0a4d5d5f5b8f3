// Where her special presses go, Passata-Sotto with its counter, and the decrees that Critical Edges earn.
#include <string>

#include "game/src/simulation/classes/heiress/internal.hpp"
#include "game/src/simulation/combat/loadout.hpp"
#include "game/src/simulation/specials/casting.hpp"

namespace game::simulation {
namespace {

using namespace heiress;

constexpr double kPerfectWindowMs = 50.0;
constexpr double kCounterWindowMs = 700.0;  // after Passata-Sotto's swing
constexpr double kCounterStepDistance = 15.0;
constexpr double kCounterStepMs = 350.0;
constexpr double kCounterInvulnMs = 350.0;  // when her move names none

constexpr double kCriticalEdgeFrom = 0.75;
constexpr double kLongMeasureEdgeFrom = 0.62;
constexpr std::uint32_t kEdgesForFullDecree = 3;
constexpr double kEdgeCountWindowMs = 2500.0;

// Whether cancelling her swing at this moment makes a Perfect Riposte.
bool in_perfect_window(const Battle& battle, std::string_view id) {
  if (!battle.state.melee.can_chain_cancel(id)) return false;
  const MeleeAttack& swing = *battle.state.melee.first_active(id);
  const double past_midpoint_ms = swing.elapsed - 0.5 * swing.duration;
  const double opens_ms = link_delay_ms(swing.chain_level);
  return past_midpoint_ms >= opens_ms &&
         past_midpoint_ms - opens_ms <= kPerfectWindowMs + unit_build_stats(battle, id).perfect_window_bonus_ms;
}

// The swing stays cancelled even when the special is then refused.
void cancel_late_swing(Battle& battle, std::string_view id) {
  if (!battle.state.melee.can_chain_cancel(id)) return;
  battle.state.melee.cancel_recovery(id);
  battle.state.melee.cancel_active_swings(id);
}

bool try_cast(Battle& battle, std::string_view id, SpecialSlot slot) {
  if (battle.state.projections.is_staggered(id) || !gate_and_pay(battle, id, slot, move_of(slot).ether_cost)) {
    return false;
  }
  commit_to_special(battle, id);
  battle.state.class_specials.start_cooldown(id, slot, UnitClass::Heiress);
  return true;
}

void perfect_riposte(Battle& battle, std::string_view id, Point origin, double angle) {
  spawn_round(battle, id,
              {.at = origin,
               .angle = angle,
               .speed = 600.0,
               .damage = 28.0,
               .radius = 6.0,
               .kind = "saber_spear",
               .max_age_ms = 1000.0});
  grant_decree_buff(battle, id, kDecreeEcho);
  emit_heiress_flash(battle, id, "Perfect Riposte", origin, angle);
}

void passata_sotto(Battle& battle, std::string_view id, Point origin, double angle) {
  const bool perfect = in_perfect_window(battle, id);
  cancel_late_swing(battle, id);
  if (!try_cast(battle, id, SpecialSlot::B)) return;
  const SpecialMoveDef& def = move_of(SpecialSlot::B);
  battle.state.active_ray_specials.emplace_back(ActiveRaySpecial::cast(std::string(id), def, angle)).perfect = perfect;
  if (perfect) perfect_riposte(battle, id, origin, angle);
  battle.state.heiress_counter.insert(id, kCounterWindowMs + def.melee_stats->swing_duration);
  recover_through(battle, id, kStyle, {"Passata-Sotto", "B", origin, angle, move_length_ms(def)});
}

// Free, whatever her cooldown and stagger.
void counter_stance(Battle& battle, std::string_view id, Point origin, double angle) {
  const SpecialMoveDef& def = move_of(SpecialSlot::B);
  const double invuln_ms = def.invuln_duration_ms.value_or(kCounterInvulnMs);
  battle.state.projections.clear_stagger(id);
  for (ActiveRaySpecial& ray : battle.state.active_ray_specials) {
    if (ray.unit_id == id && ray.def_id == def.id) ray.stopped = true;
  }
  commit_to_special(battle, id);
  const Point back = battle.state.arena.apply_knockback(origin, angle + kPi, kCounterStepDistance);
  battle.state.class_specials.start_movement({.unit_id = std::string(id),
                                              .type = MovementType::Backstep,
                                              .start_x = origin.x,
                                              .start_y = origin.y,
                                              .target_x = back.x,
                                              .target_y = back.y,
                                              .duration_ms = kCounterStepMs,
                                              .invuln_ms = invuln_ms,
                                              .counter_on_hit = true,
                                              .counter_stats = def.counter_melee_stats});
  battle.state.projections.apply_invuln(id, invuln_ms);
  emit_heiress_flash(battle, id, "Counter Stance", origin, angle);
}

void try_piercing_shot(Battle& battle, std::string_view id, Point origin, Point aim) {
  if (battle.state.unit_reload_remaining.contains(id) || get_unit_ammo(battle, id).value_or(0) == 0) return;
  cancel_late_swing(battle, id);
  if (try_cast(battle, id, SpecialSlot::C)) piercing_shot(battle, id, origin, aim);
}

void count_critical_edge(Battle& battle, std::string_view id, Point at, double angle) {
  if (!is_class(battle, id, UnitClass::Heiress)) return;
  HeiressSuperCriticalEdge& edges = battle.state.heiress_super_critical_edge[id];
  edges = {.count = saturating_add(edges.count, 1), .window_ms = kEdgeCountWindowMs};
  if (edges.count < kEdgesForFullDecree) return;
  battle.state.heiress_super_critical_edge.erase(id);
  grant_decree_buff(battle, id, kFullDecree);
  emit_heiress_flash(battle, id, "FULL DECREE", at, angle);
}

}  // namespace

double get_heiress_counter_ms(const Battle& battle, std::string_view id) {
  return battle.state.heiress_counter.value_or(id, 0.0);
}

std::uint8_t get_heiress_decree_buffs(const Battle& battle, std::string_view id) {
  return battle.state.heiress_decree_buffs.value_or(id, 0);
}

double heiress_critical_edge_range_frac(const Battle& battle, std::string_view id) {
  return unit_has_build_modifier(battle, id, Modifier::LongMeasure) ? kLongMeasureEdgeFrom : kCriticalEdgeFrom;
}

void emit_heiress_flash(Battle& battle, std::string_view id, std::string_view text, Point at, double angle) {
  emit_move_flash(battle, id, kStyle, {.text = text, .at = at, .angle = angle});
}

void grant_decree_buff(Battle& battle, std::string_view id, std::uint8_t decrees) {
  if (is_class(battle, id, UnitClass::Heiress)) battle.state.heiress_decree_buffs[id] |= decrees;
}

void heiress_critical_edge_refill(Battle& battle, std::string_view id) {
  if (!is_class(battle, id, UnitClass::Heiress)) return;
  if (const std::optional<std::uint32_t> magazine = get_unit_magazine_size(battle, id)) {
    battle.state.unit_ammo.insert(id, *magazine);
    battle.state.unit_reload_remaining.erase(id);
  }
  grant_decree_buff(battle, id, kDecreeRefill);
}

void heiress_note_projectile_hit(Battle& battle, const FriendlyProjectile& round) {
  if (round.kind != kSaberKind || !round.source_id) return;
  const std::string& id = *round.source_id;
  const double angle = std::atan2(round.vy, round.vx);
  // A saber flies at one speed, so its age tells how much of its range is behind it.
  const double life_ms = round.max_age_ms.value_or(0.0);
  const bool critical = life_ms > 0.0 && round.age / life_ms >= heiress_critical_edge_range_frac(battle, id);
  battle.result.melee_hits.push_back({.x = round.x,
                                      .y = round.y,
                                      .knockback_angle = angle,
                                      .weapon_type = "saber",
                                      .critical = critical ? std::optional(true) : std::nullopt,
                                      .source = id});
  if (critical) {
    emit_heiress_flash(battle, id, "Critical Edge!", position_of(round), angle);
    heiress_critical_edge_refill(battle, id);
    count_critical_edge(battle, id, position_of(round), angle);
  }
  if (battle.state.heiress_uncrowning.contains(id) && unit_has_build_modifier(battle, id, Modifier::EmberTithe)) {
    heiress_critical_edge_refill(battle, id);
  }
}

void execute_heiress_special(Battle& battle, std::string_view id, SpecialSlot slot, Point origin, Point aim) {
  if (heiress_throws_sabers(battle, id)) return toss_special_sabers(battle, id, slot, origin, aim);
  switch (slot) {
    case SpecialSlot::A:
      if (try_cast(battle, id, slot)) judgment_gaze(battle, id, origin, aim);
      return;
    case SpecialSlot::B:
      if (battle.state.heiress_counter.erase(id)) return counter_stance(battle, id, origin, angle_to(origin, aim));
      return passata_sotto(battle, id, origin, angle_to(origin, aim));
    case SpecialSlot::C: return try_piercing_shot(battle, id, origin, aim);
  }
}

void update_heiress_specials(Battle& battle) {
  count_down(battle.state.heiress_counter, kTickMs);
  battle.state.heiress_super_critical_edge.retain([](const std::string&, HeiressSuperCriticalEdge& edges) {
    edges.window_ms -= kTickMs;
    return edges.window_ms > 0.0;
  });
  if (battle.state.super_freeze_frames > 0) return;
  update_eye_beams(battle);
  update_uncrownings(battle);
}

}  // namespace game::simulation
