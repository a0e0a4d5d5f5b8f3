#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <optional>
#include <random>
#include <utility>

#include <fmt/format.h>

#include "client/src/audio/backend.hpp"
#include "client/src/audio/sound_file.hpp"
#include "client/tests/audio/simulated_stream.hpp"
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

// That `bytes` decode to `frames` frames of sound at `rate` in mono, or are refused as no sound where `frames` is 0.
void expect_mono_sound(std::string_view bytes, std::uint64_t frames, std::uint32_t rate) {
  const auto sound = mpeg_sound(bytes);
  if (frames == 0) {
    EXPECT_EQ(sound ? "taken" : sound.error(), "") << (sound ? sound->frames() : 0) << " frames";
  } else if (!sound) {
    ADD_FAILURE() << "refused: " << sound.error();
  } else {
    EXPECT_EQ(sound->rate, rate);
    EXPECT_EQ(sound->channels, 1U);
    EXPECT_EQ(sound->frames(), frames);
  }
}

// Bytes that hold no frame sync: no 0xFF, and none that is zero, which is read as a tag's padding.
std::string no_sync(std::size_t size) { return std::string(size, '\x55'); }

// `size` bytes of `what` over and over.
std::string repeated(std::string_view what, std::size_t size) {
  std::string bytes;
  while (bytes.size() < size) bytes += what;
  return bytes;
}

