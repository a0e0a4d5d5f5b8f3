#include "game/src/simulation/classes/assassin/assassin.hpp"
#include "game/src/simulation/classes/maid/maid.hpp"
#include "game/src/simulation/combat/rounds.hpp"
#include "game/src/simulation/combat/verbs.hpp"
#include "game/src/simulation/queries.hpp"
#include "game/src/simulation/step/phases.hpp"

namespace game::simulation {
namespace {

constexpr double kHitRadius = 8.0;
constexpr double kGrazeRadius = 24.0;
constexpr double kBulletDamage = 12.0;
constexpr double kDeflectedSpeed = 400.0;
constexpr double kDeflectedDamage = 15.0;
constexpr double kDeflectedRadius = 3.0;
constexpr double kDeflectEther = 10.0;
constexpr double kGrazeEther = 2.0;
constexpr double kGrazeScore = 5.0;

void stop_bullets_at_obstacles(Battle& battle) {
  for (Bullet& bullet : battle.state.bullets.bullets) {
    if (bullet.active && first_shot_blocker(battle, position_of(bullet), bullet.radius)) bullet.active = false;
  }
}

void deflect_bullet(Battle& battle, const std::string& id, Point at) {
  if (const std::optional<Target> fighter = find_nearest_fighter(battle, at, LineOfSight::Required)) {
    spawn_round(battle, id, {at, angle_to(at, fighter->at), kDeflectedSpeed, kDeflectedDamage, kDeflectedRadius});
  }
  regen_ether_scaled(battle, id, kDeflectEther);
  assassin_note_deflect(battle, id);
  battle.result.emit_parry_flash(at);
}

void take_bullet(Battle& battle, const std::string& id, Point at) {
  ProjectionSystem& units = battle.state.projections;
  if (battle.state.parry.check_deflection(id)) {
    deflect_bullet(battle, id, at);
  } else if (!battle.state.special_projectile_invuln.contains(id) && !units.is_invuln(id) &&
             !maid_shadow_absorbs(battle, id)) {
    units.apply_bullet_damage(id, std::round(kBulletDamage * units.get_heat_vulnerability_multiplier(id)));
  }
}

void reward_graze(Battle& battle, const std::string& id, Point at) {
  GameSimulationState& state = battle.state;
  state.projections.regen_ether(id, kGrazeEther);
  state.graze_count = saturating_add(state.graze_count, 1);
  state.score += kGrazeScore;
  battle.result.graze_flashes.push_back({at.x, at.y});
}

void for_each_contact(GameSimulationState& state, const auto& on_contact) {
  for (const auto& [id, body] : state.projections.projections) {
    if (!body.is_deployed) continue;
    for (const BulletCollisionResult& contact :
         state.bullets.check_collisions(body.x, body.y, kHitRadius, kGrazeRadius)) {
      on_contact(id, position_of(body), contact);
    }
  }
}

}  // namespace

// Hits come first, so that a bullet that hits one unit is no graze for another.
void update_enemy_bullets(Battle& battle, Point focus) {
  battle.state.bullets.update(kTickMs, focus.x, focus.y);
  if (battle.state.bullets.bullets.empty()) return;
  stop_bullets_at_obstacles(battle);

  for_each_contact(battle.state, [&](const std::string& id, Point at, const BulletCollisionResult& contact) {
    if (contact.direct_hit) take_bullet(battle, id, at);
  });

  std::vector<std::uint64_t> grazed;
  for_each_contact(battle.state, [&](const std::string& id, Point at, const BulletCollisionResult& contact) {
    if (contact.direct_hit || std::ranges::find(grazed, contact.bullet_id) != grazed.end()) return;
    grazed.push_back(contact.bullet_id);
    reward_graze(battle, id, at);
  });
}

}  // namespace game::simulation
