// One fill of a music block from a track of a single frame, the shortest there is, of 2 and of 8 channels, as a WAV
// and as a Vorbis stream; and the slowest of 400 fills of an MP3 track that meets what a hostile file holds. The pump
// does two such fills in a frame at most, and together they should take a small part of its 16.7 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "client/src/audio/backend.hpp"
#include "client/tests/audio/sound_fixtures.hpp"
#include "client/tests/audio/wav_header.hpp"

namespace {

using client::audio::LoopingTrack;
using client::audio::TrackStream;

std::string one_frame(bool vorbis, int channels) {
  if (vorbis) return client::test::ogg_tone(48000, channels, 1);
  std::string samples;
  for (int channel = 0; channel < channels; ++channel) samples += client::test::little_endian(1000, 2);
  return client::test::wav_header(48000, 16, static_cast<std::uint32_t>(channels), 1) + samples;
}

void one_frame_track_fill(benchmark::State& state) {
  const bool vorbis = state.range(0) == 1;
  const auto channels = static_cast<int>(state.range(1));
  const std::string bytes = one_frame(vorbis, channels);
  auto decoder = client::audio::open_decoder(vorbis ? ".ogg" : ".wav", bytes);
  if (!decoder) return state.SkipWithError(decoder.error().c_str());
  auto track = LoopingTrack::open(std::move(*decoder), TrackStream::kMostHeldFrames);
  if (!track) return state.SkipWithError(track.error().c_str());
  std::vector<std::int16_t> block(TrackStream::kBlockFrames * static_cast<std::size_t>(channels));
  for (auto _ : state) benchmark::DoNotOptimize(track->fill(block, [] {}));
  state.SetLabel(vorbis ? "vorbis" : "wav");
}
BENCHMARK(one_frame_track_fill)
    ->ArgsProduct({{0, 1}, {2, 8}})
    ->ArgNames({"vorbis", "channels"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// 3 s at 48 kHz in stereo, then 5 minutes at 16 kHz in mono, as two files joined end to end make; or 20 kB of MP3,
// then 16 MiB of random bytes, in which libmpg123 finds false frames again and again.
std::string hostile_mp3(bool joined) {
  const std::string stereo = client::test::test_file("tone_48k_stereo.mp3");  // 0.25 s
  const std::string mono = client::test::test_file("tone_16k_mono.mp3");      // 0.6 s
  std::string bytes;
  if (joined) {
    for (int i = 0; i < 12; ++i) bytes += stereo;
    for (int i = 0; i < 500; ++i) bytes += mono;
    return bytes;
  }
  while (bytes.size() < 20'000) bytes += stereo;
  std::string noise(std::size_t{16} << 20U, '\0');
  std::mt19937 generator(50);
  std::ranges::generate(noise, [&] { return static_cast<char>(generator()); });
  return bytes + noise;
}

void hostile_mp3_slowest_fill(benchmark::State& state) {
  const bool joined = state.range(0) == 1;
  const std::string bytes = hostile_mp3(joined);
  double slowest_ms = 0;
  int stops = 0;
  for (auto _ : state) {
    auto decoder = client::audio::open_decoder(".mp3", bytes);
    if (!decoder) return state.SkipWithError(decoder.error().c_str());
    auto track = LoopingTrack::open(std::move(*decoder), TrackStream::kMostHeldFrames);
    if (!track) return state.SkipWithError(track.error().c_str());
    std::vector<std::int16_t> block(TrackStream::kBlockFrames * track->channels());
    for (int fill = 0; fill < 400; ++fill) {
      const auto began = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(track->fill(block, [&] { ++stops; }));
      const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - began;
      slowest_ms = std::max(slowest_ms, took.count());
    }
  }
  state.counters["slowest_fill_ms"] = slowest_ms;
  state.counters["stops"] = stops;
  state.SetLabel(joined ? "joined formats" : "20 kB, then 16 MiB of random bytes");
}
BENCHMARK(hostile_mp3_slowest_fill)->Arg(1)->Arg(0)->ArgName("joined")->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
