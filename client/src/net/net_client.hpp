// A connection to the game server or the signaling server, in terms of messages. Nothing here blocks: even the opening
// happens on the socket thread.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/src/net/connection.hpp"
#include "protocol/src/client.hpp"
#include "protocol/src/server.hpp"
#include "protocol/src/signaling.hpp"

namespace client {

// A message that arrived but could not be read.
struct UnreadableMessage {
  std::optional<std::string> kind;  // its "type", when that much could be read
  std::string reason;               // shortened, without control characters
};

template <class Outbound, class Inbound>
class NetClient {
 public:
  // Only an address that is none is refused here. The connection is then opened on its socket thread, for five seconds
  // at most; `opening` tells when that is over and `failure` why it failed.
  static std::expected<NetClient, std::string> connect(std::string_view url, FakeLatency latency = {});

  // Only queues. On a dead connection the message is dropped.
  void send(const Outbound& message) { connection_->send(protocol::to_json(message)); }
  // Every message delivered so far, in arrival order. It also learns how the opening went.
  std::vector<Inbound> poll();
  // Those that could not be read since the last call, in arrival order.
  std::vector<UnreadableMessage> take_unreadable();

  // Once false it stays false, and one more `poll` returns the last of what arrived.
  bool alive() const { return connection_->alive(); }
  // Until the socket thread has opened the connection, or failed to, or its time is up. Never waits.
  bool opening() { return connection_->settle() == Connection::Opening::Pending; }
  // Why it could not be opened, once `opening` or `poll` has found that it failed.
  const std::optional<std::string>& failure() const { return connection_->failure(); }
  // 0 until the first ping is answered.
  std::uint64_t round_trip_us() const { return connection_->round_trip_us(); }
  double round_trip_ms() const { return static_cast<double>(round_trip_us()) / 1000.0; }

 private:
  struct Inbox;

  NetClient() = default;

  std::shared_ptr<Inbox> inbox_;  // filled by the socket thread
  std::unique_ptr<Connection> connection_;
};

using GameClient = NetClient<protocol::ClientMessage, protocol::ServerMessage>;
using SignalClient = NetClient<protocol::SignalingClientMessage, protocol::SignalingServerMessage>;

// The addresses of the two connections of a player.
std::string game_url(std::string_view server, std::string_view player_id);
std::string signal_url(std::string_view server, std::string_view player_id);

}  // namespace client
