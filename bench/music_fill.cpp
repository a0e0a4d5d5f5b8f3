// One fill of a music block from a track of a single frame, the shortest there is, of 2 and of 8 channels, as a WAV
// and as a Vorbis stream. The pump does two such fills in a frame at most, and together they should take a small part
// of its 16.7 ms.
#include <benchmark/benchmark.h>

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
