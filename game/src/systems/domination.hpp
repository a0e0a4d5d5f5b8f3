// Room control: a team takes a room by standing in it alone, and every room held in peace earns its owner points.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/src/types/campaign_rooms.hpp"

namespace game::systems {

struct UnitRoom {
  std::string_view room_id{};  // empty: in no room yet
  TeamId team = TeamId::A;
};

struct CaptureEvent {
  std::string room_id{};
  TeamId team = TeamId::A;
  std::optional<TeamId> previous_owner{};
};

struct ScoreDelta {
  double team_a = 0.0;
  double team_b = 0.0;
};

struct DominationUpdateResult {
  std::vector<CaptureEvent> captures{};
  ScoreDelta score_delta{};
  std::optional<TeamId> winner{};
};

enum class Captures : std::uint8_t { Held, Allowed };

DominationUpdateResult update_domination(DominationState& state, std::span<const UnitRoom> units,
                                         std::span<const std::string_view> guarded_rooms, Captures captures,
                                         double dt_ms);

// The first room with the id, or null; also null without a domination state.
const RoomControlState* find_room_control(const std::optional<DominationState>& state, std::string_view room_id);
// Owned by the team, with no fight in it and no capture under way.
bool is_secure_for(const RoomControlState& room, TeamId team);

}  // namespace game::systems
