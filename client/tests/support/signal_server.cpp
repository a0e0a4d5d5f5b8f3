#include "client/tests/support/signal_server.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace client::test {

namespace signal_request = protocol::signal_request;
namespace signal_reply = protocol::signal_reply;

void SignalServer::receive(const std::string& player, std::string_view text) {
  const auto message = protocol::from_json<protocol::SignalingClientMessage>(text);
  ASSERT_TRUE(message) << message.error().message << " in " << text;
  std::visit([&](const auto& kind) { handle(player, kind); }, message->variant());
}

void SignalServer::disconnect(const std::string& player) {
  Room* room = room_of(player);
  if (!room) return;
  std::erase(room->members, player);
  room->ready.erase(player);
  broadcast(*room, signal_reply::PeerLeft{player});
  std::erase_if(rooms_, [](const auto& entry) { return entry.second.members.empty(); });
}

void SignalServer::reply(const std::string& player, const protocol::SignalingServerMessage& message) const {
  send_(player, protocol::to_json(message));
}

void SignalServer::broadcast(const Room& room, const protocol::SignalingServerMessage& message) const {
  for (const std::string& member : room.members) reply(member, message);
}

SignalServer::Room* SignalServer::room_of(const std::string& player) {
  for (auto& [code, room] : rooms_) {
    if (std::ranges::count(room.members, player)) return &room;
  }
  return nullptr;
}

void SignalServer::handle(const std::string& player, const signal_request::Create&) {
  const std::string code = "ROOM" + std::to_string(++rooms_created_);
  rooms_[code].members = {player};
  reply(player, signal_reply::RoomCreated{code});
}

void SignalServer::handle(const std::string& player, const signal_request::List&) {
  signal_reply::RoomList list;
  for (const auto& [code, room] : rooms_) list.rooms.push_back({code, static_cast<std::uint32_t>(room.members.size())});
  reply(player, list);
}

void SignalServer::handle(const std::string& player, const signal_request::Join& join) {
  const auto found = rooms_.find(join.code);
  if (found == rooms_.end()) return reply(player, signal_reply::Error{"Room not found"});
  Room& room = found->second;
  reply(player, signal_reply::Joined{join.code, room.members});
  broadcast(room, signal_reply::PeerJoined{player});
  room.members.push_back(player);
}

void SignalServer::handle(const std::string& player, const signal_request::RelayReady&) {
  Room* room = room_of(player);
  if (!room) return;
  room->ready.insert(player);
  if (room->members.size() >= 2 && room->ready.size() == room->members.size()) {
    broadcast(*room, signal_reply::AllReady{room->members});
  }
}

void SignalServer::handle(const std::string& player, const signal_request::Ping& ping) {
  reply(player, signal_reply::Pong{ping.t});
}

}  // namespace client::test
