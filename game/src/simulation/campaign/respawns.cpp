// Kill credit, lives, and the way back onto the field. The combat step starts the timers.
#include "game/src/simulation/campaign/phases.hpp"

namespace game::simulation {
namespace campaign {
namespace {

constexpr double kRespawnCostPerDistance = 0.02;
constexpr double kRespawnSideStep = 15.0;  // keeps teammates who return together apart

bool may_respawn_in(const Battle& battle, TeamId team, std::string_view room_id) {
  const RoomControlState* room = find_room_control(battle.campaign().domination, room_id);
  return room && is_secure_for(*room, team);
}

// Uses the unit's choice up, and pays for it when it still holds.
std::optional<Point> take_chosen_spawn(Battle& battle, std::string_view unit_id, TeamId team) {
  const std::optional<std::string> room_id = battle.campaign().respawn_choice.take(unit_id);
  const DungeonRoomDef* room = room_id ? find_room(battle, *room_id) : nullptr;
  if (!room || !may_respawn_in(battle, team, *room_id)) return std::nullopt;
  double& materials = battle.campaign().economy->materials(team);
  const double cost = respawn_cost_for_room(battle, team, *room_id);
  if (cost != 0.0 && materials < cost) return std::nullopt;
  materials -= cost;
  return room->center();
}

void respawn(Battle& battle, const std::string& unit_id) {
  const auto team = battle.unit_teams.get(unit_id);
  const auto unit = std::ranges::find(battle.roster, unit_id, &Tavrin::id);
  if (!team || unit == battle.roster.end()) return;
  std::optional<Point> spawn = take_chosen_spawn(battle, unit_id, *team);
  if (!spawn) spawn = battle.team_spawn_centers.get(*team);
  if (!spawn) return;
  spawn->x += (unit - battle.roster.begin()) % 2 == 0 ? -kRespawnSideStep : kRespawnSideStep;

  const ProjectionState* fallen = find_body(battle, unit_id);
  const double kept_meter = fallen ? fallen->super_meter : 0.0;
  battle.state.projections.deploy(*unit, spawn->x, spawn->y);
  if (ProjectionState* body = find_body(battle, unit_id))
    body->super_meter = std::fmin(kept_meter + body->super_meter, kFullSuperMeter);
  battle.campaign().unit_current_room.erase(unit_id);
  battle.state.unit_ammo.erase(unit_id);
  battle.state.unit_reload_remaining.erase(unit_id);
}

std::vector<PvpRespawnOption> respawn_options(const Battle& battle, std::string_view unit_id) {
  std::vector<PvpRespawnOption> options;
  const auto team = battle.unit_teams.get(unit_id);
  if (!team || !battle.campaign().domination) return options;
  for (const RoomControlState& room : battle.campaign().domination->rooms) {
    if (is_secure_for(room, *team))
      options.push_back({room.room_id, respawn_cost_for_room(battle, *team, room.room_id)});
  }
  return options;
}

}  // namespace

void advance_respawns(Battle& battle) {
  battle.campaign().respawn_timers.retain([&](const std::string& unit_id, double& remaining_ms) {
    remaining_ms -= kTickMs;
    if (remaining_ms > 0.0) return true;
    respawn(battle, unit_id);
    return false;
  });
}

}  // namespace campaign

double respawn_cost_for_room(const Battle& battle, TeamId team, std::string_view room_id) {
  const Point* spawn = battle.team_spawn_centers.find(team);
  const DungeonRoomDef* room = campaign::find_room(battle, room_id);
  if (!spawn || !room) return 0.0;
  return std::round(campaign::ground_distance(*spawn, room->center()) * campaign::kRespawnCostPerDistance);
}

bool set_pvp_respawn_choice(Battle& battle, std::string_view unit_id, std::string_view room_id) {
  const auto team = battle.unit_teams.get(unit_id);
  if (!battle.campaign().respawn_timers.contains(unit_id) || !team || !campaign::may_respawn_in(battle, *team, room_id))
    return false;
  battle.campaign().respawn_choice.insert(unit_id, std::string(room_id));
  return true;
}

std::vector<PvpRespawnInfo> get_pvp_respawns(const Battle& battle) {
  std::vector<PvpRespawnInfo> waiting;
  for (const auto& [unit_id, remaining_ms] : battle.campaign().respawn_timers) {
    waiting.push_back({unit_id, campaign::respawn_options(battle, unit_id),
                       battle.campaign().respawn_choice.get(unit_id), remaining_ms / 1000.0});
  }
  return waiting;
}

std::uint32_t get_pvp_lives(const Battle& battle, std::string_view unit_id) {
  return battle.campaign().lives.value_or(unit_id, kLivesPerRound);
}

void note_pvp_attacker(Battle& battle, std::string_view victim_id, std::string_view attacker_id) {
  const auto victim_team = battle.unit_teams.get(victim_id);
  const auto attacker_team = battle.unit_teams.get(attacker_id);
  if (!battle.campaign_mode || !victim_team || !attacker_team || victim_team == attacker_team) return;
  battle.campaign().last_attacker.insert(victim_id, std::string(attacker_id));
}

}  // namespace game::simulation
