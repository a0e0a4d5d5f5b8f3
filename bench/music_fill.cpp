// One fill of a music block from a track of a single frame, the shortest there is, of 2 and of 8 channels, as a WAV
// and as a Vorbis stream; and a minute of MP3 tracks that meet what hostile files hold, played as the stream plays
// them. The pump does two fills in a frame at most, and together they should take a small part of its 16.7 ms; no
// update should leave the device with nothing to play.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <random>
#include <string_view>

#include "client/src/audio/backend.hpp"
#include "client/tests/audio/simulated_stream.hpp"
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

// 0.25 s at 48 kHz in stereo, 13 frames, as many times over as it takes to make `bytes` bytes, in whole copies.
std::string tone_of(std::size_t bytes) {
  const std::string tone = client::test::test_file("tone_48k_stereo.mp3");
  std::string copies;
  while (copies.size() + tone.size() <= bytes) copies += tone;
  return copies;
}

std::string random_bytes(std::size_t size) {
  std::string bytes(size, '\0');
  std::mt19937 generator(50);
  std::ranges::generate(bytes, [&] { return static_cast<char>(generator()); });
  return bytes;
}

// `bytes` bytes of `pattern` over and over.
std::string repeated(std::string_view pattern, std::size_t bytes) {
  std::string copies;
  while (copies.size() < bytes) copies += pattern;
  copies.resize(bytes);
  return copies;
}

// Tracks that meet what hostile files hold: two 10 s MP3s joined, the second with a cover picture of 1.47 MB in its
// tag; a tag of 2 MiB between two frames; 7,000 bytes of an MP3, then 3,000,000 zero bytes; 20 kB of a tone, then 16
// MiB of random bytes; 4 MiB of 0xFF bytes, as erased memory reads, between two frames; 3 s at 48 kHz in stereo, then 5
// minutes at 16 kHz in mono, as two files joined end to end make; 1 MiB of one free-format header, `ff fb 00 64`, over
// and over between two frames; 2 MiB of quiet 16-bit PCM, the samples -8 to -1 over and over (a 0xFF in every second
// byte), between two frames; 300 kB of random bytes of which four in five are 0xFF, between two frames.
std::string hostile_mp3(int kind) {
  constexpr std::size_t kTenSeconds = 40 * 13 * 192;
  switch (kind) {
    case 0: return tone_of(kTenSeconds) + client::test::id3_text_tag(1'470'000) + tone_of(kTenSeconds);
    case 1: return tone_of(kTenSeconds) + client::test::id3_tag(std::size_t{2} << 20U) + tone_of(kTenSeconds);
    case 2: return tone_of(7000) + std::string(3'000'000, '\0');
    case 3: return tone_of(20'000) + random_bytes(std::size_t{16} << 20U);
    case 4: return tone_of(kTenSeconds) + std::string(std::size_t{4} << 20U, '\xFF') + tone_of(kTenSeconds);
    case 5: {
      std::string bytes = tone_of(12 * 13 * 192);
      const std::string mono = client::test::test_file("tone_16k_mono.mp3");  // 0.6 s
      for (int i = 0; i < 500; ++i) bytes += mono;
      return bytes;
    }
    case 6:
      return tone_of(kTenSeconds) + repeated(std::string_view("\xFF\xFB\x00\x64", 4), std::size_t{1} << 20U) +
             tone_of(kTenSeconds);
    case 8: {
      std::string mostly_ff = random_bytes(300'000);
      std::mt19937 generator(51);
      for (char& byte : mostly_ff) {
        if (generator() % 5 != 0) byte = '\xFF';
      }
      return tone_of(kTenSeconds) + mostly_ff + tone_of(kTenSeconds);
    }
    default: {
      std::string quiet;
      for (int sample = -8; sample < 0; ++sample)
        quiet += client::test::little_endian(static_cast<std::uint16_t>(sample), 2);
      return tone_of(kTenSeconds) + repeated(quiet, std::size_t{2} << 20U) + tone_of(kTenSeconds);
    }
  }
}

// A minute of the track as the stream plays it, 60 updates a second, through the stream's own feed. Counted: the
// slowest fill, the most fills a block took, and the updates after which the device had nothing left to play.
void hostile_mp3_fills(benchmark::State& state) {
  const auto kind = static_cast<int>(state.range(0));
  const std::string bytes = hostile_mp3(kind);
  double slowest_ms = 0;
  int most_fills = 0;
  int silent_updates = 0;
  int stops = 0;
  for (auto _ : state) {
    auto decoder = client::audio::open_decoder(".mp3", bytes);
    if (!decoder) return state.SkipWithError(decoder.error().c_str());
    auto track = LoopingTrack::open(std::move(*decoder), TrackStream::kMostHeldFrames);
    if (!track) return state.SkipWithError(track.error().c_str());
    client::test::SimulatedStream stream(*track);
    for (int update = 0; update < 60 * 60; ++update) stream.update();
    slowest_ms = std::max(slowest_ms, stream.slowest_fill_ms());
    most_fills = std::max(most_fills, stream.most_fills_of_a_block());
    silent_updates += stream.silent_updates();
    stops += stream.stops();
  }
  state.counters["slowest_fill_ms"] = slowest_ms;
  state.counters["most_fills_a_block"] = most_fills;
  state.counters["silent_updates"] = silent_updates / static_cast<double>(state.iterations());
  state.counters["stops"] = stops;
  constexpr std::array<const char*, 9> kLabels{"joined, a 1.47 MB cover in the second's tag",
                                               "a 2 MiB tag between frames",
                                               "7,000 bytes, then 3,000,000 zeros",
                                               "20 kB, then 16 MiB of random bytes",
                                               "4 MiB of 0xFF bytes between frames",
                                               "joined formats",
                                               "1 MiB of a free-format header between frames",
                                               "2 MiB of quiet 16-bit PCM between frames",
                                               "300 kB of bytes that are 0xFF four times in five between frames"};
  state.SetLabel(kLabels.at(static_cast<std::size_t>(kind)));
}
BENCHMARK(hostile_mp3_fills)->DenseRange(0, 8)->ArgName("kind")->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

namespace {

// Four frames of 24 kHz in mono, then free-format frames of 44.1 kHz in stereo whose first, an Info frame, declares a
// billion frames: libmpg123, told to convert them to 24 kHz itself, took 7 s over them; converted by the client, they
// cost what the frames do.
void mp3_stream_declaring_a_billion_frames(benchmark::State& state) {
  const std::string bytes = client::test::stall_shape();
  std::vector<std::int16_t> block(client::audio::kBlockSamples);
  for (auto _ : state) {
    auto decoder = client::audio::open_decoder(".mp3", bytes);
    if (!decoder) return state.SkipWithError(decoder.error().c_str());
    std::size_t frames = 0;
    for (std::size_t read = (*decoder)->read(block); read > 0 || (*decoder)->paused(); read = (*decoder)->read(block))
      frames += read;
    benchmark::DoNotOptimize(frames);
  }
}
BENCHMARK(mp3_stream_declaring_a_billion_frames)->Unit(benchmark::kMicrosecond);

}  // namespace
