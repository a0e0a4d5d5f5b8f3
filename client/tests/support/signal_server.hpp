// The rooms of a signaling server, without its sockets.
#pragma once

#include <functional>
#include <map>
#include <set>

#include "protocol/src/signaling.hpp"

namespace client::test {

class SignalServer {
 public:
  using Send = std::function<void(const std::string& player, const std::string& text)>;

  explicit SignalServer(Send send) : send_(std::move(send)) {}

  void receive(const std::string& player, std::string_view text);
  void disconnect(const std::string& player);

 private:
  struct Room {
    std::vector<std::string> members;
    std::set<std::string> ready;
  };

  void reply(const std::string& player, const protocol::SignalingServerMessage& message) const;
  void broadcast(const Room& room, const protocol::SignalingServerMessage& message) const;
  Room* room_of(const std::string& player);

  void handle(const std::string& player, const protocol::signal_request::Create&);
  void handle(const std::string& player, const protocol::signal_request::List&);
  void handle(const std::string& player, const protocol::signal_request::Join& join);
  void handle(const std::string& player, const protocol::signal_request::RelayReady&);
  void handle(const std::string& player, const protocol::signal_request::Ping& ping);
  void handle(const std::string&, const auto&) {}

  Send send_;
  std::map<std::string, Room> rooms_;  // by code: "ROOM1", "ROOM2" ...
  int rooms_created_ = 0;
};

}  // namespace client::test
