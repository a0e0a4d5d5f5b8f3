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
  // For anything to arrive after a whole message, and for a message to end after its first part: a peer that is still
  // there answers ten pings in this time.
  double silence_ms = 20'000.0;
  double write_ms = 10'000.0;  // for one message to go out: a peer that takes nothing for so long is not coming back
  std::size_t unsent_bytes = kLargestUnsent;  // of messages waiting to go out
};

class Connection {
 public:
  // Runs on the socket thread for each text message, in order. For a pong it returns the time that its ping carried.
  using Receiver = std::function<std::optional<double>(std::string_view text)>;

  using Limits = ConnectionLimits;

  enum class Opening : std::uint8_t { Pending, Open, Failed };

  // Starts opening a ws:// or wss:// address on the socket thread, and returns at once: only an address that is none
  // is an error here. The opening gives up after five seconds. The connection ends when any of the limits is exceeded.
  static std::expected<std::unique_ptr<Connection>, std::string> open(std::string_view url, FakeLatency latency,
                                                                      Receiver receiver, Limits limits = {});

  // Sends what is still queued and a Close frame, but waits only a moment for a peer that does not answer. One that is
  // still being opened is given up at once.
  virtual ~Connection() = default;

  // Only queues; what is sent while the connection opens goes out once it is open. On a dead connection the text is
  // dropped.
  virtual void send(std::string text) = 0;
  // Also while it is being opened; never again once it failed to open.
  virtual bool alive() const = 0;
  virtual std::uint64_t round_trip_us() const = 0;

  // Takes the socket thread's word on the opening, if it has come, and gives up on an opening past its time. Never
  // waits.
  virtual Opening settle() = 0;
  // Why it could not be opened, once it failed to.
  virtual const std::optional<std::string>& failure() const = 0;
};

}  // namespace client
