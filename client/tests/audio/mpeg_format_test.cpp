// MP3s whose later streams are of another rate or channel count than their first run, as files joined end to end
// hold: libmpg123 decodes each stream in its own format, and the client converts it to the file's.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "client/src/audio/rate_converter.hpp"
#include "client/src/audio/sound_file.hpp"
#include "client/tests/audio/sound_fixtures.hpp"

namespace client::test::mpeg_formats {
namespace {

constexpr int kHeard = 1000;  // a sample louder than this is heard
constexpr int kLoud = 30000;  // and one louder than this is a click, or noise at full scale

std::expected<audio::DecodedSound, std::string> decoded(std::string_view bytes) {
  auto decoder = audio::open_decoder(".mp3", bytes);
  if (!decoder) return std::unexpected(decoder.error());
  return audio::decode_sound(**decoder, 48000, audio::kMostSoundsBytes);
}

std::int64_t heard(std::span<const std::int16_t> samples) {
  return std::ranges::count_if(samples, [](int sample) { return std::abs(sample) > kHeard; });
}

std::int64_t loud(std::span<const std::int16_t> samples) {
  return std::ranges::count_if(samples, [](int sample) { return std::abs(sample) > kLoud; });
}

TEST(SoundFiles, AnMp3OfAStreamOfAnotherRateThatDeclaresABillionFramesDecodesAtOnce) {
  const std::string bytes = stall_shape();
  const auto sound = decoded(bytes);
  ASSERT_TRUE(sound) << sound.error();
  EXPECT_EQ(sound->rate, 24000U);
  EXPECT_EQ(sound->channels, 1U);
  // Four frames of 576 frames of sound, then the three after the Info frame, which gives none, less the 529 frames of
  // the decoder's own delay, which libmpg123 cuts from a stream that begins with an Info frame: 2,927 frames of sound
  // at 44.1 kHz, 1,592.8 at 24 kHz.
  EXPECT_NEAR(static_cast<double>(sound->frames()), 4 * 576 + (3 * 1152 - 529) * 24000.0 / 44100, 1.0);
  EXPECT_EQ(loud(sound->samples), 0);
}

// A part of a joined file, and what it decodes to alone.
struct Part {
  std::string bytes;
  audio::DecodedSound alone;
};

std::optional<Part> part(std::string_view name) {
  std::string bytes = test_file(name);
  auto sound = decoded(bytes);
  if (!sound) {
    ADD_FAILURE() << name << ": " << sound.error();
    return std::nullopt;
  }
  return Part{std::move(bytes), std::move(*sound)};
}

// Two parts joined end to end, and what the join decodes to.
struct Join {
  Part first;
  Part second;
  std::string bytes;
  audio::DecodedSound whole;
};

std::optional<Join> joined(std::string_view first_name, std::string_view second_name) {
  auto first = part(first_name);
  auto second = part(second_name);
  if (!first || !second) return std::nullopt;
  std::string bytes = first->bytes + second->bytes;
  auto whole = decoded(bytes);
  if (!whole) {
    ADD_FAILURE() << whole.error();
    return std::nullopt;
  }
  return Join{std::move(*first), std::move(*second), std::move(bytes), std::move(*whole)};
}

// That `parts` joined end to end decode in the format of the first, each part as long as it is alone at that rate,
// within a frame, its samples heard as often as alone, within 2 %, in the file's rate and channel count, and none loud.
void expect_joined_parts_keep_length_and_sound(std::span<const std::string_view> names) {
  std::vector<Part> parts;
  for (const std::string_view name : names) {
    auto each = part(name);
    if (!each) return;
    parts.push_back(std::move(*each));
  }
  std::string bytes;
  for (const Part& each : parts) bytes += each.bytes;
  const auto sound = decoded(bytes);
  ASSERT_TRUE(sound) << sound.error();
  const audio::DecodedSound& first = parts.front().alone;
  ASSERT_EQ(sound->rate, first.rate);
  ASSERT_EQ(sound->channels, first.channels);
  EXPECT_EQ(loud(sound->samples), 0);
  double begins = 0;  // where the part begins in the joined sound, in its frames
  for (const Part& each : parts) {
    SCOPED_TRACE(fmt::format("the part of {} Hz in {} channels", each.alone.rate, each.alone.channels));
    const double ratio = static_cast<double>(sound->rate) / each.alone.rate;
    const double length = static_cast<double>(each.alone.frames()) * ratio;
    const auto from = std::min<std::size_t>(static_cast<std::size_t>(std::lround(begins)), sound->frames());
    const auto to =
        std::clamp<std::size_t>(static_cast<std::size_t>(std::lround(begins + length)), from, sound->frames());
    const auto in_join = std::span(sound->samples).subspan(from * sound->channels, (to - from) * sound->channels);
    const double expected =
        static_cast<double>(heard(each.alone.samples)) * ratio * sound->channels / each.alone.channels;
    EXPECT_NEAR(static_cast<double>(heard(in_join)), expected, 0.02 * expected);
    begins += length;
  }
  EXPECT_NEAR(static_cast<double>(sound->frames()), begins, 1.0) << "each part at the first one's rate";
}

TEST(SoundFiles, AnMp3OfPartsOfOtherRatesAndChannelCountsKeepsTheLengthAndSoundOfEach) {
  // lame's 0.25 s tones: 13 frames at 48 kHz in stereo, 12,000 frames of sound once its Info frame's delay and
  // padding are cut; with -t, no Info frame: 13 frames at 24 kHz in mono, 7,488 frames of sound, 11 at 44.1 kHz in
  // stereo, 12,672, and 9 at 16 kHz in mono, 5,184. That one is of 700 Hz: the 1000 Hz at 16 kHz of
  // tone_16k_mono.mp3 has a sample on each of its zero crossings, never heard, which its conversion does not keep.
  const std::vector<std::vector<std::string_view>> joins{
      {"tone_48k_stereo.mp3", "tone_16k_mono_700hz.mp3"},
      {"tone_24k_mono.mp3", "tone_44k_stereo.mp3"},
      {"tone_16k_mono_700hz.mp3", "tone_44k_stereo.mp3"},
      {"tone_44k_stereo.mp3", "tone_24k_mono.mp3", "tone_16k_mono_700hz.mp3", "tone_44k_stereo.mp3"},
      {"tone_24k_mono.mp3", "tone_44k_stereo.mp3", "tone_24k_mono.mp3"},
  };
  for (const auto& names : joins) {
    std::string all;
    for (const std::string_view name : names) all += std::string(name) + " ";
    SCOPED_TRACE(all);
    expect_joined_parts_keep_length_and_sound(names);
  }
}

// `alone`, a part decoded alone, as the rules make it in a file of `rate` and `channels`: a stereo part in a mono file
// as the mean of its two channels, its rate converted in the fewer channels of the part and the file, as one signal,
// and a mono part in a stereo file as each sample given to both channels.
std::vector<std::int16_t> in_file_format(const audio::DecodedSound& alone, std::uint32_t rate, std::uint32_t channels) {
  std::vector<std::int16_t> samples = alone.samples;
  if (alone.channels == 2 && channels == 1) {
    std::vector<std::int16_t> mean(samples.size() / 2);
    for (std::size_t i = 0; i < mean.size(); ++i)
      mean[i] = static_cast<std::int16_t>((samples[2 * i] + samples[2 * i + 1]) / 2);
    samples = std::move(mean);
  }
  if (alone.rate != rate) {
    const auto converter = audio::RateConverter::open(alone.rate, rate, std::min(alone.channels, channels));
    if (converter == nullptr) {
      ADD_FAILURE() << "no converter from " << alone.rate;
      return {};
    }
    const auto made = converter->convert(samples);
    if (!made) {
      ADD_FAILURE() << "libsoxr failed";
      return {};
    }
    std::vector<std::int16_t> converted(made->begin(), made->end());
    const auto rest = converter->finish();
    if (!rest) {
      ADD_FAILURE() << "libsoxr failed";
      return {};
    }
    converted.insert(converted.end(), rest->begin(), rest->end());
    samples = std::move(converted);
  }
  if (alone.channels == 1 && channels == 2) {
    std::vector<std::int16_t> spread(2 * samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) spread[2 * i] = spread[2 * i + 1] = samples[i];
    samples = std::move(spread);
  }
  return samples;
}

// Three silent MPEG 2.5 layer III frames of 8 kHz in mono, 72 bytes at 8 kbit/s (72 * 8,000 / 8,000), each 576 frames
// of sound.
std::string silent_8k_frames() {
  std::string frame("\xFF\xE3\x18\xC0", 4);
  frame.resize(72, '\0');
  return frame + frame + frame;
}

TEST(SoundFiles, EachPartOfAnMp3OfOtherFormatsIsMixedSpreadAndConvertedInTheFewerChannels) {
  // Of lame's 0.25 s tones with -t: tone_left_16k_stereo.mp3 is 700 Hz at half of full scale on the left channel
  // alone, silence on the right (sox -n -r 16000 -c 2 synth 0.25 sine 700 vol 0.5 remix 1 0, then lame -t -b 32 -m s):
  // 9 frames of 576 frames of sound at 16 kHz, as tone_16k_mono_700hz.mp3. tone_48k_stereo.mp3 gives 12,000 frames,
  // tone_24k_mono.mp3 7,488 (13 frames of 576), tone_44k_stereo.mp3 12,672 (11 frames of 1,152).
  struct Case {
    const char* what;
    std::vector<std::string> parts;
    double frames;  // of the whole, in the first part's rate
  };
  const std::string left = test_file("tone_left_16k_stereo.mp3");
  const std::string mono_16k = test_file("tone_16k_mono_700hz.mp3");
  const std::string stereo_48k = test_file("tone_48k_stereo.mp3");
  const std::string stereo_44k = test_file("tone_44k_stereo.mp3");
  const std::vector<Case> cases{
      // At 16 kHz, three times as many frames at 48 kHz: 15,552 for each part.
      {"a stereo stream, then a mono one of the same rate, converted", {stereo_48k, left, mono_16k}, 12000 + 2 * 15552},
      {"a mono stream, then a stereo one of the same rate, converted", {stereo_48k, mono_16k, left}, 12000 + 2 * 15552},
      // A stereo part whose channels differ, in a mono file: at 24 kHz, 7,776 frames.
      {"a stereo stream of another rate in a mono file", {test_file("tone_24k_mono.mp3"), left}, 7488 + 7776},
      // Of the file's rate, in another channel count: mixed down, or spread, at its own length.
      {"a stereo stream of the rate of a mono file", {mono_16k, left}, 2 * 5184},
      {"a mono stream of the rate of a stereo file", {left, mono_16k}, 2 * 5184},
      // 1,728 frames at 8 kHz, 9,525.6 at 44.1 kHz: what libsoxr holds back of a signal so short, given at its end.
      {"a short stream of 8 kHz between two of 44.1 kHz",
       {stereo_44k, silent_8k_frames(), stereo_44k},
       2 * 12672 + 3 * 576 * 44100.0 / 8000},
      {"a short stream of 8 kHz at the end of a 44.1 kHz file",
       {stereo_44k, silent_8k_frames()},
       12672 + 3 * 576 * 44100.0 / 8000},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    std::string bytes;
    for (const std::string& part : each.parts) bytes += part;
    const auto whole = decoded(bytes);
    ASSERT_TRUE(whole) << whole.error();
    EXPECT_NEAR(static_cast<double>(whole->frames()), each.frames, 1.0);
    std::size_t at = 0;  // where the part begins in the joined sound, in samples
    for (std::size_t i = 0; i < each.parts.size(); ++i) {
      SCOPED_TRACE(fmt::format("part {}", i + 1));
      const auto alone = decoded(each.parts[i]);
      ASSERT_TRUE(alone) << alone.error();
      const std::vector<std::int16_t> made = in_file_format(*alone, whole->rate, whole->channels);
      ASSERT_LE(at + made.size(), whole->samples.size());
      // Of a later part, the first 1,152 frames of sound at its own rate are left out: libmpg123, fed on from a part of
      // the same rate, overlaps the last frames of that part with them.
      const std::size_t overlapped =
          i == 0 ? 0 : static_cast<std::size_t>(1152.0 * whole->rate / alone->rate) * whole->channels;
      int most = 0;  // the largest difference from what the rules make
      for (std::size_t j = overlapped; j < made.size(); ++j)
        most = std::max(most, std::abs(whole->samples[at + j] - made[j]));
      EXPECT_LE(most, 1);
      at += made.size();
    }
    EXPECT_EQ(at, whole->samples.size());
  }
}

// The samples that `decoder` gives from here to its end, read in spans of `frames` frames, paused reads and all.
std::vector<std::int16_t> read_to_the_end(audio::Decoder& decoder, std::size_t frames) {
  std::vector<std::int16_t> samples;
  std::vector<std::int16_t> span(frames * decoder.channels());
  for (int read = 0; read < 1'000'000; ++read) {
    const std::size_t given = decoder.read(span);
    samples.insert(samples.end(), span.begin(), span.begin() + static_cast<std::ptrdiff_t>(given * decoder.channels()));
    if (given == 0 && !decoder.paused()) break;
  }
  return samples;
}

// The samples of `bytes` read in spans of `frames` frames.
std::vector<std::int16_t> read_in_spans(std::string_view bytes, std::size_t frames) {
  auto decoder = audio::open_decoder(".mp3", bytes);
  if (!decoder) {
    ADD_FAILURE() << decoder.error();
    return {};
  }
  return read_to_the_end(**decoder, frames);
}

// The largest difference between neighbouring samples of the first channel.
int steepest_step(std::span<const std::int16_t> samples, std::uint32_t channels) {
  int steepest = 0;
  for (std::size_t i = channels; i < samples.size(); i += channels)
    steepest = std::max(steepest, std::abs(samples[i] - samples[i - channels]));
  return steepest;
}

TEST(SoundFiles, AConvertedMp3StreamReadInSmallSpansJoinsItsBlocksWithNoClick) {
  // The tone at 16 kHz in mono after the one at 48 kHz in stereo: converted to three times as many frames, which come
  // out of a read of a frame's 576 frames of sound in pieces, held for the reads after it.
  const auto join = joined("tone_48k_stereo.mp3", "tone_16k_mono.mp3");
  ASSERT_TRUE(join);
  const auto& [first, second, bytes, whole] = *join;
  for (const std::size_t frames : {1, 7, 100, 575, 577, 1728, 5000}) {
    SCOPED_TRACE(frames);
    EXPECT_EQ(read_in_spans(bytes, frames), whole.samples);
  }
  // Its steepest step is no steeper than that of the part alone, at a third of the rate: a block converted afresh
  // would begin with a jump of up to the tone's height.
  const auto converted = std::span(whole.samples).subspan(2 * first.alone.frames());
  EXPECT_LE(steepest_step(converted, 2), steepest_step(second.alone.samples, 1));
  EXPECT_GT(steepest_step(converted, 2), 0);
}

TEST(LoopingTracks, OfAnMp3WhoseSecondPartIsConvertedGiveTheSameSamplesEachTimeAround) {
  const auto join = joined("tone_24k_mono.mp3", "tone_44k_stereo.mp3");
  ASSERT_TRUE(join);
  const auto& [first, second, bytes, whole] = *join;
  const std::size_t length = whole.samples.size();
  auto decoder = audio::open_decoder(".mp3", bytes);
  ASSERT_TRUE(decoder) << decoder.error();
  // Held no longer than a few hundred frames, the track streams from its decoder and rewinds it at each end.
  auto track = audio::LoopingTrack::open(std::move(*decoder), 500);
  ASSERT_TRUE(track) << track.error();
  ASSERT_FALSE(track->held());
  std::vector<std::int16_t> played;
  std::vector<std::int16_t> block(333);
  while (played.size() < 3 * length) {
    const std::size_t frames = track->fill(block, [] { ADD_FAILURE() << "the track stopped"; });
    played.insert(played.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(frames));
  }
  for (int pass = 0; pass < 3; ++pass) {
    SCOPED_TRACE(pass);
    EXPECT_TRUE(std::ranges::equal(std::span(played).subspan(pass * length, length), whole.samples));
  }
}

// The samples of `bytes` read whole, after reads of so many frames each first, and a rewind.
std::vector<std::int16_t> read_after_a_rewind_at(std::string_view bytes, const std::vector<std::size_t>& reads) {
  auto decoder = audio::open_decoder(".mp3", bytes);
  if (!decoder) {
    ADD_FAILURE() << decoder.error();
    return {};
  }
  for (const std::size_t frames : reads) {
    std::vector<std::int16_t> span(frames * (*decoder)->channels());
    for (std::size_t read = 0; read < frames;) {
      const std::size_t given = (*decoder)->read(std::span(span).subspan(read * (*decoder)->channels()));
      read += given;
      if (given == 0 && !(*decoder)->paused()) break;
    }
  }
  EXPECT_TRUE((*decoder)->rewind());
  return read_to_the_end(**decoder, audio::kBlockSamples / (*decoder)->channels());
}

TEST(LoopingTracks, OfFreeFormatStreamsWhoseSecondFramesChangeTheirStereoCodingGiveTheSameSamplesAfterARewind) {
  // lame --freeformat -b 160 -t, then lame --freeformat -b 128 -m s -t, each of 0.25 s of 440 Hz at 44.1 kHz in
  // stereo, the second's second frame set to joint stereo, mode extension 0, which decodes as stereo: rewound inside
  // either stream, the file gives the samples of the same file with every header as lame wrote it.
  const std::string first = test_file("free_format_160k_44k_stereo.mp3");
  const std::string second = test_file("free_format_true_stereo_128k_44k.mp3");
  const auto whole = decoded(first + second);
  ASSERT_TRUE(whole) << whole.error();
  std::string bytes = first + second;
  const std::size_t second_frame = first.size() + ((static_cast<unsigned char>(second[2]) & 2U) != 0 ? 418 : 417);
  bytes[second_frame + 3] = static_cast<char>((bytes[second_frame + 3] & 0x0F) | 0x40);
  for (const std::size_t frames : {1000, 20000}) {
    SCOPED_TRACE(frames);
    EXPECT_EQ(read_after_a_rewind_at(bytes, {frames}), whole->samples);
  }
}

TEST(LoopingTracks, OfAnMp3RewoundInsideAConvertedStreamGiveTheSameSamplesAgain) {
  // A find of the sound fuzz target: three frames of 24 kHz, then streams of free-format and fixed-rate frames of 48
  // kHz in mono, and more of 24 kHz. libmpg123, opened anew, says nothing of a stream in the format that it gave last,
  // here the 48 kHz one, whose first frames give no sound: after a rewind inside the converted streams, they must
  // still be converted.
  const std::string bytes = test_file("converted_stream_after_rewind.mp3");
  const auto whole = decoded(bytes);
  ASSERT_TRUE(whole) << whole.error();
  ASSERT_EQ(whole->rate, 24000U);
  for (const std::size_t frames : {2000, 6000, 11000, 20000}) {
    SCOPED_TRACE(frames);
    EXPECT_EQ(read_after_a_rewind_at(bytes, {frames}), whole->samples);
  }
}

TEST(LoopingTracks, OfAnMp3RewoundWhileConvertedSamplesAreHeldGiveNoneOfThemAgain) {
  // The 12,000 frames of sound at 48 kHz in stereo, then the tone at 16 kHz in mono, each of its frames made 1,728 at
  // 48 kHz: a read that ends a frame, or a thousand, into the converted part leaves the rest of what a frame made held
  // for the next read, which the rewind drops; a read after it of a frame, or of ten, gives a part of them and leaves
  // the rest held.
  const auto join = joined("tone_48k_stereo.mp3", "tone_16k_mono.mp3");
  ASSERT_TRUE(join);
  ASSERT_EQ(join->first.alone.frames(), 12000U);
  for (const std::vector<std::size_t>& reads :
       std::vector<std::vector<std::size_t>>{{12001}, {13000}, {12001, 1}, {13000, 10}}) {
    SCOPED_TRACE(testing::PrintToString(reads));
    EXPECT_EQ(read_after_a_rewind_at(join->bytes, reads), join->whole.samples);
  }
}

}  // namespace
}  // namespace client::test::mpeg_formats
