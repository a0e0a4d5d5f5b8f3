#include "client/src/net/net_client.hpp"

#include <fmt/format.h>

#include "client/src/log.hpp"
#include "client/src/net/queue.hpp"
#include "client/src/text.hpp"
#include "game/src/json/codec.hpp"
#include "game/src/json/tag.hpp"

namespace client {
namespace {

const auto* as_pong(const protocol::ServerMessage& message) { return message.as<protocol::server_msg::Pong>(); }
const auto* as_pong(const protocol::SignalingServerMessage& message) {
  return message.as<protocol::signal_reply::Pong>();
}

// A pong answers our own ping: it is never a message of the family, even when its time, or anything else it holds,
// cannot be read. Its "type" alone tells it. The list form has no such member: it is read as the other kinds are.
bool is_pong(std::string_view text) { return game::json::string_member(text, "type") == "pong"; }

std::string endpoint_url(std::string_view server, std::string_view path, std::string_view player_id) {
  if (server.ends_with('/')) server.remove_suffix(1);
  return fmt::format("{}{}?playerId={}", server, path, player_id);
}

UnreadableMessage describe_unreadable(std::string_view text, const game::json::Error& error) {
  constexpr std::size_t kLongestReason = 120;  // characters, as many as the footer shows
  return {protocol::type_of(text), strip_controls(first_characters(error.message, kLongestReason))};
}

template <class Item>
std::vector<Item> take_all(Queue<Item>& queue) {
  // Only what is there now, so that a peer that floods cannot keep the main thread here.
  std::vector<Item> items;
  const std::size_t count = queue.size_approx();
  for (Item item; items.size() < count && queue.try_dequeue(item);) items.push_back(std::move(item));
  return items;
}

}  // namespace

template <class Outbound, class Inbound>
struct NetClient<Outbound, Inbound>::Inbox {
  Queue<Inbound> messages;
  LogLimiter unparseable{"net", "unparseable messages dropped"};  // the socket thread's
  Queue<UnreadableMessage> unreadable;

  std::optional<double> receive(std::string_view text) {
    protocol::Decoded<Inbound> message = protocol::from_json<Inbound>(text);
    if (!message) {
      if (!is_pong(text)) {
        report(message.error());
        unreadable.enqueue(describe_unreadable(text, message.error()));
      }
    } else if (const auto* pong = as_pong(*message)) {
      return pong->t;
    } else {
      messages.enqueue(std::move(*message));
    }
    return std::nullopt;
  }

  // The error quotes the peer's text, which may be huge or hold line breaks.
  void report(const game::json::Error& error) {
    if (error.kind == game::json::Error::Kind::NotJson) return;
    unparseable.line("dropping unparseable message: {}", loggable(error.message));
  }
};

template <class Outbound, class Inbound>
auto NetClient<Outbound, Inbound>::connect(std::string_view url, FakeLatency latency)
    -> std::expected<NetClient, std::string> {
  NetClient net;
  net.inbox_ = std::make_shared<Inbox>();
  auto connection =
      Connection::open(url, latency, [inbox = net.inbox_](std::string_view text) { return inbox->receive(text); });
  if (!connection) return std::unexpected(std::move(connection.error()));
  net.connection_ = std::move(*connection);
  return net;
}

template <class Outbound, class Inbound>
std::vector<Inbound> NetClient<Outbound, Inbound>::poll() {
  connection_->settle();
  return take_all(inbox_->messages);
}

template <class Outbound, class Inbound>
std::vector<UnreadableMessage> NetClient<Outbound, Inbound>::take_unreadable() {
  return take_all(inbox_->unreadable);
}

template class NetClient<protocol::ClientMessage, protocol::ServerMessage>;
template class NetClient<protocol::SignalingClientMessage, protocol::SignalingServerMessage>;

std::string game_url(std::string_view server, std::string_view player_id) {
  return endpoint_url(server, "/game", player_id);
}

std::string signal_url(std::string_view server, std::string_view player_id) {
  return endpoint_url(server, "/signal", player_id);
}

}  // namespace client
