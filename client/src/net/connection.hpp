// One WebSocket connection and its socket thread, in terms of text. NetClient puts the message types on top.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "client/src/net/delay_line.hpp"

namespace client {

// Far above what play sends, even with a long fake latency.
constexpr std::size_t kLargestUnsent = 256 << 10;

// What a connection puts up with from its peer.
struct ConnectionLimits {
  double silence_ms = 20'000.0;  // for anything to arrive: a peer that is still there answers ten pings in this time
  double write_ms = 10'000.0;    // for one message to go out: a peer that takes nothing for so long is not coming back
  std::size_t unsent_bytes = kLargestUnsent;  // of messages waiting to go out
};

class Connection {
 public:
  // Runs on the socket thread for each text message, in order. For a pong it returns the time that its ping carried.
  using Receiver = std::function<std::optional<double>(std::string_view text)>;

  using Limits = ConnectionLimits;

  // Opens a ws:// or wss:// address, waiting five seconds at most. The error says why it could not. The connection ends
  // when any of the limits is exceeded.
  static std::expected<std::unique_ptr<Connection>, std::string> open(std::string_view url, FakeLatency latency,
                                                                      Receiver receiver, Limits limits = {});

  // Sends what is still queued and a Close frame, but waits only a moment for a peer that does not answer.
  virtual ~Connection() = default;

  // Only queues. On a dead connection the text is dropped.
  virtual void send(std::string text) = 0;
  virtual bool alive() const = 0;
  virtual std::uint64_t round_trip_us() const = 0;
};

}  // namespace client
