// Reading a busy 20 kB "frame" message into its records, against only parsing the same text with nlohmann. The first
// should take at most half the time of the second. Then a hostile message whose faults are described one by one. Then
// the frames of MP3 streams decoded at their own rate, against the same converted to another.
#include <benchmark/benchmark.h>

#include <array>

#include <fmt/format.h>

#include "client/src/audio/sound_file.hpp"
#include "client/tests/audio/sound_fixtures.hpp"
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

// MP3 streams decoded at their own rate, against the same streams after a short one of another format, which the
// client converts them to; and that short one alone, which tells what it costs of the second case. Each part is 40
// copies of one of lame's 0.25 s tones: 700 Hz at 16 kHz in mono and 24 kbit/s, made three times as many frames in
// two channels after 48 kHz stereo, the most that a conversion makes of the least that libmpg123 decodes; 660 Hz at
// 44.1 kHz in stereo and 96 kbit/s, mixed down to 24 kHz mono, or made 48 kHz stereo; 440 Hz at 24 kHz in mono and
// 32 kbit/s, spread to 44.1 kHz stereo. A part converted should cost no more than twice the part alone.
namespace {

struct ConvertedPart {
  const char* part;
  const char* before;  // of the format that the part is converted to
};

constexpr std::array<ConvertedPart, 4> kConvertedParts{{
    {"tone_16k_mono_700hz.mp3", "tone_48k_stereo.mp3"},
    {"tone_44k_stereo.mp3", "tone_24k_mono.mp3"},
    {"tone_44k_stereo.mp3", "tone_48k_stereo.mp3"},
    {"tone_24k_mono.mp3", "tone_44k_stereo.mp3"},
}};

std::string forty_copies(const char* name) {
  const std::string tone = client::test::test_file(name);
  std::string copies;
  for (int i = 0; i < 40; ++i) copies += tone;
  return copies;
}

void decode_mp3(benchmark::State& state, const std::string& bytes) {
  std::vector<std::int16_t> block(client::audio::kBlockSamples);
  std::size_t frames = 0;
  for (auto _ : state) {
    auto decoder = client::audio::open_decoder(".mp3", bytes);
    if (!decoder) return state.SkipWithError(decoder.error().c_str());
    frames = 0;
    for (std::size_t read = (*decoder)->read(block); read > 0 || (*decoder)->paused(); read = (*decoder)->read(block))
      frames += read;
    benchmark::DoNotOptimize(frames);
  }
  state.counters["frames"] = static_cast<double>(frames);
}

const ConvertedPart& converted_part(const benchmark::State& state) {
  const ConvertedPart& part = kConvertedParts.at(static_cast<std::size_t>(state.range(0)));
  return part;
}

void mp3_part_at_its_own_rate(benchmark::State& state) {
  state.SetLabel(converted_part(state).part);
  decode_mp3(state, forty_copies(converted_part(state).part));
}
BENCHMARK(mp3_part_at_its_own_rate)->DenseRange(0, kConvertedParts.size() - 1)->Unit(benchmark::kMicrosecond);

void mp3_part_converted_after_another_format(benchmark::State& state) {
  state.SetLabel(fmt::format("{} after {}", converted_part(state).part, converted_part(state).before));
  decode_mp3(state, client::test::test_file(converted_part(state).before) + forty_copies(converted_part(state).part));
}
BENCHMARK(mp3_part_converted_after_another_format)
    ->DenseRange(0, kConvertedParts.size() - 1)
    ->Unit(benchmark::kMicrosecond);

void mp3_part_of_another_format_before_it(benchmark::State& state) {
  state.SetLabel(converted_part(state).before);
  decode_mp3(state, client::test::test_file(converted_part(state).before));
}
BENCHMARK(mp3_part_of_another_format_before_it)
    ->DenseRange(0, kConvertedParts.size() - 1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
