#include "game/src/simulation/queries.hpp"

namespace game::simulation {
namespace {

template <class Value>
bool lists(const std::vector<Value>& list, const auto& value) {
  return std::ranges::find(list, value) != list.end();
}

// Visits each map entry that `player_targets` would list, in the same order.
template <class Visit>
void for_each_player(const Battle& battle, std::string_view attacker_id, Teammates teammates, Visit visit) {
  if (!is_pvp(battle)) return;
  for (const auto& entry : battle.state.projections.projections) {
    const auto& [id, body] = entry;
    if (!body.is_deployed || id == attacker_id || !is_pvp_player(battle, id)) continue;
    if (teammates == Teammates::Spared && same_team(battle, attacker_id, id)) continue;
    visit(entry);
  }
}

void append_players(const Battle& battle, std::string_view attacker_id, Teammates teammates,
                    std::vector<Target>& targets) {
  for_each_player(battle, attacker_id, teammates, [&](const auto& entry) {
    targets.push_back({entry.first, position_of(entry.second), TargetKind::Unit});
  });
}

// The nearest thing offered at most `range` away; the first of equals.
template <class Thing>
struct Nearest {
  Point from;
  double range;
  const Thing* found = nullptr;
  double found_distance = 0.0;

  void consider(const Thing& thing, Point at) {
    if (const std::optional<double> away = nearer(at)) take(thing, *away);
  }
  // How far away, if it would be taken.
  std::optional<double> nearer(Point at) const {
    const double away = distance(from, at);
    return away <= range && (!found || away < found_distance) ? std::optional(away) : std::nullopt;
  }
  void take(const Thing& thing, double away) {
    found = &thing;
    found_distance = away;
  }
};

}  // namespace

std::vector<const Fighter*> get_active_fighters(const Battle& battle) {
  std::vector<const Fighter*> active;
  for (const Fighter& fighter : battle.state.enemies.fighters) {
    if (fighter.active) active.push_back(&fighter);
  }
  return active;
}

std::optional<Point> entity_pos(const Battle& battle, std::string_view id) {
  if (const Fighter* fighter = active_fighter(battle, id)) return fighter->position();
  if (const ProjectionState* body = deployed_body(battle, id)) return position_of(*body);
  return std::nullopt;
}

Point proj_pos(const Battle& battle, std::string_view unit_id) {
  const ProjectionState* body = find_body(battle, unit_id);
  return body ? position_of(*body) : Point{};
}

std::optional<UnitClass> class_of(const Battle& battle, std::string_view unit_id) {
  const std::span<const Tavrin> roster(battle.roster);
  const std::size_t at = battle.roster_places.first(roster, unit_id, &Tavrin::id, [](const Tavrin&) { return true; });
  return at < roster.size() ? std::optional(roster[at].unit_class) : std::nullopt;
}

bool is_pvp_player(const Battle& battle, std::string_view unit_id) {
  const std::vector<std::string>& ids = battle.state.pvp_player_ids;
  return battle.state.pvp_player_places.first(std::span<const std::string>(ids), unit_id, std::identity{},
                                              [](const std::string&) { return true; }) < ids.size();
}

bool same_team(const Battle& battle, std::string_view a, std::string_view b) {
  const std::optional<TeamId> team = battle.unit_teams.get(a);
  return team && team == battle.unit_teams.get(b);
}

const SkillBuild* get_unit_skill_build(const Battle& battle, std::string_view unit_id) {
  const BattleUnitConfig* config = battle.unit_configs.find(unit_id);
  return config && config->skill_build ? &*config->skill_build : nullptr;
}

CompiledStats unit_build_stats(const Battle& battle, std::string_view unit_id) {
  return skill_tree::compile_stats(get_unit_skill_build(battle, unit_id));
}

bool unit_has_upgrade(const Battle& battle, std::string_view unit_id, UpgradeId upgrade) {
  const BattleUnitConfig* config = battle.unit_configs.find(unit_id);
  return config && config->upgrades && lists(*config->upgrades, upgrade);
}

bool unit_has_build_modifier(const Battle& battle, std::string_view unit_id, Modifier modifier) {
  return skill_tree::build_has_modifier(get_unit_skill_build(battle, unit_id), modifier);
}

bool unit_has_skill(const Battle& battle, std::string_view unit_id, std::string_view skill_id) {
  const std::vector<std::string>* skills = battle.state.unit_special_skills.find(unit_id);
  return skills && lists(*skills, skill_id);
}

std::vector<Target> fighter_targets(const Battle& battle) {
  std::vector<Target> targets;
  targets.reserve(battle.state.enemies.fighters.size());
  for (const Fighter& fighter : battle.state.enemies.fighters) {
    if (fighter.active) targets.push_back({fighter.id, fighter.position(), TargetKind::Fighter});
  }
  return targets;
}

std::vector<Target> player_targets(const Battle& battle, std::string_view attacker_id, Teammates teammates) {
  std::vector<Target> targets;
  append_players(battle, attacker_id, teammates, targets);
  return targets;
}

std::vector<Target> collect_targets(const Battle& battle, std::string_view attacker_id, Teammates teammates) {
  std::vector<Target> targets = fighter_targets(battle);
  append_players(battle, attacker_id, teammates, targets);
  return targets;
}

std::vector<Target> deployed_targets(const Battle& battle) {
  std::vector<Target> targets;
  for (const auto& [id, body] : battle.state.projections.projections) {
    if (body.is_deployed) targets.push_back({id, position_of(body), TargetKind::Unit});
  }
  return targets;
}

bool on_side_of(const Battle& battle, std::string_view unit_id, const Target& target) {
  if (target.is_unit()) return target.id == unit_id || same_team(battle, unit_id, target.id);
  const std::optional<TeamId> team = battle.unit_teams.get(unit_id);
  return guards_for(battle.campaign(), target.id, team);
}

std::vector<Target> opponents(const Battle& battle, std::string_view unit_id) {
  std::vector<Target> targets = fighter_targets(battle);
  for (Target& unit : deployed_targets(battle)) {
    if (is_pvp_player(battle, unit.id)) targets.push_back(std::move(unit));
  }
  std::erase_if(targets, [&](const Target& target) { return on_side_of(battle, unit_id, target); });
  return targets;
}

std::optional<Target> nearest_target(const std::vector<Target>& targets, Point from, double range) {
  Nearest<Target> nearest{from, range};
  for (const Target& target : targets) nearest.consider(target, target.at);
  return nearest.found ? std::optional(*nearest.found) : std::nullopt;
}

// Walks the lists in place: copying every target to keep one costs more than the search.
std::optional<Target> nearest_opposing(const Battle& battle, std::string_view unit_id, Point from, double range) {
  Nearest<Fighter> fighter{from, range};
  for (const Fighter& candidate : battle.state.enemies.fighters) {
    if (candidate.active) fighter.consider(candidate, candidate.position());
  }
  if (fighter.found) return Target{fighter.found->id, fighter.found->position(), TargetKind::Fighter};

  // As `for_each_player` with its teammates spared, but the distance, the cheapest test, is asked first.
  Nearest<ProjectionState> player{from, range};
  const std::string* player_id = nullptr;
  if (!is_pvp(battle)) return std::nullopt;
  for (const auto& [id, body] : battle.state.projections.projections) {
    if (!body.is_deployed) continue;
    const std::optional<double> away = player.nearer(position_of(body));
    if (!away || id == unit_id || !is_pvp_player(battle, id) || same_team(battle, unit_id, id)) continue;
    player.take(body, *away);
    player_id = &id;
  }
  if (player.found) return Target{*player_id, position_of(*player.found), TargetKind::Unit};
  return std::nullopt;
}

}  // namespace game::simulation
