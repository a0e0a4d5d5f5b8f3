// Orders to computer-controlled teammates end when they are fulfilled, pointless or stale.
#include "game/src/simulation/campaign/phases.hpp"
#include "game/src/utils/overloaded.hpp"

namespace game::simulation {
namespace campaign {
namespace {

constexpr double kSplitMs = 20000.0;
constexpr double kStallMs = 8000.0;
constexpr double kLongestRetreatMs = 12000.0;
constexpr double kShortestDefenceMs = 8000.0;
constexpr double kSafeDistance = 450.0;
constexpr double kRecoveredHpFraction = 0.5;

bool is_threatened(const Battle& battle, const ProjectionState& body, std::optional<TeamId> team) {
  const std::optional<TeamId> opponents = team.transform(opponent_of);
  const auto& projections = battle.state.projections.projections;
  return std::any_of(projections.begin(), projections.end(), [&](const auto& entry) {
    const auto& [other_id, other] = entry;
    return other.is_deployed && battle.unit_teams.get(other_id) == opponents &&
           ground_distance(position_of(body), position_of(other)) < kSafeDistance;
  });
}

bool is_invaded(const Battle& battle, std::string_view room_id, TeamId team) {
  const auto& rooms = battle.campaign().unit_current_room;
  return std::any_of(rooms.begin(), rooms.end(), [&](const auto& entry) {
    return entry.second == room_id && battle.unit_teams.get(entry.first) == opponent_of(team) &&
           deployed_body(battle, entry.first);
  });
}

bool needs_defending(const Battle& battle, std::string_view room_id, TeamId team, double age_ms) {
  const RoomControlState* room = find_room_control(battle.campaign().domination, room_id);
  if (!room || room->owner == opponent_of(team)) return false;
  return !room->owner || room->capturing_team || age_ms < kShortestDefenceMs || is_invaded(battle, room_id, team);
}

bool still_stands(const Battle& battle, std::string_view unit_id, const AiOrderState& state) {
  const ProjectionState* body = deployed_body(battle, unit_id);
  if (!body) return false;
  const auto team = battle.unit_teams.get(unit_id);
  const double age_ms = static_cast<double>(saturating_sub(battle.state.frame_number, state.issued_frame)) * kTickMs;
  return std::visit(
      Overloaded{
          [](const order::Follow&) { return true; },
          [&](const order::Split&) { return age_ms < kSplitMs; },
          [&](const order::Stall&) { return age_ms < kStallMs; },
          [&](const order::Attack& attack) { return living_body(battle, attack.target) != nullptr; },
          [&](const order::Push& push) { return !team || room_owner(battle, push.zone) != team; },
          [&](const order::Defend& defend) { return team && needs_defending(battle, defend.zone, *team, age_ms); },
          [&](const order::Retreat&) {
            return age_ms < kLongestRetreatMs && body->hp < kRecoveredHpFraction * body->max_hp &&
                   is_threatened(battle, *body, team);
          },
      },
      state.order.variant());
}

}  // namespace

void expire_ai_orders(Battle& battle) {
  battle.campaign().ai_orders.retain(
      [&](const std::string& unit_id, const AiOrderState& state) { return still_stands(battle, unit_id, state); });
}

}  // namespace campaign

const AiOrderState* get_ai_order(const Battle& battle, std::string_view unit_id) {
  return battle.campaign().ai_orders.find(unit_id);
}

}  // namespace game::simulation
