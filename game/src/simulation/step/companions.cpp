#include "game/src/simulation/combat/loadout.hpp"
#include "game/src/simulation/queries.hpp"
#include "game/src/simulation/step/phases.hpp"
#include "game/src/systems/companion_ai.hpp"
#include "game/src/systems/weapon_tables.hpp"

namespace game::simulation {
namespace {

constexpr double kUnarmedReach = 40.0;
constexpr double kArrivedWithin = 1.0;

// The deployed units that no player is steering.
std::vector<CompanionUnit> gather_companions(const Battle& battle) {
  const ProjectionSystem& units = battle.state.projections;
  std::vector<CompanionUnit> companions;
  for (const Tavrin& unit : battle.roster) {
    const ProjectionState* body = deployed_body(battle, unit.id);
    if (!body || units.active_id == unit.id || is_pvp_player(battle, unit.id)) continue;
    const WeaponLoadout* loadout = get_unit_loadout(battle, unit.id);
    companions.push_back({.unit_id = unit.id,
                          .x = body->x,
                          .y = body->y,
                          .melee_cooldown = units.get_melee_cooldown(unit.id),
                          .melee_range = loadout ? loadout->primary.stats.range : kUnarmedReach});
  }
  return companions;
}

void step_toward(Battle& battle, const CompanionMovement& goal) {
  const Point from = proj_pos(battle, goal.unit_id);
  const double away = distance(from, position_of(goal));
  if (away < kArrivedWithin) return;
  const Point to =
      battle.state.arena.apply_movement(from, {(goal.x - from.x) / away, (goal.y - from.y) / away}, kTickMs);
  battle.state.projections.move_projection(goal.unit_id, to.x, to.y);
}

void swing(Battle& battle, const CompanionMeleeIntent& intent) {
  const std::string& id = intent.unit_id;
  GameSimulationState& state = battle.state;
  const std::optional<UnitClass> unit_class = class_of(battle, id);
  if (!unit_class || state.melee.is_swinging(id) || state.projections.get_melee_cooldown(id) > 0.0) return;

  const WeaponLoadout* loadout = get_unit_loadout(battle, id);
  const MeleeStats& stats = loadout ? loadout->primary.stats : unarmed_stats(*unit_class);
  const Point at = proj_pos(battle, id);
  state.melee.start_swing({.source_id = id, .stats = stats, .x = at.x, .y = at.y, .angle = intent.angle});
  state.projections.set_melee_cooldown(id, stats.cooldown);
}

}  // namespace

void update_companions(Battle& battle, Point focus) {
  const std::vector<CompanionUnit> companions = gather_companions(battle);
  if (companions.empty()) return;

  std::vector<CompanionTarget> targets;
  for (const Fighter* fighter : get_active_fighters(battle))
    targets.push_back({fighter->id, fighter->x, fighter->y, fighter->hp});
  const CompanionBehavior behavior = battle.config.companion_behavior.value_or(CompanionBehavior::Aggressive);
  const CompanionAiResult intents = CompanionAiSystem::update(companions, targets, focus, behavior);

  for (const CompanionMovement& goal : intents.movements) step_toward(battle, goal);
  for (const CompanionMeleeIntent& intent : intents.melee_intents) swing(battle, intent);
}

}  // namespace game::simulation
