// One WebSocket connection and its socket thread, in terms of text. NetClient puts the message types on top.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "client/src/net/delay_line.hpp"

namespace client {

class Connection {
 public:
  // Runs on the socket thread for each text message, in order. For a pong it returns the time that its ping carried.
  using Receiver = std::function<std::optional<double>(std::string_view text)>;

  // A peer that is still there answers ten pings in this time.
  static constexpr double kSilenceLimitMs = 20'000.0;

  // Opens a ws:// or wss:// address, waiting five seconds at most. The error says why it could not. The connection dies
  // when nothing has arrived for `silence_limit_ms`.
  static std::expected<std::unique_ptr<Connection>, std::string> open(std::string_view url, FakeLatency latency,
                                                                      Receiver receiver,
                                                                      double silence_limit_ms = kSilenceLimitMs);

  // Sends what is still queued and a Close frame, but waits only a moment for a peer that does not answer.
  virtual ~Connection() = default;

  virtual void send(std::string text) = 0;
  virtual bool alive() const = 0;
  virtual std::uint64_t round_trip_us() const = 0;
};

}  // namespace client
