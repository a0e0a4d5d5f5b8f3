#include "game/src/simulation/deployment.hpp"
#include "game/src/simulation/classes/maid/maid.hpp"
#include "game/src/simulation/queries.hpp"

namespace game::simulation {
namespace {

void apply_starting_stats(Battle& battle, const std::string& unit_id) {
  const CompiledStats stats = unit_build_stats(battle, unit_id);
  if (ProjectionState* body = find_body(battle, unit_id); body && stats.max_ether_bonus != 0.0) {
    body->max_ether += stats.max_ether_bonus;
    body->ether = body->max_ether;
  }
  if (stats.starting_shadow_halves != 0) {
    battle.state.maid_shadow_halves.insert(unit_id, std::min(stats.starting_shadow_halves, kMaxShadowHalves));
  }
}

}  // namespace

void deploy_unit(Battle& battle, const Tavrin& unit, const BattleUnitConfig& config, Point at) {
  GameSimulationState& state = battle.state;
  // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): `unit` may be in the roster that is about to grow
  const Tavrin deployed = unit;
  const std::string& id = deployed.id;
  if (config.handedness) battle.handedness.insert(id, *config.handedness);
  battle.roster.push_back(deployed);
  battle.unit_configs.insert(id, config);
  state.projections.deploy(deployed, at.x, at.y);

  if (deployed.unit_class == UnitClass::Vampire) state.vampire_form.insert(id, {.meter = 100.0, .true_form = true});
  apply_starting_stats(battle, id);
  if (is_class(battle, id, UnitClass::Assassin)) {
    AssassinPoker& table = state.assassin_poker[id];
    table.tier = 0;
    table.drawn = 0;
  }
}

void add_enemies(Battle& battle, std::span<const FighterDef> defs, std::span<const Point> spawn_points) {
  if (spawn_points.empty()) return;
  for (std::size_t i = 0; i < defs.size(); ++i) {
    battle.state.enemies.add_fighter(defs[i], spawn_points[i % spawn_points.size()]);
  }
}

void setup_arena(Battle& battle, std::vector<Obstacle> obstacles, std::vector<MovingObstacle> moving_obstacles,
                 double width, double height) {
  ArenaSystem& arena = battle.state.arena;
  arena = {.state = {.width = width, .height = height}};
  arena.set_arena_map({.obstacles = std::move(obstacles)});
  arena.state.moving_obstacles = std::move(moving_obstacles);
}

void set_unit_skill_build(Battle& battle, std::string_view unit_id, std::optional<SkillBuild> build) {
  if (BattleUnitConfig* config = battle.unit_configs.find(unit_id)) config->skill_build = build;
  if (build) {
    battle.campaign().skill_builds.insert(unit_id, std::move(*build));
  } else {
    battle.campaign().skill_builds.erase(unit_id);
  }
}

void debug_fill_meters(Battle& battle, std::string_view unit_id) {
  battle.state.projections.set_super_meter(unit_id, kFullSuperMeter);
  if (is_class(battle, unit_id, UnitClass::Operator)) battle.state.maid_shadow_halves.insert(unit_id, kMaxShadowHalves);
}

}  // namespace game::simulation