// Jumps of 16 bytes, each `ff 25` and a 32-bit address, after a last byte 0xFF: headers of MPEG-1 layer I at 48 kHz
// and 64 kbit/s, each where the one before says its 64-byte frame ends.
std::string jump_table(int frames) {
  std::string table;
  for (int i = 0; i < 4 * frames; ++i) table += std::string("\xFF\xFF\x25", 3) + no_sync(13);
  return table;
}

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
      {"one frame before an ID3v1 tag", mp3_silent_frame() + "TAG" + std::string(125, '\0'), kSilentFrameSound},
      {"two frames", silent_frames(2), 2 * kSilentFrameSound},
      {"three frames after stray bytes", no_sync(7) + silent_frames(3), 3 * kSilentFrameSound},
      // Where no frame is due, one or two headers that chain to the end of the file are as likely a chance pattern.
      {"one frame after stray bytes, ending with the file", no_sync(7) + mp3_silent_frame(), 0},
      {"two frames after stray bytes, ending with the file", no_sync(7) + silent_frames(2), 0},
      {"behind a tag, cut", id3_tag(100) + twenty.substr(5), 19 * kSilentFrameSound},
      // A header where frames are due that no frame follows where it says its frame ends, of another rate and channel
      // count: a cut that happens to begin so, or 4 stray bytes.
      {"a chance header where frames are due", false_header + no_sync(9) + twenty, 20 * kSilentFrameSound},
      {"a chance header behind a tag", id3_tag(100) + false_header + no_sync(9) + twenty, 20 * kSilentFrameSound},
      {"an 8 kHz header before its frames", std::string("\xFF\xE3\x18\xC0", 4) + twenty, 20 * kSilentFrameSound},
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
      // Programs and pictures, whose bytes hold chains of headers by chance: a program's table of 16-byte jumps, each
      // after a last byte 0xFF, reads as 64-byte layer I frames that agree.
      {"an ELF program", "\x7F\x45LF" + no_sync(60) + jump_table(40), 0},
      {"a PE program", "MZ" + no_sync(62) + jump_table(40), 0},
      {"an archive of programs", "!<arch>\n" + no_sync(60) + jump_table(40), 0},
      {"a Mach-O program", std::string("\xCF\xFA\xED\xFE", 4) + no_sync(60) + jump_table(40), 0},
      {"a BMP picture", "BM" + no_sync(52) + twenty, 0},
      {"a PNG picture", "\x89PNG\r\n\x1A\n" + no_sync(25) + twenty, 0},
      {"a GIF picture", "GIF89a" + no_sync(20) + twenty, 0},
      {"a JPEG picture", std::string("\xFF\xD8\xFF\xE0", 4) + no_sync(20) + twenty, 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    expect_mono_sound(test.bytes, test.frames, 24000);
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

// What the device is given of a track as the stream plays it, 60 updates a second: it holds two blocks, and is given
// the next whenever it has played one; a block that a fill leaves short is filled on in the next update.
struct Heard {
  std::vector<std::int16_t> samples;
  int silent_updates = 0;  // after which nothing was left to play
  int most_fills_of_a_block = 0;
};

Heard heard(audio::LoopingTrack& track, std::size_t frames) {
  SimulatedStream stream(track);
  for (int update = 0; stream.given().size() < frames * track.channels() && update < 100'000; ++update) stream.update();
  EXPECT_EQ(stream.stops(), 0) << "the track stopped";
  return {.samples = stream.given(),
          .silent_updates = stream.silent_updates(),
          .most_fills_of_a_block = stream.most_fills_of_a_block()};
}

TEST(LoopingTracks, OfAnMp3PlayOnPastATagZerosOrJunkBetweenItsFramesWithNoGap) {
  // The 0.25 s at 48 kHz in stereo twice, 24,000 frames: what lies between them is never decoded, so the track plays
  // as the two alone do, through its end and its start again, and the looking costs a block a few fills at most.
  const std::string part = test_file("tone_48k_stereo.mp3");
  ASSERT_EQ(part.size(), 13U * 192);
  std::string junk(std::size_t{4} << 20U, '\0');
  std::mt19937 generator(53);
  std::ranges::generate(junk, [&] { return static_cast<char>(generator()); });
  // 16-bit sound of samples from -8 to -1, `f8 ff` to `ff ff`: a 0xFF in every other byte, of which none begins a
  // header, as the byte two on is 0xFF or 0xF8 to 0xFE. One read looks through 4 MiB, so it passes them in one fill.
  std::string quiet;
  std::uniform_int_distribution<int> sample(-8, -1);
  while (quiet.size() < (std::size_t{2} << 20U))
    quiet += little_endian(static_cast<std::uint16_t>(sample(generator)), 2);
  // Random bytes of which four in five are 0xFF: a header begins wherever two of them are followed by a byte that
  // names a bit rate and rate that exist.
  std::string mostly_ff(300'000, '\xFF');
  for (char& byte : mostly_ff) {
    if (generator() % 5 == 0) byte = static_cast<char>(generator());
  }
  constexpr std::size_t kTwoPasses = 2 * 24000;
  const std::string both = part + part;
  std::optional<audio::LoopingTrack> alone = mpeg_track(both);
  ASSERT_TRUE(alone);
  const Heard expected = heard(*alone, kTwoPasses);
  ASSERT_EQ(expected.samples.size(), 2 * 6 * audio::TrackStream::kBlockFrames);
  struct Case {
    std::string name;
    std::string between;
    int most_fills = 4;  // of a block
  };
  const std::vector<Case> cases{
      {"a tag of 2 MiB", id3_tag(std::size_t{2} << 20U)},
      {"3,000,000 zero bytes", std::string(3'000'000, '\0')},
      {"4 MiB of random bytes", junk},
      {"4 MiB of 0xFF bytes, as erased memory reads", std::string(std::size_t{4} << 20U, '\xFF')},
      {"2 MiB of quiet 16-bit sound", quiet, 1},
      // Each of them a header of free format, which the tone's frames are not: none begins a run, nor costs a check.
      {"1 MiB of `ff fb 00 64`", repeated(std::string_view("\xFF\xFB\x00\x64", 4), std::size_t{1} << 20U), 1},
      // Four reads look through 16,777,216 bytes: 16 MiB exactly would leave the next frame one byte past the fourth.
      {"16 MB of random bytes", repeated(junk, 16'000'000).substr(0, 16'000'000)},
      {"300 kB of bytes that are 0xFF four times in five", mostly_ff},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    std::string bytes = part;
    bytes += test.between;
    bytes += part;
    std::optional<audio::LoopingTrack> track = mpeg_track(bytes);
    ASSERT_TRUE(track);
    const Heard got = heard(*track, kTwoPasses);
    EXPECT_EQ(got.silent_updates, 0);
    EXPECT_LE(got.most_fills_of_a_block, test.most_fills);
    EXPECT_TRUE(std::ranges::equal(got.samples, expected.samples)) << "the two parts alone";
  }
}

TEST(SoundFiles, AnMp3PlaysNoNoiseFromDamageBeyondTheFrameItBegins) {
  // 20 copies of the 0.25 s tone, 5 s, and 16 kB of it overwritten by random bytes: the frame where the damage begins
  // is still taken, as its header stands, and nothing of the damage after it: at most one frame of 1,152 frames of
  // sound louder than the tone, 2,304 samples.
  const std::string part = test_file("tone_48k_stereo.mp3");
  std::string bytes;
  for (int i = 0; i < 20; ++i) bytes += part;
  const auto honest = mpeg_sound(bytes);
  ASSERT_TRUE(honest) << honest.error();
  int peak = 0;
  for (const int sample : honest->samples) peak = std::max(peak, std::abs(sample));
  ASSERT_GT(peak, 8000);
  std::mt19937 generator(64);
  for (std::size_t at = 16'000; at < 16'000 + (std::size_t{16} << 10U); ++at)
    bytes[at] = static_cast<char>(generator());
  const auto damaged = mpeg_sound(bytes);
  ASSERT_TRUE(damaged) << damaged.error();
  EXPECT_EQ(damaged->rate, 48000U);
  EXPECT_EQ(damaged->channels, 2U);
  const auto loud = std::ranges::count_if(damaged->samples, [&](int sample) { return std::abs(sample) > peak; });
  EXPECT_LE(loud, 2 * 1152);
  // The damage lies in copies 6 to 12: the 6 before it and the 7 after it play, 12,000 frames each.
  EXPECT_GE(damaged->frames(), 13U * 12000) << "what follows the damage plays";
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

// `count` free-format frames of `header`, each `spacing` bytes from the one before and zero after its header: silence,
// as side information of zeros codes no bits of sound.
std::string free_format_frames(std::string_view header, std::size_t spacing, int count) {
  std::string frame(header);
  frame.resize(spacing, '\0');
  std::string frames;
  for (int i = 0; i < count; ++i) frames += frame;
  return frames;
}

// Text in UTF-16 of little-endian order, after its byte-order mark, `ff fe`.
std::string utf16_text(std::string_view text) {
  std::string bytes("\xFF\xFE", 2);
  for (const char c : text) bytes += std::string{c, '\0'};
  return bytes;
}

std::string unexpected_or_empty(std::string_view bytes) {
  const auto decoder = audio::open_decoder(".mp3", bytes);
  return decoder ? "a decoder" : decoder.error();
}

// A free-format stream as the walk takes it: the rate, channels and frames of sound that it decodes to.
struct FreeFormatCase {
  std::string name;
  std::string bytes;
  std::uint32_t rate;
  std::uint32_t channels;
  std::uint64_t frames;  // of sound; 0: no run of frames is found, and no decoder opens
};

void expect_sounds(const std::vector<FreeFormatCase>& cases) {
  for (const FreeFormatCase& test : cases) {
    SCOPED_TRACE(test.name);
    if (test.frames == 0) {
      EXPECT_EQ(unexpected_or_empty(test.bytes), "");
      continue;
    }
    const auto sound = mpeg_sound(test.bytes);
    if (!sound) {
      ADD_FAILURE() << "refused: " << sound.error();
      continue;
    }
    EXPECT_EQ(sound->rate, test.rate);
    EXPECT_EQ(sound->channels, test.channels);
    EXPECT_EQ(sound->frames(), test.frames);
  }
}

TEST(SoundFiles, AFreeFormatMp3IsTakenAsAChainOfFramesAsLongAsTheSpacingOfItsFirstTwo) {
  // lame --freeformat -t -b 64, of 0.25 s of 440 Hz at 48 kHz in mono: 12 frames of 192 bytes, 144 * 64,000 / 48,000,
  // with no padding and no Info frame, each of 1,152 frames of sound.
  const std::string lame = test_file("free_format_48k_mono.mp3");
  ASSERT_EQ(lame.size(), 12U * 192);
  ASSERT_EQ(static_cast<unsigned char>(lame[2]) >> 4U, 0U) << "bit rate index 0: free format";
  constexpr std::uint64_t kLame = 12 * 1152;
  // MPEG-1 layer III at 44.1 kHz in mono, of free format: a frame of it holds 17 bytes of side information after its
  // header, and libmpg123 takes one of 3,460 bytes at most, its header and 3,456 bytes.
  const std::string mono_44k("\xFF\xFB\x00\xC0", 4);
  const std::string mono_48k("\xFF\xFB\x04\xC0", 4);
  // The shortest frame of each kind at 44.1 kHz (22.05 kHz in MPEG-2), without a CRC: its header, then in MPEG-1 layer
  // III stereo 32 bytes of side information; in MPEG-2 layer III mono 9; in layer I mono the 4-bit allocations of 32
  // bands, 16 bytes; in layer II the allocations of the fewest bands a table codes, 26 bits, taken as 4 bytes.
  const std::string stereo_44k("\xFF\xFB\x00\x00", 4);
  const std::string mpeg2_mono_22k("\xFF\xF3\x00\xC0", 4);
  const std::string layer1_mono_44k("\xFF\xFF\x00\xC0", 4);
  const std::string layer2_mono_44k("\xFF\xFD\x00\xC0", 4);
  // The same in joint stereo, as the 4 bytes `ff fb 00 64` repeated read: each one's next header lies 4 bytes on.
  const std::string four_bytes = repeated(std::string_view("\xFF\xFB\x00\x64", 4), std::size_t{64} << 10U);
  // MPEG-1 layer I at 32 kHz in stereo with a CRC, of free format: `ff fe` and a line end or a tab.
  const std::string text = "is the place of the readme of the package, and of nothing else at all.\n";
  // After its header, the shortest frame holds in layer I stereo the allocations of 32 bands for each channel, 32
  // bytes; in joint stereo, those for each channel below the bound, which this header puts at band 4, the least, and
  // for both as one above it, 18 bytes; in MPEG-2 layer III stereo, 17 bytes of side information. A CRC adds its 2
  // bytes after the header.
  const std::string layer1_stereo_44k("\xFF\xFF\x00\x00", 4);
  const std::string layer1_joint_44k("\xFF\xFF\x00\x40", 4);
  const std::string mpeg2_stereo_22k("\xFF\xF3\x00\x00", 4);
  const std::string crc_mono_44k("\xFF\xFA\x00\xC0", 4);
  // Mono at 44.1 kHz with the padding bit set, in layer III and in layer I: each such frame is a slot longer than the
  // length of the stream's frames, 1 byte in layer III and 4 in layer I.
  const std::string padded_44k("\xFF\xFB\x02\xC0", 4);
  const std::string layer1_padded_44k("\xFF\xFF\x02\xC0", 4);
  // Frames of 400 bytes, with a header in stereo 150 bytes into the first: taken as where the first frame ends, it
  // would make frames of 150 bytes, and 300 bytes in lies no header.
  std::string other_channels_within = free_format_frames(mono_44k, 400, 6);
  other_channels_within.replace(150, 4, stereo_44k);
  // Frames whose main data begin 256 bytes back, as its side information's first 9 bits say, as a stream's later
  // frames' do: no stream begins with one.
  std::string later_frame = free_format_frames(mono_44k, 400, 1);
  later_frame[4] = '\x80';
  std::string other_channels_due = repeated(later_frame, 12 * 400);
  other_channels_due.replace(8 * 400, 4, stereo_44k);
  const std::vector<FreeFormatCase> cases{
      {"as lame makes it", lame, 48000, 1, kLame},
      {"behind an ID3v2 tag", id3_tag(300) + lame, 48000, 1, kLame},
      {"before an ID3v1 tag", lame + "TAG" + std::string(125, '\0'), 48000, 1, kLame},
      // Frames of the length first found go on after bytes that are none.
      {"twice, with stray bytes between", lame + no_sync(100) + lame, 48000, 1, 2 * kLame},
      // Files joined end to end, the second's frames of a length of their own, found where the first's end.
      {"joined to frames of another length", lame + free_format_frames(mono_48k, 400, 3), 48000, 1, kLame + 3 * 1152},
      {"joined to frames of another length behind a tag", lame + id3_tag(300) + free_format_frames(mono_48k, 400, 3),
       48000, 1, kLame + 3 * 1152},
      {"of the longest frames libmpg123 takes", free_format_frames(mono_44k, 3460, 3), 44100, 1, 3 * 1152},
      {"of frames a byte longer than that", free_format_frames(mono_44k, 3461, 3), 0, 0, 0},
      {"of the shortest frames, a header and side information", free_format_frames(mono_44k, 21, 3), 44100, 1,
       3 * 1152},
      {"of frames a byte shorter than that", free_format_frames(mono_44k, 20, 3), 0, 0, 0},
      {"of the shortest frames in stereo", free_format_frames(stereo_44k, 36, 3), 44100, 2, 3 * 1152},
      {"of frames a byte shorter than that in stereo", free_format_frames(stereo_44k, 35, 3), 0, 0, 0},
      {"of the shortest frames of MPEG-2", free_format_frames(mpeg2_mono_22k, 13, 3), 22050, 1, 3 * 576},
      {"of frames a byte shorter than that of MPEG-2", free_format_frames(mpeg2_mono_22k, 12, 3), 0, 0, 0},
      {"of the shortest frames of layer I", free_format_frames(layer1_mono_44k, 20, 3), 44100, 1, 3 * 384},
      {"of frames a byte shorter than that of layer I", free_format_frames(layer1_mono_44k, 19, 3), 0, 0, 0},
      {"of the shortest frames of layer II", free_format_frames(layer2_mono_44k, 8, 3), 44100, 1, 3 * 1152},
      {"of frames a byte shorter than that of layer II", free_format_frames(layer2_mono_44k, 7, 3), 0, 0, 0},
      {"of the shortest frames of layer I in stereo", free_format_frames(layer1_stereo_44k, 36, 3), 44100, 2, 3 * 384},
      {"of frames a byte shorter than that of layer I in stereo", free_format_frames(layer1_stereo_44k, 35, 3), 0, 0,
       0},
      {"of the shortest frames of layer I in joint stereo", free_format_frames(layer1_joint_44k, 22, 3), 44100, 2,
       3 * 384},
      {"of frames a byte shorter than that of layer I in joint stereo", free_format_frames(layer1_joint_44k, 21, 3), 0,
       0, 0},
      {"of the shortest frames of MPEG-2 in stereo", free_format_frames(mpeg2_stereo_22k, 21, 3), 22050, 2, 3 * 576},
      {"of frames a byte shorter than that of MPEG-2 in stereo", free_format_frames(mpeg2_stereo_22k, 20, 3), 0, 0, 0},
      {"of the shortest frames with a CRC", free_format_frames(crc_mono_44k, 23, 3), 44100, 1, 3 * 1152},
      {"of frames a byte shorter than that with a CRC", free_format_frames(crc_mono_44k, 22, 3), 0, 0, 0},
      // Padded and unpadded frames by turns, as an encoder pads some to keep to its bit rate. Where the padded ones are
      // no longer, no frame ends where the next begins: from an unpadded frame, the padded one after it is taken as 401
      // bytes long, and from a padded one, whose spacing less its slot is 399, the unpadded one after it as 399.
      {"of frames padded by turns, a slot longer",
       repeated(free_format_frames(mono_44k, 400, 1) + free_format_frames(padded_44k, 401, 1), 3 * 801), 44100, 1,
       6 * 1152},
      {"of frames padded by turns, no longer",
       repeated(free_format_frames(mono_44k, 400, 1) + free_format_frames(padded_44k, 400, 1), 3 * 800), 0, 0, 0},
      {"of layer I frames padded by turns, a slot of 4 bytes longer",
       repeated(free_format_frames(layer1_mono_44k, 400, 1) + free_format_frames(layer1_padded_44k, 404, 1), 3 * 804),
       44100, 1, 6 * 384},
      // Its frames are 400 bytes long, the spacing of the first two less the first one's slot.
      {"whose first frame is padded, a slot longer than the rest",
       free_format_frames(padded_44k, 401, 1) + free_format_frames(mono_44k, 400, 5), 44100, 1, 6 * 1152},
      // Its first frame ends at the next header of as many channels.
      {"with a stereo header within its first frame", other_channels_within, 44100, 1, 6 * 1152},
      // Every frame of the run has as many channels as the first one, as the look for a frame's end takes it: a header
      // of another channel count where a frame is due ends the run, and the run goes on after it.
      {"with a stereo header where its ninth frame is due", other_channels_due, 44100, 1, 11 * 1152},
      {"of two frames that end the file", free_format_frames(mono_44k, 400, 2), 44100, 1, 2 * 1152},
      {"of one frame, which does not show its length", free_format_frames(mono_44k, 400, 1), 0, 0, 0},
      {"of 4 bytes each, 64 kB of them", four_bytes, 0, 0, 0},
      // Its one header, which no other of its kind follows, begins no run.
      {"UTF-16 text that begins with a line end", utf16_text("\n" + text + text), 0, 0, 0},
      {"UTF-16 text that begins with a tab", utf16_text("\t" + text + text), 0, 0, 0},
      // Each line's header lies 14 bytes after the one before, short of the 38 bytes of such a frame's header, CRC and
      // allocations.
      {"UTF-16 lines that each begin with a byte-order mark and a line end", repeated(utf16_text("\nhello"), 14 * 20),
       0, 0, 0},
  };
  expect_sounds(cases);
}

TEST(SoundFiles, AFreeFormatMp3IsTakenFromItsFirstRunWhereverItBegins) {
  // lame's 12 frames of 192 bytes, as above, each of 1,152 frames of sound at 48 kHz in mono.
  const std::string lame = test_file("free_format_48k_mono.mp3");
  ASSERT_EQ(lame.size(), 12U * 192);
  ASSERT_NE(lame[100], '\0') << "a cut there begins with no padding";
  std::string junk(100, '\0');
  std::mt19937 generator(59);
  std::ranges::generate(junk, [&] { return static_cast<char>(generator()); });
  // Layer II at 32 kHz, free format: frames of 864 bytes, as 192 kbit/s codes them (144 * 192,000 / 32,000), silent,
  // each of 1,152 frames of sound. The first in stereo, though no later header is, plays: the stereo coding changes
  // from frame to frame.
  const std::string layer2_stereo("\xFF\xFD\x08\x00", 4);
  const std::string layer2_joint("\xFF\xFD\x08\x40", 4);
  const std::string layer2 = free_format_frames(layer2_stereo, 864, 1) + free_format_frames(layer2_joint, 864, 48);
  // In layer III at 44.1 kHz, a first frame in mono and the rest in stereo, each of 400 bytes: a frame of another
  // channel count is of no stream with them, and that the run begins at the second shows in the channels it plays in.
  const std::string mono_then_stereo = free_format_frames(std::string_view("\xFF\xFB\x00\xC0", 4), 400, 1) +
                                       free_format_frames(std::string_view("\xFF\xFB\x00\x00", 4), 400, 5);
  // Each a free-format header of MPEG-1 layer III at 44.1 kHz in joint stereo, 4 bytes from the next of its kind.
  const auto headers = [](std::size_t count) { return repeated(std::string_view("\xFF\xFB\x00\x64", 4), 4 * count); };
  const std::vector<FreeFormatCase> cases{
      {"behind 100 random bytes", junk + lame, 48000, 1, 12 * 1152},
      {"cut 100 bytes into its first frame", lame.substr(100), 48000, 1, 11 * 1152},
      {"behind 64 kB - 1 stray bytes", no_sync((std::size_t{64} << 10U) - 1) + lame, 48000, 1, 12 * 1152},
      {"behind 64 kB of stray bytes", no_sync(std::size_t{64} << 10U) + lame, 0, 0, 0},
      {"of layer II, its first frame of another stereo coding", layer2, 32000, 2, 49 * 1152},
      {"of layer II in one channel mode", free_format_frames(layer2_joint, 864, 49), 32000, 2, 49 * 1152},
      {"its first frame in mono, the rest in stereo", mono_then_stereo, 44100, 2, 5 * 1152},
      // Each of them is crowded by the next of its kind and passed at the cost of its bytes, within the 64 kB where
      // the first run is looked for, whether of another kind or copies of the file's own first header.
      {"behind 60 kB of free-format headers", headers(15 * 1024) + lame, 48000, 1, 12 * 1152},
      {"behind 1 kB of copies of its header", repeated(lame.substr(0, 4), 1024) + lame, 48000, 1, 12 * 1152},
      {"behind 4 kB of copies of its header", repeated(lame.substr(0, 4), 4096) + lame, 48000, 1, 12 * 1152},
      {"behind 60 kB of copies of its header", repeated(lame.substr(0, 4), 60 * 1024) + lame, 48000, 1, 12 * 1152},
  };
  expect_sounds(cases);
  const auto alone = mpeg_sound(lame);
  const auto behind_junk = mpeg_sound(junk + lame);
  ASSERT_TRUE(alone && behind_junk);
  EXPECT_EQ(behind_junk->samples, alone->samples) << "behind junk, as the file alone";
}

TEST(SoundFiles, AnMp3OfOneOrTwoFramesIsTakenWhereOnlyWhatEndsAFileFollowsThem) {
  // Silent frames where frames are due, then what ends the file: tags stacked as tag editors stack them, peeled off the
  // end one at a time with the line ends and zero bytes around them, and before them a few bytes more at most.
  struct Frames {
    std::string name;
    std::string bytes;
    std::uint64_t sound;  // frames of sound, all of them zeros
    std::uint32_t rate;
    std::uint32_t channels;
  };
  // Of MPEG-2 at 24 kHz in mono, 24 bytes and 576 frames of sound each; of MPEG 2.5 at 12 kHz, 48 bytes and 576; of
  // MPEG-1 at 44.1 kHz in stereo, 104 bytes and 1,152, as a short sound effect holds.
  const auto times = [](std::size_t count, std::string_view what) { return repeated(what, count * what.size()); };
  const Frames one{"one frame", mp3_silent_frame(), kSilentFrameSound, 24000, 1};
  const Frames two{"two frames", silent_frames(2), 2 * kSilentFrameSound, 24000, 1};
  const Frames two_behind_a_tag{"two frames behind a tag", id3_tag(50) + silent_frames(2), 2 * kSilentFrameSound, 24000,
                                1};
  const Frames two_mpeg25{"two frames of MPEG 2.5", times(2, mp3_silent_frame_12k_mono()), 2 * 576, 12000, 1};
  const Frames two_stereo{"two frames in stereo", times(2, mp3_silent_frame_44k_stereo()), 2 * 1152, 44100, 2};

  std::string ape_sized_past_the_frames = ape_tag(false);
  ape_sized_past_the_frames[ape_sized_past_the_frames.size() - 20] = '\xFF';
  // Of the 40 bytes that it holds, but not in six digits.
  std::string lyrics_sized_with_a_space = lyrics3v2_tag();
  lyrics_sized_with_a_space.replace(lyrics_sized_with_a_space.size() - 15, 6, " 00040");
  std::string random(300, '\0');
  std::mt19937 generator(59);
  std::ranges::generate(random, [&] { return static_cast<char>(generator()); });
  const std::string id3v1_and_line_feed = id3v1_tag() + "\n";
  struct Case {
    std::string name;
    const Frames& frames;
    std::string after;
    bool taken;
  };
  const std::vector<Case> cases{
      {"an ID3v2 tag", two, id3_tag(500), true},
      {"an ID3v2 tag", two_behind_a_tag, id3_tag(500), true},
      {"an ID3v2 tag", one, id3_tag(500), true},
      {"an ID3v2 tag", two_mpeg25, id3_tag(500), true},
      {"100 zero bytes", two, std::string(100, '\0'), true},
      {"a line end", two, "\r\n", true},
      {"16 stray bytes", two, no_sync(16), true},
      {"zero bytes and an ID3v1 tag", two, std::string(40, '\0') + id3v1_tag(), true},
      {"a line end and an ID3v1 tag", two, "\n" + id3v1_tag(), true},
      {"an APEv2 tag", two, ape_tag(true), true},
      {"an APE tag with its header, a Lyrics3v2 tag and an ID3v1 tag", two_stereo,
       ape_tag(true) + lyrics3v2_tag() + id3v1_tag(), true},
      {"an ID3v1 tag and a line feed", two_stereo, id3v1_and_line_feed, true},
      {"an ID3v1 tag and a zero byte", two_stereo, id3v1_tag() + std::string(1, '\0'), true},
      {"an APE tag and a zero byte", two_stereo, ape_tag(true) + std::string(1, '\0'), true},
      {"a Lyrics3v2 tag, an APE tag and an ID3v1 tag", two_stereo, lyrics3v2_tag() + ape_tag(false) + id3v1_tag(),
       true},
      {"an APE tag and an ID3v2 tag with its footer", two_stereo, ape_tag(true) + id3_tag_with_footer(500), true},
      {"an ID3v2 tag with its footer and an ID3v1 tag", two_stereo, id3_tag_with_footer(500) + id3v1_tag(), true},
      {"a Lyrics3v1 tag, a line end and an ID3v1 tag", two_stereo, lyrics3v1_tag() + "\r\n" + id3v1_tag(), true},
      {"an ID3v2 tag, an APE tag and a line end", two_stereo, id3_tag(200) + ape_tag(false) + "\r\n", true},
      // Up to 8 tags are peeled, more than tag editors stack, however much padding stands between them.
      {"eight ID3v1 tags", two_stereo, times(8, id3v1_tag()), true},
      {"four times an ID3v1 tag and a line feed", two_stereo, times(4, id3v1_and_line_feed), true},
      {"five times an ID3v1 tag and a line feed", two_stereo, times(5, id3v1_and_line_feed), true},
      {"eight times an ID3v1 tag and a line feed", two_stereo, times(8, id3v1_and_line_feed), true},
      // More line feeds before the first tag than the few stray bytes that may stand before the tags, peeled with it.
      {"eight times 20 line feeds and an ID3v1 tag", two_stereo, times(8, std::string(20, '\n') + id3v1_tag()), true},
      {"four times an APE tag, a zero byte, an ID3v1 tag and a line end", two_stereo,
       times(4, ape_tag(true) + std::string(1, '\0') + id3v1_tag() + "\r\n"), true},
      // Lyrics3v1 says no size: its "LYRICSBEGIN" is looked for within the 5,100 bytes of lyrics that it may hold.
      {"a Lyrics3v1 tag of 5,100 bytes of lyrics and an ID3v1 tag", two_stereo,
       lyrics3v1_tag(std::string(5100, 'a')) + id3v1_tag(), true},
      // What follows a header that only happens to be one, where frames are due.
      {"17 stray bytes", two, no_sync(17), false},
      {"17 stray bytes and an ID3v1 tag", two, no_sync(17) + id3v1_tag(), false},
      {"17 stray bytes, an APE tag and an ID3v1 tag", two, no_sync(17) + ape_tag(true) + id3v1_tag(), false},
      {"'TAG' 2,376 bytes before the end", one, "TAG" + no_sync(2373), false},
      {"'APETAGEX' and more", one, "APETAGEX" + no_sync(500), false},
      {"an ID3v2 tag and more", two, id3_tag(500) + no_sync(100), false},
      {"an ID3v2 tag cut short", two, id3_tag(500).substr(0, 300), false},
      {"'TAG' 200 bytes before the end", two_stereo, "TAG" + no_sync(197), false},
      {"an APE tag whose size reaches into the frames", two_stereo, ape_sized_past_the_frames + id3v1_tag(), false},
      {"a Lyrics3v2 tag whose size holds a space", two_stereo, lyrics_sized_with_a_space + id3v1_tag(), false},
      {"300 random bytes and an ID3v1 tag", two_stereo, random + id3v1_tag(), false},
      {"300 random bytes, an APE tag and a line end", two_stereo, random + ape_tag(true) + "\n", false},
      {"nine ID3v1 tags", two_stereo, times(9, id3v1_tag()), false},
      {"nine times an ID3v1 tag and a line feed", two_stereo, times(9, id3v1_and_line_feed), false},
      {"a Lyrics3v1 tag of 5,101 bytes of lyrics and an ID3v1 tag", two_stereo,
       lyrics3v1_tag(std::string(5101, 'a')) + id3v1_tag(), false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.frames.name + ", then " + test.name);
    const auto sound = mpeg_sound(test.frames.bytes + test.after);
    if (!test.taken) {
      EXPECT_EQ(sound ? "taken" : sound.error(), "") << (sound ? sound->frames() : 0) << " frames";
    } else if (!sound) {
      ADD_FAILURE() << "refused: " << sound.error();
    } else {
      EXPECT_EQ(sound->rate, test.frames.rate);
      EXPECT_EQ(sound->channels, test.frames.channels);
      EXPECT_EQ(sound->frames(), test.frames.sound);
      EXPECT_EQ(std::ranges::count(sound->samples, 0), std::ssize(sound->samples)) << "silence";
    }
  }
}

// That `junk` between two copies of the 0.25 s tone at 48 kHz in stereo pauses from `least` to `most` reads, each of
// blocks of `kBlockSamples`, and that the two copies play as they do alone.
void expect_paused_reads_between_tones(std::string_view junk, int least, int most) {
  const std::string part = test_file("tone_48k_stereo.mp3");
  std::string bytes = part;
  bytes += junk;
  bytes += part;
  auto decoder = audio::open_decoder(".mp3", bytes);
  ASSERT_TRUE(decoder) << decoder.error();
  std::vector<std::int16_t> samples;
  std::vector<std::int16_t> block(audio::kBlockSamples);
  int paused = 0;
  for (int read = 0; read < 1000; ++read) {
    const std::size_t frames = (*decoder)->read(block);
    samples.insert(samples.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(2 * frames));
    if ((*decoder)->paused()) {
      ++paused;
    } else if (frames == 0) {
      break;
    }
  }
  EXPECT_GE(paused, least);
  EXPECT_LE(paused, most);
  const auto alone = mpeg_sound(part + part);
  ASSERT_TRUE(alone) << alone.error();
  EXPECT_TRUE(std::ranges::equal(samples, alone->samples)) << "the two parts alone";
}

TEST(SoundFiles, AnMp3ReadChecksNoMoreThan16384HeadersThatChainNowhere) {
  // 1 MiB of `ff fb 90 00` between two copies of the 0.25 s tone: 262,144 headers of MPEG-1 layer III at 44.1 kHz and
  // 128 kbit/s, whose frames would be 417 bytes long; 417 bytes on lies the second byte of a header, so none begins a
  // run. A read checks at most 16,384 of them: 16 reads pause in them at least, and one more may where they begin or
  // end. Nothing of them plays.
  const std::string junk = repeated(std::string_view("\xFF\xFB\x90\x00", 4), std::size_t{1} << 20U);
  expect_paused_reads_between_tones(junk, 16, 17);
}

TEST(SoundFiles, AnMp3ReadCountsTheBytesThatTheLooksForFreeFormatFramesRead) {
  // 4,000 free-format headers 1,800 bytes apart between two copies of the 0.25 s tone, of MPEG-1 layer III at 48 kHz,
  // as the tone is, in turn in stereo and mono, with bytes between that hold no sync. The next of each one's kind, of
  // as many channels, lies 3,600 bytes on, past the 3,460 that its look may read: each reads ahead from the end of its
  // header and side information, 36 bytes in stereo and 21 in mono, 3,425 or 3,440 bytes, and a read that reads 4 MiB
  // ahead passes 1,222 of them (610 * 6,865 + 3,425 < 4,194,304 <= 611 * 6,865), having looked through 2.2 MB.
  // So 3 reads pause in them, and one more may where they begin.
  std::string junk;
  for (int i = 0; i < 4000; ++i) {
    static constexpr std::array<const char*, 2> kKinds{"\xFF\xFB\x04\x00", "\xFF\xFB\x04\xC0"};
    junk += std::string_view(kKinds.at(static_cast<std::size_t>(i) % kKinds.size()), 4);
    junk += no_sync(1800 - 4);
  }
  expect_paused_reads_between_tones(junk, 3, 4);
}

TEST(SoundFiles, AnMp3ReadPassesARunOfOneFreeFormatHeaderAtTheCostOfItsBytes) {
  // 9 MiB of `ff fb 00 64` between two copies of the 0.25 s tone: free-format headers of MPEG-1 layer III at 44.1 kHz
  // in joint stereo, each crowded by the next 4 bytes on, nearer than its 36 bytes of header and side information. Each
  // costs its 4 bytes, so a read that looks through 4 MiB pauses 4 and 8 MiB into them, and one more may where they
  // begin or end. Nothing of them plays.
  expect_paused_reads_between_tones(repeated(std::string_view("\xFF\xFB\x00\x64", 4), std::size_t{9} << 20U), 2, 3);

  // A free-format stream of 12 frames of 192 bytes, its own header and a zero byte over and over for about 64 kB, and
  // the stream again, which begins 2 bytes into a copy, cut there (the bytes between are 2 more than a multiple of 5).
  // The first copy stands where the stream's next frame is due, and is one frame; 192 bytes on, 2 past a copy, lies
  // none. The rest crowd each other, and pass, but for the copy 192 bytes before the stream: where its frame ends, the
  // stream begins, and it begins a run at the stream's length. So the stream, a frame, a frame and the stream, whatever
  // the length of the copies.
  const std::string free_format = test_file("free_format_48k_mono.mp3");
  const std::string copy = free_format.substr(0, 4) + '\0';
  for (std::size_t between = 65537; between < 65537 + 4100; between += 205) {
    SCOPED_TRACE(between);
    std::string bytes = free_format;
    bytes += repeated(copy, between).substr(0, between);
    bytes += free_format;
    const auto sound = mpeg_sound(bytes);
    ASSERT_TRUE(sound) << sound.error();
    EXPECT_EQ(sound->frames(), 2U * 12 * 1152 + 2 * 1152);
  }
}

TEST(SoundFiles, AnMp3ReadPassesNoMoreThan12MibAndDecodesNoMoreThan32Frames) {
  // 25 MiB of zeros between two runs of 20 silent frames, passed where the first run ends: the first read gives the
  // first run and stops 12 MiB into the zeros, the second stops 24 MiB in, and the third gives the second run.
  const std::string zeros_between = silent_frames(20) + std::string(std::size_t{25} << 20U, '\0') + silent_frames(20);
  auto decoder = audio::open_decoder(".mp3", zeros_between);
  ASSERT_TRUE(decoder) << decoder.error();
  std::vector<std::int16_t> block(audio::kBlockSamples);
  std::vector<std::size_t> reads;
  for (std::size_t frames = (*decoder)->read(block); frames > 0 || (*decoder)->paused();
       frames = (*decoder)->read(block)) {
    reads.push_back(frames);
    ASSERT_LT(reads.size(), 10U);
  }
  EXPECT_EQ(reads, (std::vector<std::size_t>{20 * kSilentFrameSound, 0, 20 * kSilentFrameSound}));

  // 100 silent frames of MPEG-1 in stereo, 1,152 frames of sound each, where every read is asked for 65,536: each
  // stops after the 32 frames it may decode, 36,864 frames of sound, and the fourth gives the last 4.
  std::string hundred;
  for (int i = 0; i < 100; ++i) hundred += mp3_silent_frame_44k_stereo();
  decoder = audio::open_decoder(".mp3", hundred);
  ASSERT_TRUE(decoder) << decoder.error();
  std::vector<std::pair<std::size_t, bool>> paused_reads;
  for (int read = 0; read < 5; ++read) {
    const std::size_t frames = (*decoder)->read(block);
    paused_reads.emplace_back(frames, (*decoder)->paused());
  }
  constexpr std::size_t kMost = 32 * 1152;
  EXPECT_EQ(paused_reads, (std::vector<std::pair<std::size_t, bool>>{
                              {kMost, true}, {kMost, true}, {kMost, true}, {4 * 1152, false}, {0, false}}));
}

TEST(SoundFiles, AnMp3GoesOnPastARunOf0xFfBytesWhoseLastTwoBeginAFrame) {
  // Frames of MPEG-1 layer I at 48 kHz in mono and 32 kbit/s, 32 bytes, 384 frames of sound each: without a CRC their
  // header begins `ff ff`, so that after a run of 0xFF bytes, the next frame begins two bytes before the run ends.
  std::string frame("\xFF\xFF\x14\xC0", 4);
  frame.resize(32, '\0');
  std::string frames;
  for (int i = 0; i < 20; ++i) frames += frame;
  const auto sound = mpeg_sound(frames + std::string(1000, '\xFF') + frames);
  ASSERT_TRUE(sound) << sound.error();
  EXPECT_EQ(sound->rate, 48000U);
  EXPECT_EQ(sound->channels, 1U);
  EXPECT_EQ(sound->frames(), 40U * 384);
}

// Samples of `sounds` one after the other.
std::vector<std::int16_t> joined_samples(std::initializer_list<std::string_view> sounds) {
  std::vector<std::int16_t> samples;
  for (const std::string_view bytes : sounds) {
    const auto sound = mpeg_sound(bytes);
    EXPECT_TRUE(sound) << (sound ? "" : sound.error());
    if (sound) samples.insert(samples.end(), sound->samples.begin(), sound->samples.end());
  }
  return samples;
}

TEST(SoundFiles, FreeFormatStreamsJoinedDecodeEachAtTheLengthOfItsOwnFrames) {
  // lame --freeformat -t, of 0.25 s at 48 kHz in mono, each 12 frames of 1,152 frames of sound: 440 Hz at 64 kbit/s,
  // frames of 192 bytes (144 * 64,000 / 48,000), and 660 Hz at 128 kbit/s, frames of 384 bytes.
  const std::string slow = test_file("free_format_48k_mono.mp3");
  const std::string fast = test_file("free_format_128k_48k_mono.mp3");
  ASSERT_EQ(slow.size(), 12U * 192);
  ASSERT_EQ(fast.size(), 12U * 384);
  constexpr std::uint64_t kFile = 12 * 1152;
  // The first two frames of the slow file and 100 bytes of its third, which its stream does not go on from: the fast
  // file begins inside that frame.
  const std::string cut = slow.substr(0, 2 * 192 + 100);
  // Copies of the slow file's own header with bytes between that hold no sync: three 50 bytes apart, as far as a
  // frame of that length, then more at spacings that no third copy repeats.
  std::string chance;
  std::mt19937 generator(62);
  const auto copy_then = [&](std::size_t spacing) {
    chance += slow.substr(0, 4);
    for (std::size_t i = 4; i < spacing; ++i) chance += static_cast<char>(1 + generator() % 254);
  };
  for (const std::size_t spacing : {50, 50, 50, 37, 53, 29, 44, 58, 23, 41}) copy_then(spacing);
  struct Case {
    std::string name;
    std::string bytes;
    std::uint64_t frames;                 // of sound
    std::vector<std::int16_t> ends_with;  // the samples that end the sound
  };
  const std::vector<Case> cases{
      {"the slow file, then the fast one", slow + fast, 2 * kFile, joined_samples({slow, fast})},
      {"the fast file, then the slow one", fast + slow, 2 * kFile, joined_samples({fast, slow})},
      {"slow, fast and slow again", slow + fast + slow, 3 * kFile, joined_samples({slow, fast, slow})},
      // The third frame is cut short where the fast file begins, and is not decoded.
      {"the slow file cut inside its third frame, then the fast one", cut + fast, 2 * 1152 + kFile,
       joined_samples({slow.substr(0, 2 * 192), fast})},
      // The run of the three copies, which ends in the bytes it was found in, decides nothing and is not heard: the
      // file after it is, whole.
      {"the slow file behind copies of its header, three of them a frame apart", chance + slow, kFile,
       joined_samples({slow})},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const auto sound = mpeg_sound(test.bytes);
    if (!sound) {
      ADD_FAILURE() << "refused: " << sound.error();
      continue;
    }
    EXPECT_EQ(sound->rate, 48000U);
    EXPECT_EQ(sound->channels, 1U);
    EXPECT_EQ(sound->frames(), test.frames);
    if (sound->samples.size() < test.ends_with.size()) {
      ADD_FAILURE() << "fewer samples than the files end with";
      continue;
    }
    EXPECT_TRUE(std::equal(test.ends_with.begin(), test.ends_with.end(),
                           sound->samples.end() - static_cast<std::ptrdiff_t>(test.ends_with.size())))
        << "each file's own samples";
  }
}

// `count` free-format headers of MPEG-1 layer III at 48 kHz, as the 0.25 s tone is, 4 bytes each, whose padding,
// private bit and last byte are random: each agrees with the next in its channel mode by chance, 1 in 4.
std::string random_free_headers(std::size_t count, std::uint32_t seed) {
  std::mt19937 generator(seed);
  std::string headers;
  for (std::size_t i = 0; i < count; ++i) {
    headers += std::string("\xFF\xFB", 2);
    headers += static_cast<char>(0x04U | (generator() & 3U));
    headers += static_cast<char>(generator());
  }
  return headers;
}

TEST(SoundFiles, AnMp3PlaysNothingOfTheJunkAfterOrBetweenItsStreams) {
  // The 0.25 s at 48 kHz in stereo, 12,000 frames, with junk after it or between two copies: of the junk, only a run
  // of the tone's own kind that chains 3 frames plays, a free-format one of another length that chains 8, or one of
  // another layer that says its bit rate and chains 16.
  const std::string tone = test_file("tone_48k_stereo.mp3");
  const auto alone = mpeg_sound(tone);
  const auto twice = mpeg_sound(tone + tone);
  ASSERT_TRUE(alone && twice);
  // Free-format frames of the tone's kind in stereo, silent, 40 bytes each, where its side information takes 36.
  const std::string stereo_48k("\xFF\xFB\x04\x00", 4);
  // Silent frames of layer II at 48 kHz in stereo and 192 kbit/s, 576 bytes each (144 * 192,000 / 48,000), which
  // another layer than the tone's must chain 16 of; and of free format, which no run of another kind is taken in.
  std::string layer2_48k("\xFF\xFD\xA4\x00", 4);
  layer2_48k.resize(576, '\0');
  const std::string layer2_free_48k("\xFF\xFD\x04\x00", 4);
  // Free-format layer I frames at 44.1 kHz, 24 bytes apart, as a font's tables read.
  const std::string layer1_44k("\xFF\xFF\x00\xC0", 4);
  struct Case {
    std::string name;
    std::string junk;
    std::uint64_t junk_frames;  // of sound, of the junk
  };
  const std::vector<Case> cases{
      {"16 kB of free-format headers of its kind", random_free_headers(4096, 1), 0},
      {"64 kB of free-format headers of its kind", random_free_headers(16384, 2), 0},
      {"256 kB of free-format headers of its kind", random_free_headers(65536, 3), 0},
      {"a program's table of jumps, layer I frames", no_sync(64) + jump_table(100), 0},
      {"free-format layer I frames of 24 bytes", no_sync(64) + free_format_frames(layer1_44k, 24, 70), 0},
      {"7 free-format frames of its kind", no_sync(64) + free_format_frames(stereo_48k, 40, 7) + no_sync(64), 0},
      {"8 free-format frames of its kind", no_sync(64) + free_format_frames(stereo_48k, 40, 8) + no_sync(64), 8 * 1152},
      {"15 layer II frames", no_sync(64) + repeated(layer2_48k, 15 * 576), 0},
      {"16 layer II frames", no_sync(64) + repeated(layer2_48k, 16 * 576), 16 * 1152},
      // Zero bytes where a run ends pad what follows, which is taken there whatever its kind.
      {"100 zero bytes and 10 layer II frames", std::string(100, '\0') + repeated(layer2_48k, 10 * 576), 10 * 1152},
      {"100 free-format layer II frames", no_sync(64) + free_format_frames(layer2_free_48k, 100, 100), 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    std::string bytes = tone + test.junk;
    const auto after = mpeg_sound(bytes);
    bytes += tone;
    const auto between = mpeg_sound(bytes);
    ASSERT_TRUE(after && between);
    EXPECT_EQ(after->frames(), alone->frames() + test.junk_frames);
    // A run that plays is decoded on from the tone's frames, and how the tone after it begins is libmpg123's own.
    if (test.junk_frames == 0) {
      EXPECT_EQ(after->samples, alone->samples);
      EXPECT_EQ(between->samples, twice->samples);
    } else {
      EXPECT_GE(between->frames(), twice->frames() + test.junk_frames);
    }
  }
}

TEST(SoundFiles, AStreamsLastFreeFormatFrameIsHeardWhateverFollowsIt) {
  // lame --freeformat -t, of 0.25 s at 44.1 kHz in stereo, each 11 frames of 1,152 frames of sound: 440 Hz at 128
  // kbit/s, frames of 417 bytes (144 * 128,000 / 44,100) and a padding byte in some, whose last frame's main data
  // begin in the frame before; and 660 Hz at 160 kbit/s, frames of 522 bytes. Then lame's 660 Hz at 128 kbit/s.
  const std::string slow = test_file("free_format_128k_44k_stereo.mp3");
  const std::string fast = test_file("free_format_160k_44k_stereo.mp3");
  const std::string bit_rate = test_file("tone_128k_44k_stereo.mp3");
  // The same as lame makes them without -t: a first frame that says how much of the rest is its delay and padding.
  const std::string info_bit_rate = test_file("info_tone_128k_44k_stereo.mp3");
  const std::string info_slow = test_file("info_free_format_128k_44k_stereo.mp3");
  const std::string info_fast = test_file("info_free_format_160k_44k_stereo.mp3");
  ASSERT_EQ(mpeg_sound(info_bit_rate)->frames(), 11025U);
  ASSERT_EQ(mpeg_sound(info_fast)->frames(), 11025U);

  ASSERT_EQ(static_cast<unsigned char>(bit_rate[2]) >> 4U, 9U) << "128 kbit/s";
  // 105 bytes between the two files, as many as a frame of the fast one is longer: 417 + 105 = 522. An ID3v2 tag of
  // that size: its 10-byte header and 95 bytes.
  const std::string tag = std::string("ID3\x03\x00\x00\x00\x00\x00\x5F", 10) + std::string(95, '\0');
  // The fifth frame of the slow file begins at byte 1,671, after four of 417 bytes and three padding bytes.
  const std::string cut = slow.substr(0, 1671 + 100);
  struct Case {
    std::string name;
    std::string bytes;
    std::vector<std::int16_t> samples;
  };
  const std::vector<Case> cases{
      {"3 stray bytes and 1,000 copies of a header of its kind",
       slow + no_sync(3) + repeated(std::string_view("\xFF\xFB\x00\x44", 4), 4000), joined_samples({slow})},
      {"105 zero bytes and the fast file", slow + std::string(105, '\0') + fast, joined_samples({slow, fast})},
      {"an ID3v2 tag of 105 bytes and the fast file", slow + tag + fast, joined_samples({slow, fast})},
      // A free-format stream after frames of a bit rate is decoded from a decoder opened anew, which reads the delay
      // and padding that its first frame declares, as a file alone does: 0.25 s each, 11,025 frames.
      {"lame's file of a bit rate, then its free-format one", info_bit_rate + info_fast,
       joined_samples({info_bit_rate, info_fast})},

      // A run that begins inside a frame that it cuts short begins a stream of its own, whatever its kind, and the
      // free-format file after it one of its own too, though its frames are as long as those before the cut.
      {"the slow file cut 100 bytes into its fifth frame, a file of a bit rate, then the slow file",
       cut + bit_rate + slow, joined_samples({slow.substr(0, 1671), bit_rate, slow})},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const auto sound = mpeg_sound(test.bytes);
    ASSERT_TRUE(sound) << sound.error();
    EXPECT_EQ(sound->rate, 44100U);
    EXPECT_EQ(sound->channels, 2U);
    EXPECT_EQ(sound->samples, test.samples) << "each file's own samples";
  }
  EXPECT_EQ(mpeg_sound(slow)->frames(), 11U * 1152);
  // So is a free-format stream after frames of a bit rate that free-format frames of its length come before. The file
  // of a bit rate between them, 12 frames of 417 or 418 bytes, plays all of them, its first, delay and padding too, as
  // files of a bit rate joined do.
  ASSERT_EQ(info_bit_rate.size(), 5014U);
  const auto three = mpeg_sound(info_slow + info_bit_rate + info_slow);
  ASSERT_TRUE(three) << three.error();
  EXPECT_EQ(three->frames(), 11025U + 12 * 1152 + 11025);
}

TEST(SoundFiles, AnMp3StepsOverAnId3v1TagWhereARunEnds) {
  // 40 frames of MPEG-1 layer I at 48 kHz in mono and 32 kbit/s, 32 bytes, 384 frames of sound each; an ID3v1 tag whose
  // fields hold three such frames, which agree with the stream; 40 frames again: 80 frames, 30,720 frames of sound.
  std::string frame("\xFF\xFF\x14\xC0", 4);
  frame.resize(32, '\0');
  const std::string forty = repeated(frame, 40 * 32);
  std::string tag = "TAG" + repeated(frame, 3 * 32);
  tag.resize(128, '\0');
  expect_mono_sound(forty + tag + forty, 80 * 384, 48000);
}

TEST(SoundFiles, AnMp3ReadCountsTheHeadersThatAFreeFormatRunChainsPastItsThird) {
  // 4,000 groups of 45 stray bytes and 7 free-format frames of the 0.25 s tone's kind in stereo, 40 bytes each,
  // between two copies of the tone: each group chains 7 headers from its first, short of the 8 that a run of another
  // length than the stream's needs there, 6 from its second and so on. Its headers cost 17 checks: one for each, and
  // one for each header past the third that a run from it chains, 4 + 3 + 2 + 1. A read checks 16,384 at most, 963
  // groups: 4 reads pause in them, and one more may where they begin.
  const std::string group = no_sync(45) + free_format_frames(std::string_view("\xFF\xFB\x04\x00", 4), 40, 7);
  expect_paused_reads_between_tones(repeated(group, 4000 * group.size()), 4, 5);
}

TEST(SoundFiles, AnMp3ReadCountsTheHeadersThatTheLookForAFreeFormatFramesEndPasses) {
  // 400 groups between two copies of the 0.25 s tone, each a free-format header of the tone's kind, 48 kHz in stereo,
  // 200 free-format headers of another, 44.1 kHz in mono, 4 bytes each, and 2,700 bytes that hold no sync: the next
  // header of the first one's kind lies 3,504 bytes on, past the 3,460 that its look reads, and the look passes the 200
  // others, a check each. They crowd each other and are passed at the cost of their bytes but for the last, which is
  // checked once more. So a group costs 202 checks and about 7 kB, and a read checks 16,384 at most, 81 groups: 4 reads
  // pause in them, and one more may where they begin.
  const std::string group =
      std::string("\xFF\xFB\x04\x00", 4) + repeated(std::string_view("\xFF\xFB\x00\xC0", 4), 800) + no_sync(2700);
  expect_paused_reads_between_tones(repeated(group, 400 * group.size()), 4, 5);
}

TEST(SoundFiles, AnMp3CutInsideAFrameOfABitRateGoesOnIntoTheFileJoinedThere) {
  // lame's 0.25 s at 44.1 kHz in stereo and 128 kbit/s, 11 frames of 417 or 418 bytes, cut 50 bytes into its sixth,
  // then lame's 0.25 s at 48 kHz in stereo. The cut frame, whose last bytes are the joined file's, is not given: 5
  // frames of 1,152 frames of sound. The joined file is heard whole from its first frame, a stream of its own, which
  // says its delay and padding: 12,000 frames at 48 kHz, 11,025 at 44.1 kHz.
  const std::string bit_rate = test_file("tone_128k_44k_stereo.mp3");
  const std::string tone = test_file("tone_48k_stereo.mp3");
  std::size_t sixth = 0;
  for (int frame = 0; frame < 5; ++frame)
    sixth += (static_cast<unsigned char>(bit_rate[sixth + 2]) & 2U) != 0 ? 418 : 417;
  const auto sound = mpeg_sound(bit_rate.substr(0, sixth + 50) + tone);
  ASSERT_TRUE(sound) << sound.error();
  EXPECT_EQ(sound->rate, 44100U);
  EXPECT_NEAR(static_cast<double>(sound->frames()), 5 * 1152 + 11025, 1);

  // A chance header of 8 kHz in mono before four silent frames of 24 kHz: its frame of 72 bytes is due, as only a
  // header and padding follow it, but the 24 kHz run begins 4 bytes into it, and cuts it short. The file's first frame
  // is that run's, and sets its format: 4 frames of 576 frames of sound at 24 kHz.
  const auto chance = mpeg_sound(std::string("\xFF\xE3\x18\xC0", 4) + silent_frames(4));
  ASSERT_TRUE(chance) << chance.error();
  EXPECT_EQ(chance->rate, 24000U);
  EXPECT_EQ(chance->frames(), 4U * 576);
}

// Where each frame of a free-format file of 417-byte frames begins, 418 bytes where one is padded.
std::vector<std::size_t> frames_of_417(std::string_view file) {
  std::vector<std::size_t> frames;
  for (std::size_t at = 0; at + 4 <= file.size();
       at += (static_cast<unsigned char>(file[at + 2]) & 2U) != 0 ? 418 : 417)
    frames.push_back(at);
  return frames;
}

TEST(SoundFiles, AFreeFormatStreamsFramesMayChangeTheirStereoCodingFromOneToTheNext) {
  // lame --freeformat -b 128 -m s -t, of 0.25 s of 440 Hz at 44.1 kHz in stereo: 11 frames of 417 bytes, or 418 where
  // padded. In layer III, joint stereo with neither of its codings (mode extension 0) and dual channel decode as
  // stereo does, so frames set to either, however often, the second among them, give lame's own sound; so they do
  // behind lame --freeformat -b 160 of the same tone, a free-format stream of another length, which begins a stream of
  // its own.
  const std::string lame = test_file("free_format_true_stereo_128k_44k.mp3");
  const auto alone = mpeg_sound(lame);
  ASSERT_TRUE(alone) << alone.error();
  ASSERT_EQ(alone->frames(), 11U * 1152);
  const std::vector<std::size_t> frames = frames_of_417(lame);
  ASSERT_EQ(frames.size(), 11U);
  const std::string before = test_file("free_format_160k_44k_stereo.mp3");
  const auto first = mpeg_sound(before);
  const auto behind = mpeg_sound(before + lame);
  ASSERT_TRUE(first && behind);
  ASSERT_EQ(behind->frames(), first->frames() + alone->frames());
  constexpr char kJointStereo = 0x40;
  constexpr char kDualChannel = static_cast<char>(0x80);
  struct Case {
    std::string name;
    char mode;
    std::size_t first;  // the first frame set to the mode, and every `every`th after it
    std::size_t every;
  };
  const std::vector<Case> cases{
      {"every fifth frame in joint stereo", kJointStereo, 4, 5},
      {"every third frame in joint stereo", kJointStereo, 2, 3},
      {"every other frame from the third in joint stereo", kJointStereo, 2, 2},
      {"the last frame in joint stereo", kJointStereo, 10, 11},
      {"every other frame from the third in dual channel", kDualChannel, 2, 2},
      {"the second frame in joint stereo", kJointStereo, 1, 11},
      {"every other frame from the second in joint stereo", kJointStereo, 1, 2},
      {"every other frame from the second in dual channel", kDualChannel, 1, 2},
      {"the first frame in joint stereo", kJointStereo, 0, 11},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    std::string bytes = lame;
    for (std::size_t i = test.first; i < frames.size(); i += test.every)
      bytes[frames[i] + 3] = static_cast<char>((bytes[frames[i] + 3] & 0x0F) | test.mode);
    const auto sound = mpeg_sound(bytes);
    ASSERT_TRUE(sound) << sound.error();
    EXPECT_EQ(sound->channels, 2U);
    EXPECT_EQ(sound->samples, alone->samples);
    const auto joined = mpeg_sound(before + bytes);
    ASSERT_TRUE(joined) << joined.error();
    EXPECT_EQ(joined->samples, behind->samples);
  }
}

TEST(SoundFiles, AnMp3PassesEveryTagThatStandsWhereFilesAreJoined) {
  // lame -t, 0.25 s at 24 kHz in mono, 13 frames, 7,488 frames of sound; then, past tags, lame --freeformat -t of
  // 0.25 s at 48 kHz in mono, 12 frames of 1,152 frames of sound, which junk would hide, as a free-format stream of
  // another rate: heard at 24 kHz, 6,912 frames.
  const std::string first = test_file("tone_24k_mono.mp3");
  const std::string second = test_file("free_format_48k_mono.mp3");
  constexpr double kJoined = 7488 + 12 * 1152 / 2.0;
  const std::vector<std::pair<std::string, std::string>> stacks{
      {"an APE tag with its header", ape_tag(true)},
      {"an APE tag of a footer alone", ape_tag(false)},
      {"a Lyrics3v2 tag and an ID3v1 tag", lyrics3v2_tag() + id3v1_tag()},
      {"an APE tag and an ID3v1 tag", ape_tag(true) + id3v1_tag()},
      {"a Lyrics3v1 tag, a line end, and an ID3v1 tag", lyrics3v1_tag() + id3v1_tag()},
      {"an ID3v1 tag, zero bytes, an APE tag and an ID3v2 tag with its footer",
       id3v1_tag() + std::string(5, '\0') + ape_tag(false) + id3_tag_with_footer(100)},
      {"an ID3v2 tag, an APE tag and a Lyrics3v2 tag", id3_tag(50) + ape_tag(true) + lyrics3v2_tag()},
  };
  for (const auto& [name, stack] : stacks) {
    SCOPED_TRACE(name);
    std::string bytes = first;
    bytes += stack;
    bytes += second;
    const auto sound = mpeg_sound(bytes);
    ASSERT_TRUE(sound) << sound.error();
    EXPECT_EQ(sound->rate, 24000U);
    EXPECT_NEAR(static_cast<double>(sound->frames()), kJoined, 1);
  }

  // lame -t, 0.25 s at 44.1 kHz in stereo and 128 kbit/s, 11 frames of 417 or 418 bytes, cut 50 bytes into its sixth,
  // or 2 bytes into its header, where the second file begins, or its ID3v2 tag of 1,000 bytes, reaching past the cut
  // frame's end: the cut frame is not given, 5 frames of 1,152 frames of sound, and the second file plays past the tag
  // as it does with none, 12,700.8 frames at 44.1 kHz.
  const std::string bit_rate = test_file("tone_128k_44k_stereo.mp3");
  const std::size_t sixth = frames_of_417(bit_rate).at(5);
  for (const std::size_t cut : {50, 2}) {
    for (const std::string& tag : {std::string(), id3_tag(1000)}) {
      SCOPED_TRACE(fmt::format("cut {} bytes in, {}", cut, tag.empty() ? "no tag" : "a tag"));
      std::string bytes = bit_rate.substr(0, sixth + cut);
      bytes += tag;
      bytes += second;
      const auto sound = mpeg_sound(bytes);
      ASSERT_TRUE(sound) << sound.error();
      EXPECT_EQ(sound->rate, 44100U);
      EXPECT_NEAR(static_cast<double>(sound->frames()), 5 * 1152 + 12 * 1152 * 44100 / 48000.0, 1);
    }
  }
}

TEST(SoundFiles, AChanceRunBeforeTheFirstFrameDecidesNothing) {
  // Bytes that read as frames of the kinds that chance makes, layer I and free format, before lame's 0.25 s at 48 kHz
  // in stereo, or its free-format 0.25 s at 48 kHz in mono: each file plays as it does alone.
  const std::string tone = test_file("tone_48k_stereo.mp3");
  const std::string free_format = test_file("free_format_48k_mono.mp3");
  // Three layer I frames at 48 kHz in mono, their header `ff ff 87 ff` and 256 bytes 0xFF, as padding reads.
  const std::string layer1 = repeated(std::string("\xFF\xFF\x87\xFF", 4) + std::string(256, '\xFF'), 3 * 260);
  // 8,000 bytes of which four in five are 0xFF and the fifth random, as erased memory with bits flipped.
  const auto mostly_ones = [](std::uint32_t seed) {
    std::mt19937 generator(seed);
    std::string bytes(8000, '\xFF');
    for (std::size_t i = 4; i < bytes.size(); i += 5) bytes[i] = static_cast<char>(generator() % 256);
    return bytes;
  };
  struct Case {
    std::string name;
    std::string before;
    const std::string& file;
  };
  const std::vector<Case> cases{
      {"three layer I frames of 0xFF bytes before the tone", layer1, tone},
      {"three layer I frames of 0xFF bytes before the free-format file", layer1, free_format},
      {"8,000 bytes mostly 0xFF before the tone", mostly_ones(6), tone},
      {"8,000 other bytes mostly 0xFF before the tone", mostly_ones(8), tone},
      {"8,000 bytes mostly 0xFF before the free-format file", mostly_ones(13), free_format},
      // Within a program, whose bytes go on past its table of jumps. The chains from each of 700 jumps, 175 frames from
      // the first four and fewer on, would cost 61,000 checks in all, more than the 16,384 of the read that opens the
      // file: those that a chain turned down passes are passed with it.
      {"the table of jumps of a program before the tone", no_sync(100) + jump_table(40) + no_sync(100), tone},
      {"a table of 700 jumps before the tone", no_sync(100) + jump_table(175) + no_sync(100), tone},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const auto alone = mpeg_sound(test.file);
    const auto sound = mpeg_sound(test.before + test.file);
    ASSERT_TRUE(sound) << sound.error();
    EXPECT_EQ(sound->rate, alone->rate);
    EXPECT_EQ(sound->channels, alone->channels);
    EXPECT_EQ(sound->samples, alone->samples);
  }
}

TEST(SoundFiles, AnMp3OfAKindThatChanceMakesPlaysBehindJunk) {
  // 1 kB of random bytes before files of the kinds that chance makes: lame's free-format 0.25 s at 48 kHz in mono, 12
  // frames of 1,152 frames of sound, alone, joined to its 128 kbit/s one of 12 frames of 384 bytes, or to lame's 0.25 s
  // at 24 kHz, 7,488 frames of sound there, 14,976 at 48 kHz; and 40 silent layer I frames at 48 kHz in mono, 32 bytes
  // of 384 frames of sound each. Each plays whole: the stream ends as a file ends, or where another file is joined.
  const std::string slow = test_file("free_format_48k_mono.mp3");
  const std::string fast = test_file("free_format_128k_48k_mono.mp3");
  std::string layer1("\xFF\xFF\x14\xC0", 4);
  layer1.resize(32, '\0');
  std::mt19937 generator(68);
  std::string junk(1000, '\0');
  for (char& byte : junk) byte = static_cast<char>(generator() % 256);
  expect_mono_sound(junk + slow, 12 * 1152, 48000);
  expect_mono_sound(junk + slow + fast, 24 * 1152, 48000);
  expect_mono_sound(junk + repeated(layer1, 40 * 32), 40 * 384, 48000);
  const auto joined = mpeg_sound(junk + slow + test_file("tone_24k_mono.mp3"));
  ASSERT_TRUE(joined) << joined.error();
  EXPECT_NEAR(static_cast<double>(joined->frames()), 12 * 1152 + 7488 * 2, 1);

  // Where frames are due, three frames end as a file does before tags of every kind, or where the end of the data cuts
  // a fourth short, which is not decoded.
  expect_mono_sound(slow.substr(0, 3 * 192) + ape_tag(true) + id3_text_tag(50), 3 * 1152, 48000);
  expect_mono_sound(slow.substr(0, 3 * 192 + 100), 3 * 1152, 48000);
}

TEST(SoundFiles, AnMp3ReadPassesTagsWhereARunEndsAtTheCostOfTheirBytes) {
  // 13 MiB of tags between two copies of the 0.25 s tone, each charged as the bytes it spans: a read that passes 12 MiB
  // pauses 12 MiB into them, and one more may where they begin or end, as over as many zero bytes. Nothing of them
  // plays.
  constexpr std::size_t kTags = std::size_t{13} << 20U;
  const std::string empty_id3v2("ID3\x03\0\0\0\0\0\0", 10);
  expect_paused_reads_between_tones(repeated(empty_id3v2, kTags), 1, 2);
  expect_paused_reads_between_tones(repeated(id3v1_tag(), kTags), 1, 2);
  const std::string stack = empty_id3v2 + std::string(7, '\0') + id3v1_tag() + ape_tag(true) + lyrics3v2_tag() +
                            std::string(3, '\0') + id3_tag(20) + ape_tag(false);
  expect_paused_reads_between_tones(repeated(stack, kTags), 1, 2);

  // 20,000 empty ID3v2 tags whose flags are drawn at random, none of them with a footer: no copies of each other, each
  // passed alone at the cost of a check, and a read checks 16,384 at most: 1 read pauses in them, and one more may
  // where they begin or end.
  std::mt19937 generator(5);
  std::string drawn;
  for (int i = 0; i < 20000; ++i) {
    std::string tag = empty_id3v2;
    tag[5] = static_cast<char>(generator() % 4 * 0x40);
    drawn += tag;
  }
  expect_paused_reads_between_tones(drawn, 1, 2);
}

TEST(SoundFiles, AnMp3ReadChargesTheBytesThatTheReadersOfTagsRead) {
  // 20 APE tags without a header between two copies of the 0.25 s tone, each of 1,024 items, the most that is read, of
  // an empty value and a key of 255 bytes, the last key ending in the tag's number, so that no tag is a copy of
  // another. Each tag is read item by item: 32 bytes tried as a header, 1,024 items of 8 + 255 + 1 bytes up to their
  // values, and its footer, 270,400 bytes. A read reads 1 MiB of tags at most, 4 of them (3 * 270,400 < 1,048,576 <= 4
  // * 270,400): 5 reads pause in them, and one more may where they begin. Nothing of them plays.
  std::string tags;
  for (int tag = 0; tag < 20; ++tag) {
    std::string items;
    for (int item = 0; item < 1024; ++item) {
      const std::string key = std::string(251, 'K') + fmt::format("{:04}", item == 1023 ? tag : item);
      items += little_endian(0, 4) + little_endian(0, 4) + key + '\0';
    }
    tags += items + "APETAGEX" + little_endian(2000, 4) + little_endian(items.size() + 32, 4) + little_endian(1024, 4) +
            little_endian(0, 4) + std::string(8, '\0');
  }
  expect_paused_reads_between_tones(tags, 5, 6);

  // 20 silent frames of MPEG-1 layer III at 32 kHz in mono and 320 kbit/s, 1,440 bytes and 1,152 frames of sound each,
  // the last of which holds, after its header and 17 bytes of side information, APE items that each begin with 'L', as
  // the byte where the look for a tag inside the run's last frame tries Lyrics3: 'L' and three zero bytes, the size of
  // a value of 76 bytes, 4 bytes of flags and a key of 67 bytes, 76 bytes up to the value, the next item 152 bytes on.
  // Two such chains are interleaved, an item every 76 bytes, and go on past the frame, then 20 more silent frames: 19
  // items begin inside the frame's 1,419 bytes, and each is read with the 1,024 after it, 1,025 * 76 bytes and the 32
  // tried as a header, 77,932. So the look reads 1,480,708 bytes and the 1,435 it looks at, and one read pauses in it:
  // 1 MiB is 14 of the items' reads and the bytes up to them, and the look goes on in the next read from the 15th. All
  // 40 frames are given.
  std::string frame("\xFF\xFB\xE8\xC0", 4);
  frame.resize(1440, '\0');
  const std::string item = std::string("L\0\0\0\0\0\0\0", 8) + std::string(67, 'K') + '\0';
  const std::string chains = repeated(item, 1040 * 2 * item.size());
  std::string bytes = repeated(frame, 19 * frame.size());
  bytes += frame.substr(0, 4 + 17) + chains;
  bytes += repeated(frame, 20 * frame.size());
  auto decoder = audio::open_decoder(".mp3", bytes);
  ASSERT_TRUE(decoder) << decoder.error();
  std::vector<std::int16_t> block(audio::kBlockSamples);
  std::vector<std::pair<std::size_t, bool>> reads;
  for (std::size_t frames = (*decoder)->read(block); frames > 0 || (*decoder)->paused();
       frames = (*decoder)->read(block)) {
    reads.emplace_back(frames, (*decoder)->paused());
    ASSERT_LT(reads.size(), 10U);
  }
  EXPECT_EQ(reads, (std::vector<std::pair<std::size_t, bool>>{{19 * 1152, true}, {21 * 1152, false}}));

  // Between the two copies of the 0.25 s tone, 1,000 bytes of junk, 12 frames of MPEG-1 layer II at 48 kHz in stereo
  // and 192 kbit/s, 576 bytes, of another kind than the tone's, fewer than the 16 that junk needs, the last of which
  // ends in three layer I frames at 48 kHz and 64 kbit/s, 64 bytes, a kind that chance makes, as a file cut inside the
  // frame and joined there; then 20,000 empty ID3v2 tags whose flags are drawn at random. Whether what follows the
  // third layer I frame ends a file is looked for first as zero bytes and ID3v2 tags before the tags at the end, then
  // as tags of every kind, each tag a check, 40,000 in all: a read checks 16,384 at most, so 2 reads pause in the look,
  // and one more may where it ends. Nothing of them plays.
  std::string layer2("\xFF\xFD\xA4\x00", 4);
  layer2.resize(576, '\0');
  std::string layer1("\xFF\xFF\x24\x00", 4);
  layer1.resize(64, '\0');
  std::string junk = no_sync(1000) + repeated(layer2, 11 * layer2.size()) + layer2.substr(0, 576 - 3 * 64);
  junk += repeated(layer1, 3 * layer1.size());
  std::mt19937 generator(5);
  for (int i = 0; i < 20'000; ++i) {
    std::string tag("ID3\x03\0\0\0\0\0\0", 10);
    tag[5] = static_cast<char>(generator() % 4 * 0x40);
    junk += tag;
  }
  expect_paused_reads_between_tones(junk, 2, 3);
}

TEST(SoundFiles, AnMp3ChecksTheRulesOfWhereStreamsBegin) {
  // lame --freeformat -t, of 0.25 s at 48 kHz in mono, 12 frames of 192 bytes, cut 100 bytes into its fifth frame,
  // then lame -t of 0.25 s at 24 kHz in mono, 13 frames, fewer than junk takes of another kind: the look inside the cut
  // frame takes them as a cut file's, 4 frames of 1,152 frames of sound and 7,488 frames at 24 kHz, 14,976 at 48 kHz.
  const std::string slow = test_file("free_format_48k_mono.mp3");
  const auto cut = mpeg_sound(slow.substr(0, 4 * 192 + 100) + test_file("tone_24k_mono.mp3"));
  ASSERT_TRUE(cut) << cut.error();
  EXPECT_NEAR(static_cast<double>(cut->frames()), 4 * 1152 + 7488 * 2, 1);

  // Where frames are due, one free-format frame, which a header of its kind follows, does not show that it is one:
  // four bytes after it are no more than the stray bytes before the end of a file.
  const std::string mono_44k("\xFF\xFB\x00\xC0", 4);
  EXPECT_EQ(unexpected_or_empty(free_format_frames(mono_44k, 400, 1) + mono_44k), "");

  // The slow file, then lame's free-format 0.25 s at 48 kHz in mono and 128 kbit/s, 12 frames of 384 bytes, whose first
  // frame's main data begin a byte back, as its side information's first 9 bits say: no stream begins with it. Its
  // first 192 bytes are taken as the slow stream's last frame, and the fast file is heard from its second frame, a
  // stream of its own.
  std::string fast = test_file("free_format_128k_48k_mono.mp3");
  ASSERT_EQ(fast.substr(4, 2), std::string(2, '\0')) << "main data from the first frame on";
  fast[5] = '\x80';
  const auto joined = mpeg_sound(slow + fast);
  ASSERT_TRUE(joined) << joined.error();
  EXPECT_EQ(joined->samples, joined_samples({slow + fast.substr(0, 192), fast.substr(384)}));
}

}  // namespace
}  // namespace client::test
