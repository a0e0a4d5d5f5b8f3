#include <gmock/gmock.h>

#include <optional>

#include "client/src/audio/sound_file.hpp"
#include "client/tests/audio/sound_fixtures.hpp"
#include "client/tests/audio/wav_header.hpp"

namespace client::test {
namespace {

// Each of the silent frames of `mp3_silent_frame`, 24 bytes, gives 576 frames of sound at 24 kHz.
constexpr std::size_t kSilentFrameBytes = 24;
constexpr std::uint64_t kSilentFrameSound = 576;

std::string silent_frames(int count) {
  std::string frames;
  for (int i = 0; i < count; ++i) frames += mp3_silent_frame();
  return frames;
}

std::expected<audio::DecodedSound, std::string> mpeg_sound(std::string_view bytes) {
  auto decoder = audio::open_decoder(".mp3", bytes);
  if (!decoder) return std::unexpected(decoder.error());
  return audio::decode_sound(**decoder, 48000, audio::kMostSoundsBytes);
}

// Bytes that hold no frame sync: no 0xFF, and none that is zero, which is read as a tag's padding.
std::string no_sync(std::size_t size) { return std::string(size, '\x55'); }

TEST(SoundFiles, AnMp3IsTakenFromItsFirstWholeFrameWhereverItBegins) {
  const std::string twenty = silent_frames(20);
  // A header of MPEG-1 at 44.1 kHz, whose frame would be 104 bytes long: what follows there is no frame of its kind.
  const std::string false_header("\xFF\xFB\x10\x00", 4);
  struct Case {
    std::string name;
    std::string bytes;
    std::uint64_t frames;  // of sound; 0: refused as no sound
  };
  const std::vector<Case> cases{
      {"cut 10 bytes into its third frame", twenty.substr(2 * kSilentFrameBytes + 10), 17 * kSilentFrameSound},
      {"cut 1 byte into its first frame", twenty.substr(1), 19 * kSilentFrameSound},
      {"7 stray bytes before its first frame", no_sync(7) + twenty, 20 * kSilentFrameSound},
      {"a false header among stray bytes", no_sync(5) + false_header + no_sync(9) + twenty, 20 * kSilentFrameSound},
      {"one frame", mp3_silent_frame(), kSilentFrameSound},
      {"one frame after stray bytes, ending with the file", no_sync(7) + mp3_silent_frame(), kSilentFrameSound},
      {"behind a tag, cut", id3_tag(100) + twenty.substr(5), 19 * kSilentFrameSound},
      // Where its first frame is looked for: the 64 kB after its tags.
      {"frames 64 kB - 1 in", no_sync((std::size_t{64} << 10U) - 1) + twenty, 20 * kSilentFrameSound},
      {"frames 64 kB in", no_sync(std::size_t{64} << 10U) + twenty, 0},
      {"behind a tag, frames 64 kB in", id3_tag(5000) + no_sync(std::size_t{64} << 10U) + twenty, 0},
      {"a lone header in stray bytes", no_sync(500) + false_header + no_sync(500), 0},
      // Other containers that hold frames among their own chunks or boxes.
      {"AIFF holding frames", "FORM" + little_endian(0, 4) + "AIFC" + twenty, 0},
      {"MP4 holding frames", little_endian(0, 4) + "ftypisom" + twenty, 0},
      {"Matroska holding frames", std::string("\x1A\x45\xDF\xA3", 4) + twenty, 0},
      {"Ogg holding frames", "OggS" + no_sync(40) + twenty, 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const auto sound = mpeg_sound(test.bytes);
    if (test.frames == 0) {
      ASSERT_FALSE(sound) << sound->frames() << " frames";
      EXPECT_EQ(sound.error(), "");
    } else {
      ASSERT_TRUE(sound) << sound.error();
      EXPECT_EQ(sound->rate, 24000U);
      EXPECT_EQ(sound->channels, 1U);
      EXPECT_EQ(sound->frames(), test.frames);
    }
  }
}

// Sign changes of the first channel over `count` frames from `from`: twice the tone's frequency times the time.
int crossings(std::span<const std::int16_t> stereo, std::size_t from, std::size_t count) {
  int changes = 0;
  for (std::size_t frame = from + 1; frame < from + count; ++frame) {
    changes += static_cast<int>((stereo[2 * frame] < 0) != (stereo[2 * (frame - 1)] < 0));
  }
  return changes;
}

std::optional<audio::LoopingTrack> mpeg_track(std::string_view bytes) {
  auto decoder = audio::open_decoder(".mp3", bytes);
  if (!decoder) {
    ADD_FAILURE() << decoder.error();
    return std::nullopt;
  }
  auto track = audio::LoopingTrack::open(std::move(*decoder), 8192);
  if (!track) {
    ADD_FAILURE() << track.error();
    return std::nullopt;
  }
  return std::move(*track);
}

TEST(LoopingTracks, OfTwoMp3sJoinedPlayTheSecondInTheFormatOfTheFirstAndLoop) {
  // 0.25 s of 440 Hz at 48 kHz in stereo, 13 frames of 192 bytes whose first says how much of the rest is the
  // encoder's delay and padding; then 0.6 s of 1000 Hz at 16 kHz in mono, 19 frames of 72 bytes, decoded whole (its
  // first frame, of that kind, is silence) and converted to 48 kHz, three frames for each.
  const std::string first = test_file("tone_48k_stereo.mp3");
  const std::string second = test_file("tone_16k_mono.mp3");
  ASSERT_EQ(first.size(), 13U * 192);
  ASSERT_EQ(second.size(), 19U * 72);
  constexpr std::size_t kFirst = 12000;
  constexpr std::size_t kWhole = kFirst + 19 * 576 * 3;

  const std::string joined = first + second;
  std::optional<audio::LoopingTrack> track = mpeg_track(joined);
  ASSERT_TRUE(track);
  ASSERT_EQ(track->rate(), 48000U);
  ASSERT_EQ(track->channels(), 2U);
  ASSERT_FALSE(track->held());
  constexpr std::size_t kBlock = 8192;
  std::vector<std::int16_t> heard;
  while (heard.size() < 2 * (kWhole + kFirst)) {
    std::vector<std::int16_t> block(2 * kBlock);
    ASSERT_EQ(track->fill(block, [] { ADD_FAILURE() << "the track stopped"; }), kBlock) << "an honest block is whole";
    heard.insert(heard.end(), block.begin(), block.end());
  }
  // 440 Hz over 0.2 s is 88 periods; 1000 Hz over 0.5 s, 500, past the second part's own encoder delay of 1,105
  // frames at 16 kHz.
  EXPECT_NEAR(crossings(heard, 1000, 9600), 2 * 88, 2) << "the first part";
  EXPECT_NEAR(crossings(heard, kFirst + 4000, 24000), 2 * 500, 2) << "the second part";
  EXPECT_GT(*std::ranges::max_element(std::span(heard).subspan(2 * (kFirst + 4000), 2 * 24000)), 8000) << "heard";
  EXPECT_TRUE(
      std::ranges::equal(std::span(heard).subspan(0, 2 * kFirst), std::span(heard).subspan(2 * kWhole, 2 * kFirst)))
      << "from its first frame again after the second part";
}

TEST(LoopingTracks, OfAnMp3GoOnPastJunkInTheNextFills) {
  // 20 frames, 4 MiB of zero bytes, 20 frames. One fill reads a bounded piece of the junk and gives what it has; the
  // track never stops, and plays its end and its start again.
  const std::string bytes = silent_frames(20) + std::string(std::size_t{4} << 20U, '\0') + silent_frames(20);
  std::optional<audio::LoopingTrack> track = mpeg_track(bytes);
  ASSERT_TRUE(track);
  std::vector<std::int16_t> block(1000);
  std::size_t short_fills = 0;
  std::uint64_t frames = 0;
  int fills = 0;
  for (; fills < 10'000 && frames < 3 * 20 * kSilentFrameSound; ++fills) {
    const std::size_t filled = track->fill(block, [] { ADD_FAILURE() << "the track stopped"; });
    short_fills += static_cast<std::size_t>(filled < block.size());
    frames += filled;
  }
  EXPECT_GT(short_fills, 8U) << "the junk is read over many fills";
  EXPECT_LT(fills, 10'000) << "and it plays on: " << frames << " frames";
}

TEST(SoundFiles, AnMp3OfTwoFormatsDecodesWholeInTheFormatOfItsFirstFrame) {
  const std::string first = test_file("tone_48k_stereo.mp3");
  const std::string second = test_file("tone_16k_mono.mp3");
  const std::string joined = first + second;
  const auto sound = mpeg_sound(joined);
  ASSERT_TRUE(sound) << sound.error();
  EXPECT_EQ(sound->rate, 48000U);
  EXPECT_EQ(sound->channels, 2U);
  EXPECT_EQ(sound->frames(), 12000U + 19 * 576 * 3);
  const auto alone = mpeg_sound(second);
  ASSERT_TRUE(alone) << alone.error();
  EXPECT_EQ(alone->rate, 16000U);
  EXPECT_EQ(alone->channels, 1U);
  EXPECT_EQ(alone->frames(), 19U * 576) << "its own first frame gives its format";
}

}  // namespace
}  // namespace client::test
