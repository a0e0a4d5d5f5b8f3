// The online room that the player is in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/src/json/schema.hpp"
#include "game/src/utils/ordered_map.hpp"

namespace client {

enum class RoomMode : std::uint8_t { Classic, Campaign1v1, Campaign2v2 };
constexpr auto enum_names(RoomMode) { return game::json::names("classic", "campaign_1v1", "campaign_2v2"); }

enum class TeamSize : std::uint8_t { One, Two };

struct Room {
  std::optional<std::string> code;
  RoomMode mode = RoomMode::Classic;
  bool is_host = false;
  std::uint32_t player_count = 1;
  std::uint32_t capacity = 2;
  std::vector<std::string> peers;              // the other players, in joining order
  game::utils::OrderedMap<std::size_t> picks;  // roster index by player id
  bool game_room_ready = false;                // the game server has made the campaign room
  bool round_on_create = false;                // ask for the campaign round as soon as it has

  bool is_full() const { return player_count >= capacity; }
};

}  // namespace client
