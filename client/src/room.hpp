// The online room that the player is in.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "client/src/unique_list.hpp"
#include "game/src/json/schema.hpp"

namespace client {

enum class RoomMode : std::uint8_t { Classic, Campaign1v1, Campaign2v2 };
constexpr auto enum_names(RoomMode) { return game::json::names("classic", "campaign_1v1", "campaign_2v2"); }

enum class TeamSize : std::uint8_t { One, Two };

// Roster index by player id. A server may name as many players as it likes, so they are found by hashing.
class Picks {
 public:
  void insert(std::string_view player, std::size_t pick) { picks_.insert_or_assign(std::string(player), pick); }
  // Null for a player who has not picked.
  const std::size_t* find(std::string_view player) const {
    const auto found = picks_.find(player);
    return found == picks_.end() ? nullptr : &found->second;
  }
  bool contains(std::string_view player) const { return find(player) != nullptr; }
  std::optional<std::size_t> get(std::string_view player) const {
    const std::size_t* pick = find(player);
    return pick ? std::optional(*pick) : std::nullopt;
  }
  std::size_t value_or(std::string_view player, std::size_t fallback) const { return get(player).value_or(fallback); }

 private:
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };

  std::unordered_map<std::string, std::size_t, TextHash, std::equal_to<>> picks_;
};

// The largest room, a campaign of two against two, seats four. A guest is never told its room's size, so no room keeps
// more peers than this one has.
inline constexpr std::uint32_t kMostSeats = 4;

struct Room {
  static constexpr std::size_t kMostPeers = kMostSeats - 1;

  std::optional<std::string> code;
  RoomMode mode = RoomMode::Classic;
  bool is_host = false;
  std::uint32_t player_count = 1;
  std::uint32_t capacity = 2;
  UniqueList<std::string> peers;  // the other players, in joining order; `kMostPeers` at most
  bool peers_left_out = false;    // a server has named more; said once for the room
  Picks picks;
  bool game_room_ready = false;  // the game server has made the campaign room
  bool round_on_create = false;  // ask for the campaign round as soon as it has

  bool is_full() const { return player_count >= capacity; }
};

}  // namespace client
