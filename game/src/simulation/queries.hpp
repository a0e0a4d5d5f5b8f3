// Questions about a battle: bodies, classes, teams, builds and targets. An unknown id gives null, none or false.
// Pointers are into the battle and die when their list gains or loses an entry.
#pragma once

#include "game/src/simulation/battle.hpp"
#include "game/src/systems/skill_tree.hpp"

namespace game::simulation {

// Bodies. Each has a const twin by way of the deduced battle type.
auto* find_body(auto& battle, std::string_view unit_id) { return battle.state.projections.projections.find(unit_id); }
auto* deployed_body(auto& battle, std::string_view unit_id) {
  auto* body = find_body(battle, unit_id);
  return body && body->is_deployed ? body : nullptr;
}
// Deployed and above 0 hp.
auto* living_body(auto& battle, std::string_view unit_id) {
  auto* body = deployed_body(battle, unit_id);
  return body && body->hp > 0.0 ? body : nullptr;
}
// The first active enemy fighter with this id.
auto* active_fighter(auto& battle, std::string_view fighter_id) { return battle.state.enemies.find_active(fighter_id); }
std::vector<const Fighter*> get_active_fighters(const Battle& battle);

// Of anything with an `x` and a `y`.
Point position_of(const auto& thing) { return {thing.x, thing.y}; }
// An active fighter's position, else a deployed unit's.
std::optional<Point> entity_pos(const Battle& battle, std::string_view id);
// A unit's position, deployed or not; the origin when it has no body.
Point proj_pos(const Battle& battle, std::string_view unit_id);

std::optional<UnitClass> class_of(const Battle& battle, std::string_view unit_id);
inline bool is_class(const Battle& battle, std::string_view unit_id, UnitClass unit_class) {
  return class_of(battle, unit_id) == unit_class;
}

// Units can hit one another only when at least two players are listed.
inline bool is_pvp(const Battle& battle) { return battle.state.pvp_player_ids.size() >= 2; }
bool is_pvp_player(const Battle& battle, std::string_view unit_id);
// Both have a team, and it is the same one. Only a campaign has teams.
bool same_team(const Battle& battle, std::string_view a, std::string_view b);

CompiledStats unit_build_stats(const Battle& battle, std::string_view unit_id);
const SkillBuild* get_unit_skill_build(const Battle& battle, std::string_view unit_id);
bool unit_has_upgrade(const Battle& battle, std::string_view unit_id, UpgradeId upgrade);
bool unit_has_build_modifier(const Battle& battle, std::string_view unit_id, Modifier modifier);
// Whether the unit has chosen this special skill.
bool unit_has_skill(const Battle& battle, std::string_view unit_id, std::string_view skill_id);

enum class TargetKind : std::uint8_t { Fighter, Unit };

// A copy, so that a move can walk its targets while it hurts and moves them.
struct Target {
  std::string id;
  Point at;
  TargetKind kind = TargetKind::Fighter;

  bool is_unit() const { return kind == TargetKind::Unit; }
};

// Differs from move to move.
enum class Teammates : std::uint8_t { Hit, Spared };

// The active enemy fighters, in list order.
std::vector<Target> fighter_targets(const Battle& battle);
// The deployed PvP players other than the attacker, in body order; none unless `is_pvp`.
std::vector<Target> player_targets(const Battle& battle, std::string_view attacker_id, Teammates teammates);
// The fighters, then the players.
std::vector<Target> collect_targets(const Battle& battle, std::string_view attacker_id, Teammates teammates);
// Every deployed unit, player or not, in body order.
std::vector<Target> deployed_targets(const Battle& battle);

// The unit itself, a teammate, or a fighter garrisoned for its team.
bool on_side_of(const Battle& battle, std::string_view unit_id, const Target& target);
// The fighters, then the listed players, that are not on the unit's side. Here even a lone listed player counts.
std::vector<Target> opponents(const Battle& battle, std::string_view unit_id);

inline constexpr double kAnyRange = std::numeric_limits<double>::infinity();

// The nearest at most `range` away; the first of equals.
std::optional<Target> nearest_target(const std::vector<Target>& targets, Point from, double range);
// The nearest fighter in range; only when there is none, the nearest opposing player.
std::optional<Target> nearest_opposing(const Battle& battle, std::string_view unit_id, Point from, double range);

}  // namespace game::simulation
