// What the records and messages of the protocol have in common.
//
// Each message family has a `to_json` and a `from_json`, compiled once beside it. The client writes two families and
// reads the other two; all four go both ways so that tests can play a server.
#pragma once

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/src/json/engine.hpp"
#include "game/src/json/schema.hpp"

namespace game::types {
struct GameSimulationState;
}

namespace protocol {

namespace json = game::json;
using json::Omit;

// A whole simulation is large, and only prediction looks inside one. Never null in a message.
using SharedState = std::shared_ptr<const game::types::GameSimulationState>;

// The longest room code or player id that is read: neither can be cut, as both go back to the servers. A player id
// reaches them in the address that opens a connection, whose request line servers commonly refuse beyond 8 KiB; a room
// code is the signaling server's own, of a few characters, and a person types it on the join page. No honest server
// sends a longer one.
inline constexpr json::Longest kLongestId{8 << 10};

template <class Message>
using Decoded = std::expected<Message, json::Error>;

// Reads the whole message or none of it. Of a repeated member the last counts, and maps outside a simulation state
// come out in ascending order of their keys.
template <class Message>
Decoded<Message> from_json(std::string_view text);

// The text of a message's "type", when the text has one that comes before anything unreadable.
std::optional<std::string> type_of(std::string_view text);

}  // namespace protocol
