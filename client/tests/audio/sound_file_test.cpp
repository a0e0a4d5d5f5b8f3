#include "client/src/audio/sound_file.hpp"

#include <gmock/gmock.h>

#include "client/tests/audio/sound_fixtures.hpp"
#include "client/tests/audio/wav_header.hpp"

namespace client::test {
namespace {

using audio::SoundShape;
using testing::HasSubstr;

TEST(WavShape, IsReadFromTheChunksAndADataChunkThatDoesNotFollowIsRefused) {
  EXPECT_TRUE(audio::wav_shape(wav_header(1, 8, 1, 11185) + std::string(11185, '\x80')) ==
              (SoundShape{1, 1, 8, 11185}));
  EXPECT_TRUE(audio::wav_shape(wav_header(22050, 16, 2, 10) + std::string(40, '\0')) == (SoundShape{22050, 2, 16, 10}));

  // A list chunk of odd size before the data, padded to an even size.
  std::string listed = wav_header(8000, 16, 1, 3);
  listed.insert(36, std::string("LIST\x03\0\0\0abc\0", 12));
  EXPECT_TRUE(audio::wav_shape(listed + std::string(6, '\0')) == (SoundShape{8000, 1, 16, 3}));

  // Written while its length was not known yet: the data run to the end.
  std::string open_ended = wav_header(8000, 8, 1, 0);
  open_ended.replace(40, 4, "\xFF\xFF\xFF\xFF");
  EXPECT_TRUE(audio::wav_shape(open_ended + std::string(7, '\x80')) == (SoundShape{8000, 1, 8, 7}));

  EXPECT_EQ(audio::wav_shape(wav_header(8000, 16, 1, 1000) + std::string(1998, '\0')).error(),
            "its data chunk declares 2000 bytes, but only 1998 follow");
  for (const std::string& unreadable : {std::string("not a sound"), wav_header(8000, 16, 1, 0).substr(0, 30),
                                        wav_header(8000, 16, 1, 0).substr(0, 36)}) {
    EXPECT_EQ(audio::wav_shape(unreadable).error(), "") << "does not decode";
  }
}

TEST(OggLength, MayBeNoMoreThanItsAudioPacketsCanHold) {
  // Three pages: the identification packet; the comment and setup packets; 23 audio packets, whose granule position
  // declares 11025 frames. Its blocks are 2^10 frames long, both the short and the long ones (0xAA at byte 28 of the
  // first packet, which begins after the first page's 27 bytes and one lacing value), and each packet decodes to at
  // most half a long one: 23 x 512 = 11776.
  const std::string tone = test_file("tone.ogg");
  ASSERT_EQ(tone.size(), 4030U);
  ASSERT_EQ(tone[27 + 1 + 28], '\xAA');
  std::string long_blocks = tone;
  long_blocks[27 + 1 + 28] = '\xB8';  // short blocks of 2^8, long ones of 2^11: 23 x 1024 = 23552
  const std::size_t last_page = 3409;
  ASSERT_EQ(tone.rfind("OggS"), last_page);

  struct Case {
    std::string name;
    std::string bytes;
    std::uint64_t frames;
    std::string line;  // empty when the packets can hold them, or when the pages are left to the decoder
  };
  const std::string more_than = "more than the 11776 that its 23 packets can hold";
  const std::string none_held = "declares 11025 frames, more than the 0 that its 0 packets can hold";
  const std::vector<Case> cases{
      {"as written", tone, 11025, ""},
      {"all that its packets can hold", ogg_declaring(tone, 11776), 11776, ""},
      {"one frame more", ogg_declaring(tone, 11777), 11777, "declares 11777 frames, " + more_than},
      {"far more", ogg_declaring(tone, 0x20000010), 0x20000010, "declares 536870928 frames, " + more_than},
      {"the long blocks are the high four bits", long_blocks, 23552, ""},
      {"past the longer blocks", long_blocks, 23553,
       "declares 23553 frames, more than the 23552 that its 23 packets can hold"},
      {"a page after what is no page is not counted", tone + "x" + tone.substr(last_page), 11777,
       "declares 11777 frames, " + more_than},
      // Cut within the last page's data, its table of sizes or its header, or after the first page: no audio packet
      // reads.
      {"cut in the last page", tone.substr(0, 4000), 11025, none_held},
      {"cut in its sizes", tone.substr(0, last_page + 30), 11025, none_held},
      {"cut in its header", tone.substr(0, last_page + 20), 11025, none_held},
      {"only the first page", tone.substr(0, 58), 11025, none_held},
      {"the first page cut", tone.substr(0, 57), 11025, ""},
      {"not Vorbis", std::string(tone).replace(29, 6, "theora"), 0x20000010, ""},
      {"not an OGG", "not a sound", 0x20000010, ""},
      {"nothing", "", 0x20000010, ""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(audio::ogg_overstated(test.bytes, test.frames).value_or(""), test.line);
  }
}

TEST(SoundShapes, WhatNoSoundOfTheGameHasIsNamed) {
  struct Case {
    SoundShape shape;
    std::string track;  // why a track is refused; empty when it is not
    std::string sound;
  };
  const std::string too_long = "longer than the 120 s that a sound may last";
  const std::vector<Case> cases{
      {{44100, 2, 16, 44100}, "", ""},
      {{8000, 1, 8, 960000}, "", ""},  // two minutes
      {{192000, 2, 24, 1}, "", ""},
      {{22050, 1, 4, 100}, "", ""},  // ADPCM
      {{1, 1, 8, 11185}, "declares 1 Hz, outside the 8000 to 192000 Hz that a sound may have", ""},
      {{7999, 1, 16, 10}, "declares 7999 Hz, outside the 8000 to 192000 Hz that a sound may have", ""},
      {{192001, 1, 16, 10}, "declares 192001 Hz, outside the 8000 to 192000 Hz that a sound may have", ""},
      {{44100, 3, 16, 10}, "declares 3 channels, where a sound has 1 or 2", ""},
      {{44100, 0, 16, 10}, "declares 0 channels, where a sound has 1 or 2", ""},
      {{44100, 1, 12, 10}, "declares 12-bit samples, where a sound has 4, 8, 16, 24, 32 or 64", ""},
      {{44100, 1, 16, 0}, "declares no sound", ""},
      {{8000, 1, 16, 960001}, "", "declares 960001 frames at 8000 Hz (120.0 s), " + too_long},
      {{8000, 1, 16, 30'000'000}, "", "declares 30000000 frames at 8000 Hz (3750.0 s), " + too_long},
      {{48000, 1, 16, 0x20000010}, "", "declares 536870928 frames at 48000 Hz (11184.8 s), " + too_long},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(fmt::format("{} Hz, {} channels, {} bits, {} frames", test.shape.rate, test.shape.channels,
                             test.shape.sample_bits, test.shape.frames));
    EXPECT_EQ(audio::unlike_any_track(test.shape).value_or(""), test.track);
    EXPECT_EQ(audio::unlike_any_sound(test.shape).value_or(""), test.track.empty() ? test.sound : test.track);
  }
}

TEST(SoundShapes, TakeWhatTheyConvertToThirtyTwoBitStereoAtTheDevicesRate) {
  EXPECT_EQ(audio::converted_bytes({44100, 1, 16, 44100}, 48000), 48000U * 8);
  EXPECT_EQ(audio::converted_bytes({48000, 2, 16, 3}, 44100), 3U * 8) << "2.76 frames, rounded up";
  // Eleven thousand frames at 1 Hz are three hours: more than 4 GiB, which no 32-bit size holds.
  EXPECT_EQ(audio::converted_bytes({1, 1, 8, 11185}, 48000), 11185ULL * 48000 * 8);
  // Two minutes at the highest rate, on the fastest device, are far within what all sounds may take.
  EXPECT_LT(audio::converted_bytes({192000, 2, 16, 120 * 192000}, 192000) * 2, audio::kMostSoundsBytes);
}

TEST(Mp3Opening, IsTheTagAndTheSpanAfterItAndEndsInZerosWhenTheFileGoesOn) {
  std::string tagged = std::string("ID3\x03\0\0\0\0\x01\x00", 10) + std::string(128, 't') + std::string(100, 'f');
  EXPECT_EQ(audio::mp3_opening(tagged, 100), tagged) << "the whole file";
  EXPECT_EQ(audio::mp3_opening(tagged, 60), tagged.substr(0, 198) + std::string(4, '\0'));
  tagged[5] = '\x10';  // with a footer
  EXPECT_EQ(audio::mp3_opening(tagged, 60), tagged.substr(0, 208) + std::string(4, '\0'));
  EXPECT_EQ(audio::mp3_opening(std::string(50, 'f'), 20), std::string(20, 'f') + std::string(4, '\0'));
}

}  // namespace
}  // namespace client::test
