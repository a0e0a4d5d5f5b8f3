#include "client/tests/support/recording_server.hpp"

#include <gtest/gtest.h>

#include "client/tests/support/test_server.hpp"

namespace client::test {

void RecordingServer::record(ServerSocket& socket) {
  auto& texts = socket.accept_upgrade().value_or("").starts_with("/signal") ? signal_texts_ : game_texts_;
  while (const auto text = socket.receive()) {
    const std::scoped_lock lock(mutex_);
    if (!text->starts_with(R"({"type":"ping")")) texts.push_back(*text);
  }
}

void RecordingServer::take_up_to(const std::string& marker, std::vector<std::string>& from,
                                 std::vector<std::string>& into) {
  EXPECT_TRUE(eventually([&] {
    const std::scoped_lock lock(mutex_);
    if (std::erase(from, marker) == 0) return false;
    std::ranges::move(std::exchange(from, {}), std::back_inserter(into));
    return true;
  }));
}

// A marker that no scene sends follows the rest down each connection.
std::vector<std::string> RecordingServer::take_texts(Shared& shared) {
  std::vector<std::string> texts;
  if (const protocol::SignalingClientMessage marker = protocol::signal_request::SyncRequest{}; shared.signal) {
    shared.send_signal(marker);
    take_up_to(protocol::to_json(marker), signal_texts_, texts);
  }
  if (const protocol::ClientMessage marker = protocol::client_msg::RequestState{}; shared.game) {
    shared.send(marker);
    take_up_to(protocol::to_json(marker), game_texts_, texts);
  }
  return texts;
}

}  // namespace client::test
