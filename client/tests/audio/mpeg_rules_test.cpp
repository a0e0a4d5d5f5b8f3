// Rules of the MPEG frame walk and of the end tags that each change what some file gives, one row each: where a tag
// begins inside a cut frame, what a run before the first frame must chain, which tags say what they are at their
// start, and the bounds of the tags read from either end.
#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

// The tag readers, from their end and from their start.
#include "client/src/audio/sound_file.hpp"
#include "client/src/audio/tags.hpp"
#include "client/tests/audio/sound_fixtures.hpp"
#include "client/tests/audio/wav_header.hpp"

namespace client::test {
// Named, as the audio tests are built in one unit.
namespace mpeg_rules {
namespace {

std::expected<audio::DecodedSound, std::string> decoded(std::string_view bytes) {
  auto decoder = audio::open_decoder(".mp3", bytes);
  if (!decoder) return std::unexpected(decoder.error());
  return audio::decode_sound(**decoder, 48000, audio::kMostSoundsBytes);
}

// Bytes that hold no frame sync and no zero, which would be read as padding: 'U's.
std::string stray(std::size_t size) { return std::string(size, 'U'); }

std::string times(std::string_view what, int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += what;
  return bytes;
}

// Silent frames, zero after their header: MPEG-1 layer I in mono at 48 kHz and 32 kbit/s, 32 bytes, and at 32 kHz,
// 48 bytes, each 384 frames of sound; MPEG-1 layer III in mono at 32 kHz and 32 kbit/s, 144 bytes, 1,152 frames.
std::string silent(std::string_view header, std::size_t length) {
  std::string frame(header);
  frame.resize(length, '\0');
  return frame;
}
const std::string kLayer1At48k = silent(std::string_view("\xFF\xFF\x14\xC0", 4), 32);
const std::string kLayer1At32k = silent(std::string_view("\xFF\xFF\x18\xC0", 4), 48);
const std::string kLayer3At32k = silent(std::string_view("\xFF\xFB\x18\xC0", 4), 144);

// An APE tag of version 2 of `items` items, each an empty value under a key of 3 letters, with its header or not; its
// footer's size counts its items and footer, and `size_off` more.
std::string ape_items(int items, bool with_header, std::int64_t size_off = 0) {
  const std::string item = little_endian(0, 4) + little_endian(0, 4) + std::string("Key\0", 4);
  const std::string body = times(item, items);
  const auto size = static_cast<std::uint32_t>(static_cast<std::int64_t>(body.size() + 32) + size_off);
  const auto part = [&](std::uint32_t flags) {
    return "APETAGEX" + little_endian(2000, 4) + little_endian(size, 4) + little_endian(items, 4) +
           little_endian(flags, 4) + std::string(8, '\0');
  };
  return (with_header ? part(0xA000'0000U) : "") + body + part(with_header ? 0x8000'0000U : 0);
}

// An APE tag with its header, of one item whose value is `value` bytes of 'v'.
std::string big_ape_tag(std::size_t value) {
  const std::string item =
      little_endian(value, 4) + little_endian(0, 4) + std::string("Comment\0", 8) + std::string(value, 'v');
  const auto part = [&](std::uint32_t flags) {
    return "APETAGEX" + little_endian(2000, 4) + little_endian(item.size() + 32, 4) + little_endian(1, 4) +
           little_endian(flags, 4) + std::string(8, '\0');
  };
  return part(0xA000'0000U) + item + part(0x8000'0000U);
}

// A Lyrics3 tag of version 2 of an IND field and a LYR field of `lyrics` bytes of 'a', its size in 6 digits as
// `size` says, or as it is.
std::string lyrics3v2_of(std::size_t lyrics, std::string size = "") {
  const std::string fields = "LYRICSBEGININD0000210LYR" + fmt::format("{:05}", lyrics) + std::string(lyrics, 'a');
  if (size.empty()) size = fmt::format("{:06}", fields.size());
  return fields + size + "LYRICS200";
}

// A Lyrics3 tag of version 1 of `lyrics` bytes of 'a'.
std::string lyrics3v1_of(std::size_t lyrics) { return "LYRICSBEGIN" + std::string(lyrics, 'a') + "LYRICSEND"; }

TEST(SoundFiles, EndTagsAreReadWithinTheirBounds) {
  // Each tag after or before 40 stray bytes, read from the file's end with `end_tags_begin` (from byte `from` on), or
  // from its start with `tag_end` (at byte 0): where its tags begin, or where the tag ends; the end itself, or byte 0,
  // where none is read. The Lyrics3 version 2 tag of `lyrics3v2_of(11)` is 40 bytes before its size, "000040".
  const std::string before = stray(40);
  struct Case {
    std::string name;
    std::string tag;
    bool from_end;         // read by `end_tags_begin`, the tag after the stray bytes; else by `tag_end`, before them
    std::size_t from = 0;  // of `end_tags_begin`, past the stray bytes
    // From the end: where the tags begin, past the stray bytes, the tag's size where it is not peeled; from the start:
    // where it ends, 0 where it is no tag.
    std::size_t expected;
  };
  const std::string ape_header_of_31 = "APETAGEX" + little_endian(2000, 4) + little_endian(31, 4) +
                                       little_endian(0, 4) + little_endian(0xA000'0000U, 4) + std::string(8, '\0');
  const std::string ape_header_of_0 = "APETAGEX" + little_endian(2000, 4) + little_endian(0, 4) + little_endian(0, 4) +
                                      little_endian(0xA000'0000U, 4) + std::string(8, '\0');
  const std::vector<Case> cases{
      // An APE header's size counts at least its footer, 32 bytes: one that says less is no tag.
      {"an APE header whose size is 31", ape_header_of_31 + stray(64), false, 0, 0},
      {"an APE header whose size is 0", ape_header_of_0 + stray(64), false, 0, 0},
      // An APE tag without a header, read item by item, is one only where its footer's size points back to where its
      // items begin: 2 items of 12 bytes and the footer, 56 bytes.
      {"APE items whose footer says 8 bytes more", ape_items(2, false, 8), false, 0, 0},
      {"APE items whose footer says 12 bytes fewer", ape_items(2, false, -12), false, 0, 0},
      {"APE items whose footer is true", ape_items(2, false), false, 0, 56},
      // 1,024 items at most, more than tag editors write: 20 and 1,024 are read, 1,025 are not.
      {"an APE tag of 20 items", ape_items(20, false), false, 0, 20 * 12 + 32},
      {"an APE tag of 1,024 items", ape_items(1024, false), false, 0, 1024 * 12 + 32},
      {"an APE tag of 1,025 items", ape_items(1025, false), false, 0, 0},
      // The size of a Lyrics3 tag of version 2 is six digits and nothing else, read from either end.
      {"a Lyrics3v2 tag whose size is \"000040\"", lyrics3v2_of(11), true, 0, 0},
      {"a Lyrics3v2 tag whose size is \"40    \"", lyrics3v2_of(11, "40    "), true, 0, 55},
      {"a Lyrics3v2 tag whose size is \"0040x \"", lyrics3v2_of(11, "0040x "), true, 0, 55},
      {"a Lyrics3v2 tag whose size is \"40    \", from its start", lyrics3v2_of(11, "40    "), false, 0, 0},
      // Read from the end, no tag is peeled that begins before `from`: a byte into the Lyrics3 tag, or into the header
      // of an APE tag, whose footer says that the header stands before its 19 bytes of items; its footer's last 8
      // bytes, zeros, are then padding.
      {"a Lyrics3v2 tag that begins a byte before where the tags are looked for", lyrics3v2_of(11), true, 1, 55},
      {"an APE tag whose header begins a byte before where the tags are looked for", ape_tag(true), true, 1, 83 - 8},
      // A Lyrics3 tag of version 1 holds 5,100 bytes of lyrics at most, read from either end.
      {"a Lyrics3v1 tag of 5,100 bytes of lyrics", lyrics3v1_of(5100), true, 0, 0},
      {"a Lyrics3v1 tag of 5,101 bytes of lyrics", lyrics3v1_of(5101), true, 0, 11 + 5101 + 9},
      {"a Lyrics3v1 tag of 5,100 bytes of lyrics, from its start", lyrics3v1_of(5100), false, 0, 11 + 5100 + 9},
      {"a Lyrics3v1 tag of 5,101 bytes of lyrics, from its start", lyrics3v1_of(5101), false, 0, 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    if (test.from_end) {
      const std::string bytes = before + test.tag;
      EXPECT_EQ(audio::end_tags_begin(bytes, before.size() + test.from), before.size() + test.expected);
    } else {
      EXPECT_EQ(audio::tag_end(test.tag + before, 0), test.expected);
    }
  }
}

TEST(SoundFiles, AnMp3CutWhereATagBeginsGoesOnIntoTheFileJoinedPastTheTag) {
  // lame -t, 0.25 s at 44.1 kHz in stereo and 128 kbit/s, 11 frames of 417 or 418 bytes, cut 50 bytes into its sixth
  // frame or 2 bytes into its header; then a tag that says what it is at its start and reaches past where the cut frame
  // would end; then lame's 0.25 s at 48 kHz in stereo, whose first frame says its delay and padding, 12,000 frames of
  // sound, or lame --freeformat -t, 0.25 s at 48 kHz in mono, 12 frames of 1,152, which junk would hide, as a
  // free-format stream of another rate. The cut frame is not given: 5 frames of 1,152. The joined file begins a stream
  // of its own, as a file cut inside a frame is joined to another, and plays whole: 12,000 or 13,824 frames at 48 kHz,
  // 11,025 or 12,700.8 at 44.1 kHz.
  const std::string bit_rate = test_file("tone_128k_44k_stereo.mp3");
  std::size_t sixth = 0;
  for (int frame = 0; frame < 5; ++frame)
    sixth += (static_cast<unsigned char>(bit_rate[sixth + 2]) & 2U) != 0 ? 418 : 417;
  struct Joined {
    std::string name;
    std::string bytes;
    double frames;
  };
  const std::vector<Joined> joined{
      {"the tone", test_file("tone_48k_stereo.mp3"), 12000 * 44100 / 48000.0},
      {"the free-format file", test_file("free_format_48k_mono.mp3"), 12 * 1152 * 44100 / 48000.0},
  };
  const std::vector<std::pair<std::string, std::string>> tags{
      {"an ID3v2 tag", id3_tag(1000)},
      {"an APE tag with its header", big_ape_tag(1000)},
      {"a Lyrics3v2 tag", lyrics3v2_of(1000)},
      {"a Lyrics3v1 tag", lyrics3v1_of(1000)},
  };
  for (const std::size_t cut : {50, 2}) {
    for (const auto& [tag_name, tag] : tags) {
      for (const Joined& file : joined) {
        SCOPED_TRACE(fmt::format("cut {} bytes in, {}, {}", cut, tag_name, file.name));
        const auto sound = decoded(bit_rate.substr(0, sixth + cut) + tag + file.bytes);
        ASSERT_TRUE(sound) << sound.error();
        EXPECT_EQ(sound->rate, 44100U);
        EXPECT_EQ(sound->channels, 2U);
        EXPECT_NEAR(static_cast<double>(sound->frames()), 5 * 1152 + file.frames, 1);
      }
    }
  }

  // "ID3", version 3, revision 0, inside the cut frame, then the joined file: its flags and size would be the joined
  // file's first header, whose bytes are 0x80 or more, which no ID3v2 size byte is. It is no tag, and the file joined 5
  // bytes into the cut frame plays as it does with nothing between.
  for (const Joined& file : joined) {
    SCOPED_TRACE(fmt::format("\"ID3\" 03 00 before {}", file.name));
    const auto sound = decoded(bit_rate.substr(0, sixth + 50) + std::string("ID3\x03\x00", 5) + file.bytes);
    ASSERT_TRUE(sound) << sound.error();
    EXPECT_EQ(sound->rate, 44100U);
    EXPECT_NEAR(static_cast<double>(sound->frames()), 5 * 1152 + file.frames, 1);
  }
}

TEST(SoundFiles, BeforeTheFirstFrameARunOfAKindThatChanceMakesChainsAsAStreamDoes) {
  // Behind 100 stray bytes, where frames are due no longer: silent layer I frames, a kind that chance makes, which must
  // chain 1,024 headers there, or to where only what ends a file follows, or to where a file is joined that chains as
  // it would alone. 1,024 frames of 32 bytes before stray bytes are a stream, 1,024 frames of 384 frames of sound at 48
  // kHz; 1,023 are not, and the file holds no other.
  struct Case {
    std::string name;
    std::string bytes;
    std::uint32_t rate;
    std::uint64_t frames;  // of sound, in mono; 0: refused
  };
  const std::vector<Case> cases{
      {"1,024 layer I frames", stray(100) + times(kLayer1At48k, 1024) + stray(100), 48000, 1024 * 384},
      {"1,023 layer I frames", stray(100) + times(kLayer1At48k, 1023) + stray(100), 48000, 0},
      // 10 layer I frames at 48 kHz, 10 at 32 kHz, then 20 layer III frames at 32 kHz. The second run is joined to a
      // file that chains three headers, as a layer III stream of a bit rate does alone: it is taken, and the third run
      // plays after it, 20 frames of 1,152. The first is joined to a run of a kind that chance makes that breaks off
      // after 10: as in fonts, where chance runs run into one another, it is not taken. 3,840 + 23,040 at 32 kHz.
      {"two layer I runs joined, then layer III",
       stray(100) + times(kLayer1At48k, 10) + times(kLayer1At32k, 10) + times(kLayer3At32k, 20), 32000,
       10 * 384 + 20 * 1152},
      // The same where the second run begins 16 bytes into the first one's tenth frame, which it cuts short: the first
      // is looked inside for a run joined there, which must chain as it would alone, and is not taken.
      {"a layer I run cut short by two runs joined, then layer III",
       stray(100) + times(kLayer1At48k, 9) + kLayer1At48k.substr(0, 16) + times(kLayer1At32k, 10) +
           times(kLayer3At32k, 20),
       32000, 10 * 384 + 20 * 1152},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const auto sound = decoded(test.bytes);
    if (test.frames == 0) {
      EXPECT_FALSE(sound) << sound->frames() << " frames";
      continue;
    }
    ASSERT_TRUE(sound) << sound.error();
    EXPECT_EQ(sound->rate, test.rate);
    EXPECT_EQ(sound->channels, 1U);
    EXPECT_EQ(sound->frames(), test.frames);
  }
}

}  // namespace
}  // namespace mpeg_rules
}  // namespace client::test
