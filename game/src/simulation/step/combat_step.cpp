#include "game/src/simulation/step/combat_step.hpp"
#include "game/src/simulation/campaign/campaign.hpp"
#include "game/src/simulation/classes/agent/agent.hpp"
#include "game/src/simulation/classes/assassin/assassin.hpp"
#include "game/src/simulation/classes/dictator/dictator.hpp"
#include "game/src/simulation/classes/fighter/fighter.hpp"
#include "game/src/simulation/classes/heiress/heiress.hpp"
#include "game/src/simulation/classes/maid/maid.hpp"
#include "game/src/simulation/classes/star/star.hpp"
#include "game/src/simulation/classes/vampire/vampire.hpp"
#include "game/src/simulation/classes/witch/witch.hpp"
#include "game/src/simulation/combat/loadout.hpp"
#include "game/src/simulation/combat/rounds.hpp"
#include "game/src/simulation/queries.hpp"
#include "game/src/simulation/specials/rays.hpp"
#include "game/src/simulation/step/phases.hpp"

namespace game::simulation {
namespace {

constexpr std::uint64_t kBulletSweepInterval = 50;  // ticks between removals of spent bullets
constexpr double kSuperDrainPerTick = 0.32;         // a full meter lasts 5 s

Point focus_point(const Battle& battle) {
  const ProjectionState* active = battle.state.projections.get_active_projection();
  return active ? position_of(*active) : Point{kDefaultArenaWidth / 2.0, kDefaultArenaHeight / 2.0};
}

void update_unit_timers(ProjectionSystem& units) {
  for (const auto& [id, body] : units.projections) units.reduce_melee_cooldown(body.tavrin_id, kTickMs);
}

// Unlike a unit's, a fighter's timers may end below zero.
void update_fighter_timers(Fighter& fighter) {
  const auto run_down = [](double& timer) {
    if (timer > 0.0) timer -= kTickMs;
  };
  run_down(fighter.melee_cooldown);
  run_down(fighter.fire_cooldown);
  run_down(fighter.stagger_timer);
  run_down(fighter.invuln_timer);
  if (fighter.pushback_cooldown) run_down(*fighter.pushback_cooldown);
  if (const double regen = fighter.def.hp_regen_per_sec.value_or(0.0); regen > 0.0) {
    fighter.hp = std::fmin(fighter.hp + kTickSeconds * regen, fighter.max_hp);
  }
}

void drain_running_supers(GameSimulationState& state) {
  state.super_buffs.retain([&](const std::string& id, double& remaining_ms) {
    state.projections.drain_super_meter(id, kSuperDrainPerTick);
    remaining_ms -= kTickMs;
    return remaining_ms > 0.0 && state.projections.get_super_meter(id) > 0.0;
  });
}

void update_melee_aftermath(Battle& battle) {
  update_genei_jin(battle);
  update_maid_shadows(battle);
  drain_running_supers(battle.state);
  update_stance_cooldowns(battle);
  update_juggles(battle);
  shove_away_attackers(battle);
}

void update_classes(Battle& battle) {
  update_assassins(battle);
  update_agent_specials(battle);
  update_unit_timers(battle.state.projections);
  for (Fighter& fighter : battle.state.enemies.fighters) {
    if (fighter.active) update_fighter_timers(fighter);
  }
  update_dictator_specials(battle);
  update_reloads(battle);
  update_bolt_timers(battle);
  update_witch_specials(battle);
  update_vampire_specials(battle);
  update_heiress_specials(battle);
  update_maid_forms(battle);
  update_star_specials(battle);
  update_special_effects(battle);
  update_ray_specials(battle);
  count_down(battle.state.special_projectile_invuln, kTickMs);
}

// These measure the hit points that the whole tick cost, so they come after the campaign's heart bleed.
void update_classes_last(Battle& battle) {
  update_dictator_bloodlust(battle);
  count_down(battle.state.skill_after_b_ms, kTickMs);
  update_iron_resolve(battle);
  update_fighter_installs(battle);
}

}  // namespace

void update_combat(Battle& battle) {
  GameSimulationState& state = battle.state;
  state.projections.update_heat(kTickMs);
  update_chains_and_guards(battle);

  const Point focus = focus_point(battle);
  update_companions(battle, focus);
  update_enemy_fighters(battle, focus);
  update_melee(battle);
  update_melee_aftermath(battle);
  state.arena.update_moving_obstacles(kTickMs);

  update_enemy_bullets(battle, focus);
  bleed_and_bury(battle);
  update_friendly_projectiles(battle);

  update_classes(battle);
  if (state.frame_number % kBulletSweepInterval == 0) {
    std::erase_if(state.bullets.bullets, [](const Bullet& bullet) { return !bullet.active; });
  }
  settle_combos(battle);

  if (battle.campaign_mode) update_pvp_campaign(battle);
  update_classes_last(battle);
  check_battle_end(battle);
}

}  // namespace game::simulation
