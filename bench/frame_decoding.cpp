// Reading a busy 20 kB "frame" message into its records, against only parsing the same text with nlohmann. The first
// should take at most half the time of the second.
#include <benchmark/benchmark.h>

#include "protocol/src/server.hpp"
#include "protocol/tests/support/full_frame.hpp"

namespace {

using protocol::ServerMessage;

std::string busy_frame_message() {
  constexpr std::size_t kSize = 20'000;
  auto message =
      protocol::from_json<ServerMessage>(R"({"type":"frame","data":)" + protocol::test::full_frame_text() + "}");
  protocol::ServerFrame& frame = message.value().as<protocol::server_msg::Frame>()->data;
  frame.units = std::vector(4, frame.units[0]);
  frame.fighters = std::vector(12, frame.fighters[0]);
  frame.friendly_projectiles = std::vector(20, frame.friendly_projectiles[0]);
  while (to_json(*message).size() < kSize) frame.bullets.push_back(frame.bullets[0]);
  return to_json(*message);
}

void measure(benchmark::State& state, const auto& read) {
  const std::string text = busy_frame_message();
  for (auto _ : state) benchmark::DoNotOptimize(read(text));
  state.SetBytesProcessed(state.iterations() * std::ssize(text));
}

void frame_into_records(benchmark::State& state) { measure(state, protocol::from_json<ServerMessage>); }
BENCHMARK(frame_into_records)->Unit(benchmark::kMicrosecond);

void frame_parsed_by_nlohmann(benchmark::State& state) {
  measure(state, [](const std::string& text) { return nlohmann::json::parse(text); });
}
BENCHMARK(frame_parsed_by_nlohmann)->Unit(benchmark::kMicrosecond);

}  // namespace
