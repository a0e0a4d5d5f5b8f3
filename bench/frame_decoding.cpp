// Reading a busy 20 kB "frame" message into its records, against only parsing the same text with nlohmann. The first
// should take at most half the time of the second. Then a hostile message whose faults are described one by one.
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

// What a hostile server can send: one member given again and again with a value that does not read, each overridden by
// the next, beside one integer beyond 64 bits. Every value that fails is described, and every description asks
// whether it is that integer. The time should grow with the count, not with its square.
void repeated_members_beside_a_huge_integer(benchmark::State& state) {
  std::string text = R"({"type":"tick","inputs":{},"zz":99999999999999999999)";
  for (std::int64_t i = 0; i < state.range(0); ++i) text += R"(,"frame":1.5)";
  text += R"(,"frame":1})";
  if (!protocol::from_json<ServerMessage>(text)) state.SkipWithError("the message does not read");
  for (auto _ : state) benchmark::DoNotOptimize(protocol::from_json<ServerMessage>(text));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(repeated_members_beside_a_huge_integer)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace
