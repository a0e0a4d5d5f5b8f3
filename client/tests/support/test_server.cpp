#include "client/tests/support/test_server.hpp"

namespace client::test {
namespace {

using namespace std::chrono_literals;

auto sender_to(std::map<std::string, ServerSocket*>& sockets) {
  return [&sockets](const std::string& player, const std::string& text) {
    if (const auto found = sockets.find(player); found != sockets.end()) found->second->send(text);
  };
}

}  // namespace

TestServer::TestServer(ServerClock clock, BattleRules rules)
    : games_(sender_to(game_sockets_), rules),
      rooms_(sender_to(signal_sockets_)),
      listener_([this](ServerSocket& socket) { serve(socket); }) {
  if (clock == ServerClock::Manual) return;
  clock_ = std::thread([this] {
    for (auto next = std::chrono::steady_clock::now(); !stopping_;) {
      tick();
      // No catching up: a server that cannot keep the pace must still let its sockets in.
      next = std::max(next + 16ms, std::chrono::steady_clock::now() + 1ms);
      std::this_thread::sleep_until(next);
    }
  });
}

void TestServer::tick() {
  with_games([](GameServer& games) { games.tick(); });
}

void TestServer::stop() {
  {
    const std::scoped_lock lock(mutex_);
    stopping_ = true;
    game_sockets_.clear();
    signal_sockets_.clear();
  }
  if (clock_.joinable()) clock_.join();
  listener_.stop();
}

void TestServer::serve_player(auto& server, Sockets& sockets, const std::string& player, ServerSocket& socket) {
  {
    const std::scoped_lock lock(mutex_);
    if (stopping_) return;
    // The player's earlier connection may not have been seen to end yet.
    if (sockets.erase(player)) server.disconnect(player);
    sockets[player] = &socket;
  }
  while (const auto text = socket.receive()) {
    const std::scoped_lock lock(mutex_);
    server.receive(player, *text);
  }
  const std::scoped_lock lock(mutex_);
  if (socket.got_close_frame()) socket.send("", Opcode::Close);
  if (std::erase_if(sockets, [&](const auto& entry) { return entry.second == &socket; })) server.disconnect(player);
}

void TestServer::serve(ServerSocket& socket) {
  const std::string target = socket.accept_upgrade().value_or("");
  const std::string player = target.substr(target.find('=') + 1);
  if (target.starts_with("/game?playerId=")) serve_player(games_, game_sockets_, player, socket);
  if (target.starts_with("/signal?playerId=")) serve_player(rooms_, signal_sockets_, player, socket);
}

bool eventually(const std::function<bool()>& done, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

}  // namespace client::test
