// Simulated latency: holds each message back for half a round trip plus jitter, and never reorders.
#pragma once

#include <cmath>
#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <utility>

namespace client {

struct FakeLatency {
  double round_trip_ms = 0.0;
  double jitter_ms = 0.0;  // each message is up to this much earlier or later

  bool operator==(const FakeLatency&) const = default;
};

// One direction of a connection. The caller supplies the clock.
class DelayLine {
 public:
  DelayLine(FakeLatency latency, std::uint32_t seed) : latency_(latency), random_(seed) {}

  void push(std::string text, double now_ms) {
    const double jitter = std::uniform_real_distribution(-1.0, 1.0)(random_) * latency_.jitter_ms;
    held_.push_back({now_ms + std::fmax(latency_.round_trip_ms / 2.0 + jitter, 0.0), std::move(text)});
  }

  // A message that is due still waits for those ahead of it.
  std::optional<std::string> pop_due(double now_ms) {
    if (held_.empty() || held_.front().due_ms > now_ms) return std::nullopt;
    std::string text = std::move(held_.front().text);
    held_.pop_front();
    return text;
  }

  std::optional<double> next_due_ms() const {
    return held_.empty() ? std::nullopt : std::optional(held_.front().due_ms);
  }

 private:
  struct Held {
    double due_ms = 0.0;
    std::string text;
  };

  FakeLatency latency_;
  std::minstd_rand random_;
  std::deque<Held> held_;
};

}  // namespace client
