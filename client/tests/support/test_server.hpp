// The game server and the signaling server on one loopback port, for a client to connect to with `--server url()`.
#pragma once

#include <chrono>
#include <mutex>

#include "client/tests/support/game_server.hpp"
#include "client/tests/support/server_socket.hpp"
#include "client/tests/support/signal_server.hpp"

namespace client::test {

enum class ServerClock : std::uint8_t {
  Manual,    // battles advance only by `tick`
  RealTime,  // for a client program that paces itself
};

class TestServer {
 public:
  explicit TestServer(ServerClock clock = ServerClock::Manual, BattleRules rules = {});
  ~TestServer() { stop(); }

  std::string url() const { return listener_.url(); }
  void tick();
  // Goes away without a word, as a crashed server does.
  void stop();

  // Calls `action(GameServer&)` while the sockets wait.
  auto with_games(const auto& action) {
    const std::scoped_lock lock(mutex_);
    return action(games_);
  }

 private:
  using Sockets = std::map<std::string, ServerSocket*>;  // by player

  void serve(ServerSocket& socket);
  void serve_player(auto& server, Sockets& sockets, const std::string& player, ServerSocket& socket);

  std::mutex mutex_;  // guards the four members below, and all sending
  Sockets game_sockets_;
  Sockets signal_sockets_;
  GameServer games_;
  SignalServer rooms_;
  std::atomic<bool> stopping_ = false;
  std::thread clock_;
  Listener listener_;
};

// Calls `done` until it says so. The limit is only there to end a test that has failed.
bool eventually(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30));

}  // namespace client::test
