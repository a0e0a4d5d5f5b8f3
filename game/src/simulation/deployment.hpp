// Putting units, enemies and a field into a battle.
#pragma once

#include <span>

#include "game/src/simulation/battle.hpp"

namespace game::simulation {

void deploy_unit(Battle& battle, const Tavrin& unit, const BattleUnitConfig& config, Point at);
// Definitions take the spawn points in turn. Without a point, nothing is added.
void add_enemies(Battle& battle, std::span<const FighterDef> defs, std::span<const Point> spawn_points);
void setup_arena(Battle& battle, std::vector<Obstacle> obstacles, std::vector<MovingObstacle> moving_obstacles,
                 double width, double height);
void set_unit_skill_build(Battle& battle, std::string_view unit_id, std::optional<SkillBuild> build);
// A practice aid: a full super meter, and a full shadow bank for an operator.
void debug_fill_meters(Battle& battle, std::string_view unit_id);

}  // namespace game::simulation
