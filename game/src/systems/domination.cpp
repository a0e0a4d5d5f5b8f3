#include "game/src/systems/domination.hpp"

#include <algorithm>

namespace game::systems {
namespace {

constexpr double kCaptureMs = 2500.0;  // for one unit
constexpr double kBonusPerHelper = 0.6;
constexpr std::uint32_t kMostHelpers = 2;

struct Presence {
  std::uint32_t team_a = 0;
  std::uint32_t team_b = 0;

  std::optional<TeamId> lone_team() const {
    if ((team_a > 0) == (team_b > 0)) return std::nullopt;
    return team_a > 0 ? TeamId::A : TeamId::B;
  }
};

Presence presence_in(std::string_view room_id, std::span<const UnitRoom> units) {
  Presence presence;
  for (const UnitRoom& unit : units) {
    if (!unit.room_id.empty() && unit.room_id == room_id)
      ++(unit.team == TeamId::A ? presence.team_a : presence.team_b);
  }
  return presence;
}

void end_capture(RoomControlState& room) {
  room.capture_progress = 0.0;
  room.capturing_team.reset();
}

void advance_capture(RoomControlState& room, TeamId team, std::uint32_t units, double rate,
                     std::vector<CaptureEvent>& captures) {
  if (room.capturing_team != team) {
    room.capturing_team = team;
    room.capture_progress = 0.0;
  }
  room.capture_progress += (1.0 + kBonusPerHelper * std::min(units - 1, kMostHelpers)) * rate;
  if (room.capture_progress >= 1.0) {
    captures.push_back({room.room_id, team, room.owner});
    room.owner = team;
    end_capture(room);
  }
}

void decay_capture(RoomControlState& room, double rate) {
  room.capture_progress -= rate;
  if (room.capture_progress <= 0.0) end_capture(room);
}

std::optional<TeamId> winner_of(const DominationState& state) {
  for (const TeamId team : {TeamId::A, TeamId::B}) {
    if (state.score(team) > state.score(opponent_of(team)) && state.score(team) >= state.score_to_win) return team;
  }
  return std::nullopt;
}

}  // namespace

DominationUpdateResult update_domination(DominationState& state, std::span<const UnitRoom> units,
                                         std::span<const std::string_view> guarded_rooms, Captures captures,
                                         double dt_ms) {
  DominationUpdateResult result;
  const double rate = dt_ms / kCaptureMs;
  for (RoomControlState& room : state.rooms) {
    const Presence presence = presence_in(room.room_id, units);
    room.contested = presence.team_a > 0 && presence.team_b > 0;
    room.garrisoned = std::ranges::find(guarded_rooms, room.room_id) != guarded_rooms.end();

    if (room.garrisoned || captures == Captures::Held) {
      end_capture(room);
    } else if (const auto intruder = presence.lone_team(); intruder && intruder != room.owner) {
      advance_capture(room, *intruder, presence.team_a + presence.team_b, rate, result.captures);
    } else if (room.capturing_team) {
      decay_capture(room, rate);
    }

    if (room.owner && is_secure_for(room, *room.owner)) {
      (room.owner == TeamId::A ? result.score_delta.team_a : result.score_delta.team_b) +=
          room.points_per_sec * (dt_ms / 1000.0);
    }
  }
  state.team_a_score += result.score_delta.team_a;
  state.team_b_score += result.score_delta.team_b;
  result.winner = winner_of(state);
  return result;
}

const RoomControlState* find_room_control(const std::optional<DominationState>& state, std::string_view room_id) {
  if (!state) return nullptr;
  const auto room = std::ranges::find(state->rooms, room_id, &RoomControlState::room_id);
  return room == state->rooms.end() ? nullptr : &*room;
}

bool is_secure_for(const RoomControlState& room, TeamId team) {
  return room.owner == team && !room.contested && !room.capturing_team;
}

}  // namespace game::systems
