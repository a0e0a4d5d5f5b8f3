// A server that answers nothing and keeps what it is sent, for tests that hand a scene its messages themselves.
#pragma once

#include <mutex>

#include "client/src/shared.hpp"
#include "client/tests/support/server_socket.hpp"

namespace client::test {

class RecordingServer {
 public:
  std::string url() const { return listener_.url(); }
  // All that `shared` has sent since the last call, but for pings: first to the signaling server, then to the game's.
  std::vector<std::string> take_texts(Shared& shared);

 private:
  void record(ServerSocket& socket);
  void take_up_to(const std::string& marker, std::vector<std::string>& from, std::vector<std::string>& into);

  std::mutex mutex_;
  std::vector<std::string> signal_texts_;
  std::vector<std::string> game_texts_;
  Listener listener_{[this](ServerSocket& socket) { record(socket); }};
};

}  // namespace client::test
