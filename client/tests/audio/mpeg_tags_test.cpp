// Where an MP3's tags are read: only where a tag's header is as its format codes it, and past the tags, padding and
// stray bytes where a run of frames ends.
#include <gmock/gmock.h>

#include <cstdint>
#include <expected>
#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

#include <fmt/format.h>

#include "client/src/audio/sound_file.hpp"
#include "client/src/audio/tags.hpp"
#include "client/tests/audio/sound_fixtures.hpp"
#include "client/tests/audio/wav_header.hpp"

namespace client::test {
namespace {

std::expected<audio::DecodedSound, std::string> tagged_sound(std::string_view bytes) {
  auto decoder = audio::open_decoder(".mp3", bytes);
  if (!decoder) return std::unexpected(decoder.error());
  return audio::decode_sound(**decoder, 48000, audio::kMostSoundsBytes);
}

// The bytes of `parts`, one after another.
std::string concatenation(std::initializer_list<std::string_view> parts) {
  std::string bytes;
  for (const std::string_view part : parts) bytes += part;
  return bytes;
}

// Where each frame of lame's 128 kbit/s file at 44.1 kHz begins: 417 bytes, 418 where padded.
std::vector<std::size_t> frames_at(std::string_view file) {
  std::vector<std::size_t> frames;
  for (std::size_t at = 0; at + 4 <= file.size();
       at += (static_cast<unsigned char>(file[at + 2]) & 2U) != 0 ? 418 : 417)
    frames.push_back(at);
  return frames;
}

// The APE tag of `ape_tag(true)`, 83 bytes, its header's size, or its header's and its footer's, 1 MiB more than the
// 51 bytes of its item and footer.
std::string lying_ape_tag(bool footer_lies) {
  constexpr std::uint32_t kTrue = 51;
  constexpr std::uint32_t kLie = kTrue + (1U << 20U);
  std::string tag = ape_tag(true);
  EXPECT_EQ(tag.size(), 32 + kTrue);
  tag.replace(12, 4, little_endian(kLie, 4));
  if (footer_lies) tag.replace(tag.size() - 20, 4, little_endian(kLie, 4));
  return tag;
}

struct PlayedCase {
  std::string name;
  std::string bytes;
  double frames;           // of sound
  std::string as;          // the bytes that give the same samples; none where only the count is known
  std::uint32_t rate = 0;  // of the sound
  std::uint32_t channels = 0;
};

void expect_played(const std::vector<PlayedCase>& cases) {
  for (const PlayedCase& test : cases) {
    SCOPED_TRACE(test.name);
    const auto sound = tagged_sound(test.bytes);
    if (!sound) {
      ADD_FAILURE() << "refused: " << sound.error();
      continue;
    }
    EXPECT_EQ(sound->rate, test.rate);
    EXPECT_EQ(sound->channels, test.channels);
    EXPECT_NEAR(static_cast<double>(sound->frames()), test.frames, 1);
    if (test.as.empty()) continue;
    const auto as = tagged_sound(test.as);
    ASSERT_TRUE(as) << as.error();
    EXPECT_TRUE(sound->samples == as->samples) << "the samples of the bytes that lie there";
  }
}

TEST(SoundFiles, AnMp3ReadsATagOnlyWhereItsHeaderIsAsCoded) {
  // lame's 0.25 s of 440 Hz at 44.1 kHz in stereo and 128 kbit/s, 12 frames of 417 or 418 bytes, whose first says how
  // much of the rest is the encoder's delay and padding: 11,025 frames of sound. Bytes that begin as an ID3v2 header
  // but whose version or revision is 0xFF, or a size byte 0x80 or more, are no tag, and the frames after them play.
  const std::string info = test_file("info_tone_128k_44k_stereo.mp3");
  ASSERT_EQ(info.size(), 5014U);
  constexpr double kInfo = 11025;
  // lame -t of the same, 11 frames without that first one, 12,672 frames of sound; 5 of its frames, then the file.
  const std::string tone = test_file("tone_128k_44k_stereo.mp3");
  const std::string five = tone.substr(0, frames_at(tone).at(5));
  constexpr double kFive = 5 * 1152;
  constexpr double kTone = 11 * 1152;
  // lame -t, 0.25 s at 24 kHz in mono, 13 frames of 96 bytes, 7,488 frames of sound; then, past an APE tag, lame
  // --freeformat -t of 0.25 s at 48 kHz in mono, 12 frames of 1,152 frames of sound, which bytes that are no tag would
  // hide, as a free-format stream of another rate: heard at 24 kHz, 6,912 frames.
  const std::string low = test_file("tone_24k_mono.mp3");
  const std::string free_format = test_file("free_format_48k_mono.mp3");
  constexpr double kLow = 7488;
  constexpr double kFreeAtLow = 12 * 1152 / 2.0;
  constexpr double kFreeAt44k = 12 * 1152 * 44100 / 48000.0;
  const std::string stray_id3(std::string("ID3\x03\x00", 5));
  const std::vector<PlayedCase> cases{
      // Where frames are due: "ID3", version 3, revision 0, then the first frame, whose header would be the flags and
      // size: 5 stray bytes.
      {"\"ID3\" and two bytes before the file", stray_id3 + info, kInfo, info, 44100, 2},
      {"an ID3v2 header with a size byte of 0x80", std::string("ID3\x03\x00\x00\x00\x00\x80\x10", 10) + info, kInfo,
       info, 44100, 2},
      {"an ID3v2 header of version 0xFF", std::string("ID3\xFF\x00\x00\x00\x00\x00\x10", 10) + info, kInfo, info, 44100,
       2},
      {"an ID3v2 header of revision 0xFF", std::string("ID3\x03\xFF\x00\x00\x00\x00\x10", 10) + info, kInfo, info,
       44100, 2},
      // Where a run ends: as three other letters there, bytes that hold no tag.
      {"\"ID3\" and two bytes between 5 frames and the file", five + stray_id3 + tone, kFive + kTone,
       five + "xyz\x03" + '\0' + tone, 44100, 2},
      {"\"ID3\" between 5 frames and the file", five + "ID3" + tone, kFive + kTone, five + "xyz" + tone, 44100, 2},
      // An APE tag whose header says 1 MiB more than it holds, and whose footer is true: read as its footer says.
      {"an APE tag whose header lies, between two files", low + lying_ape_tag(false) + free_format, kLow + kFreeAtLow,
       low + free_format, 24000, 1},
      // Whose footer lies too: no tag, its bytes junk, past which a file of the first one's kind plays.
      {"an APE tag whose header and footer lie, between two files of a kind", low + lying_ape_tag(true) + low, 2 * kLow,
       low + low, 24000, 1},
      // Inside a frame cut short, as where a cut file is joined to another: the 6th frame of lame's 128 kbit/s file,
      // cut 50 bytes in, is not given, and the free-format file plays from its first frame.
      {"an APE tag whose header and footer lie inside a cut frame",
       five + tone.substr(five.size(), 50) + lying_ape_tag(true) + free_format, kFive + kFreeAt44k, "", 44100, 2},
  };
  expect_played(cases);
}

TEST(EndTags, AreReadOnlyWhereTheirHeaderOrFooterIsAsCoded) {
  // 100 bytes of a file's last frame, then a tag.
  const std::string frame(100, '\x55');
  // An ID3v2 tag of 20 bytes of padding with its footer, which repeats its header as "3DI".
  const std::string id3 = id3_tag_with_footer(20);
  ASSERT_EQ(id3.size(), 40U);
  const auto with_footer_byte = [&](std::size_t at, char value) {
    std::string tag = id3;
    tag[30 + at] = value;
    return tag;
  };
  struct Case {
    std::string name;
    std::string tag;
    bool peeled;  // off the end, and passed from its start
  };
  const std::vector<Case> cases{
      {"an ID3v2 tag with its footer", id3, true},
      {"an ID3v2 footer of version 0xFF", with_footer_byte(3, '\xFF'), false},
      {"an ID3v2 footer of revision 0xFF", with_footer_byte(4, '\xFF'), false},
      {"an ID3v2 footer with a size byte of 0x80", with_footer_byte(6, '\x80'), false},
      {"an ID3v2 footer with its last size byte 0x94", with_footer_byte(9, '\x94'), false},
      {"an APE tag", ape_tag(true), true},
      {"an APE tag whose header lies", lying_ape_tag(false), true},
      {"an APE tag whose header and footer lie", lying_ape_tag(true), false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const std::string bytes = frame + test.tag;
    // Where none is peeled, the zero bytes that end the bytes are still padding.
    const std::size_t padding = bytes.size() - 1 - bytes.find_last_not_of('\0');
    std::size_t read = 0;
    std::size_t padded = 0;
    EXPECT_EQ(audio::end_tags_begin(bytes, 0, read, padded), test.peeled ? frame.size() : bytes.size() - padding);
    if (test.name.starts_with("an APE")) {
      EXPECT_EQ(audio::tag_end(bytes, frame.size(), read), test.peeled ? bytes.size() : frame.size());
    }
  }
  // From their start, an ID3v2 header as coded is read by its size; one that is not, as no tag.
  const std::string frames_after = std::string("\xFF\xFB\x90\x64", 4) + std::string(413, '\0');
  for (const auto& [name, bytes, end] : std::vector<std::tuple<std::string, std::string, std::size_t>>{
           {"a header as coded", id3_tag(20) + frames_after, 30},
           {"\"ID3\", version and revision, then a frame", "ID3\x03" + std::string(1, '\0') + frames_after, 0},
           {"a size byte of 0x80", std::string("ID3\x03\x00\x00\x00\x00\x80\x10", 10) + frames_after, 0},
           {"version 0xFF", std::string("ID3\xFF\x00\x00\x00\x00\x00\x10", 10) + frames_after, 0},
       }) {
    SCOPED_TRACE(name);
    std::size_t read = 0;
    EXPECT_EQ(audio::tag_end(bytes, 0, read), end);
  }
}

TEST(SoundFiles, AStrayByteWhereARunEndsLosesNothing) {
  // lame -t, 0.25 s at 24 kHz in mono, 13 frames of 96 bytes, 7,488 frames of sound; then lame --freeformat -t of 0.25
  // s at 48 kHz in mono, 12 frames of 1,152 frames of sound, which junk would hide, as a free-format stream of another
  // rate: heard at 24 kHz, 6,912 frames. Padding, zero bytes and line ends, is passed as tags are; up to 3 bytes more,
  // whatever they are, stand where a run ends too.
  const std::string low = test_file("tone_24k_mono.mp3");
  const std::string free_format = test_file("free_format_48k_mono.mp3");
  ASSERT_EQ(low.size(), 13U * 96);
  constexpr double kLow = 7488;
  constexpr double kFreeAtLow = 12 * 1152 / 2.0;
  std::vector<PlayedCase> cases;
  for (const std::string& between : {std::string("\n"), std::string("\r\n"), std::string("\r"), std::string("x"),
                                     std::string("\n\0\r\n", 4), std::string("x\r\n"), std::string("abc")}) {
    cases.push_back({fmt::format("{:?} between the files", between), concatenation({low, between, free_format}),
                     kLow + kFreeAtLow, low + free_format, 24000, 1});
  }
  // More than 3 bytes that are no padding are junk, behind which a free-format file of another kind does not play.
  cases.push_back({"4 stray bytes between the files", low + "wxyz" + free_format, kLow, low, 24000, 1});
  // lame -t, 0.25 s at 44.1 kHz in stereo and 128 kbit/s, 11 frames of 417 or 418 bytes, cut 1 or 2 bytes into the
  // header of its 6th frame, where tags, padding or the free-format file follow: the 5 frames before the cut play, and
  // the free-format file whole, 12,700.8 frames at 44.1 kHz.
  const std::string tone = test_file("tone_128k_44k_stereo.mp3");
  const std::size_t sixth = frames_at(tone).at(5);
  constexpr double kFreeAt44k = 12 * 1152 * 44100 / 48000.0;
  const std::vector<std::pair<std::string, std::string>> after_cut{
      {"an ID3v1 tag", id3v1_tag()},
      {"an APE tag without its header", ape_tag(false)},
      {"an APE tag with its header", ape_tag(true)},
      {"100 zero bytes", std::string(100, '\0')},
      {"a line end", "\r\n"},
      {"an ID3v2 tag", id3_tag(20)},
      {"an ID3v1 tag and a line end", id3v1_tag() + "\n"},
      {"nothing", ""},
  };
  for (const std::size_t cut : {1, 2}) {
    for (const auto& [name, between] : after_cut) {
      cases.push_back({fmt::format("cut {} byte{} into a header, then {}", cut, cut == 1 ? "" : "s", name),
                       concatenation({tone.substr(0, sixth + cut), between, free_format}), 5 * 1152 + kFreeAt44k,
                       tone.substr(0, sixth) + free_format, 44100, 2});
    }
  }
  expect_played(cases);
}

}  // namespace
}  // namespace client::test
