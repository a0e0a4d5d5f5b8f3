// What the players of a room tell each other through the game server, which passes it on unread.
#pragma once

#include <optional>
#include <string>

#include "client/src/room.hpp"
#include "game/src/json/value.hpp"

namespace client::phase {

// The host's word that the room is full.
game::json::Value start_message(RoomMode mode);
// `character` is a roster index.
game::json::Value pick_message(const std::string& from, std::size_t character);
game::json::Value ready_message(const std::string& from, std::size_t character);

enum class Kind : std::uint8_t { Unknown, Start, Pick, Ready, Unready };

struct Message {
  Kind kind = Kind::Unknown;
  std::string from;                   // empty when it names nobody
  RoomMode mode = RoomMode::Classic;  // of a start
  std::optional<std::size_t> pick;    // a roster index
};

// Takes any value: a member that is missing or of the wrong type reads as absent.
Message read(const game::json::Value& data);

}  // namespace client::phase
