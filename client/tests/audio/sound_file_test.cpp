#include "client/src/audio/sound_file.hpp"

#include <gmock/gmock.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>

#include "client/tests/audio/sound_fixtures.hpp"
#include "client/tests/audio/wav_header.hpp"

// The Vorbis encoder that writes the tests' OGG files keeps one block of its setup until exit.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the leak sanitizer's own hook
extern "C" const char* __lsan_default_suppressions() { return "leak:vorbis_encode_setup_init\n"; }

namespace client::test {
namespace {

constexpr std::uint32_t kDeviceRate = 48000;

std::expected<audio::DecodedSound, std::string> decoded(std::string_view extension, std::string_view bytes,
                                                        std::uint64_t budget = audio::kMostSoundsBytes) {
  auto decoder = audio::open_decoder(extension, bytes);
  if (!decoder) return std::unexpected(decoder.error());
  return audio::decode_sound(**decoder, kDeviceRate, budget);
}

// What `work` adds to the resident memory at its peak, in MiB (up to 255), done in a child process of its own, which
// begins with the memory of this one: measured from what it holds when it begins, not from this process's own peak.
double peak_growth_mib(const std::function<void()>& work) {
  const pid_t child = fork();
  if (child == 0) {
    long pages = 0;
    long resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
      std::fclose(statm);
    }
    const long start_kib = resident * (sysconf(_SC_PAGESIZE) / 1024);
    work();
    rusage used{};
    getrusage(RUSAGE_SELF, &used);
    _exit(static_cast<int>(std::clamp((used.ru_maxrss - start_kib) / 1024, 0L, 255L)));
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

std::string tone_samples(std::size_t samples, int bytes_each) {
  std::string data;
  for (std::size_t i = 0; i < samples; ++i) data += little_endian(i % 200, bytes_each);
  return data;
}

// ds64 gives the lengths that a RIFF header's 32 bits cannot hold; both 32-bit lengths then say so.
std::string rf64(std::uint32_t rate, std::uint32_t channels, std::uint64_t frames) {
  const std::uint64_t data = frames * channels * 2;
  const std::string ds64 =
      little_endian(36 + 28 + 8 + data, 8) + little_endian(data, 8) + little_endian(frames, 8) + little_endian(0, 4);
  return "RF64" + little_endian(0xFFFFFFFF, 4) + "WAVEds64" + little_endian(28, 4) + ds64 + "fmt " +
         little_endian(16, 4) + wav_format(1, rate, 16, channels) + "data" + little_endian(0xFFFFFFFF, 4) +
         tone_samples(frames * channels, 2);
}

TEST(SoundFiles, HonestOnesDecodeWholeWhateverTheirHeadersSay) {
  struct Case {
    std::string name;
    std::string extension;
    std::string bytes;
    std::uint32_t rate;
    std::uint32_t channels;
    std::uint64_t frames;
  };
  // 0.8 s at 44.1 kHz, stereo, written to a pipe: the data chunk declares the most that a pipe may hold.
  const std::string piped = wav_file(wav_format(1, 44100, 16, 2), 0x7FFFF000, tone_samples(std::size_t{35280} * 2, 2));
  // Two tags before the first frame, the second one of 100 kB, as a cover picture in the encoder's own tag.
  std::string two_tags = id3_tag(1024) + id3_tag(100'000);
  for (int i = 0; i < 20; ++i) two_tags += mp3_silent_frame();
  const std::vector<Case> cases{
      {"piped WAV", ".wav", piped, 44100, 2, 35280},
      {"RF64", ".wav", rf64(44100, 1, 4410), 44100, 1, 4410},
      {"8 bits at 5512 Hz", ".wav", wav_file(wav_format(1, 5512, 8, 1), 2756, tone_samples(2756, 1)), 5512, 1, 2756},
      {"384 kHz", ".wav", wav_file(wav_format(1, 384000, 16, 1), 7680, tone_samples(3840, 2)), 384000, 1, 3840},
      {"8 bits at 6000 Hz", ".wav", wav_file(wav_format(1, 6000, 8, 1), 3000, tone_samples(3000, 1)), 6000, 1, 3000},
      {"6 channels", ".wav", wav_file(wav_format(1, 48000, 16, 6), 5760, tone_samples(2880, 2)), 48000, 6, 480},
      {"8 channels", ".wav", wav_file(wav_format(1, 48000, 16, 8), 7680, tone_samples(3840, 2)), 48000, 8, 480},
      {"Ogg Vorbis", ".ogg", ogg_tone(22050, 1, 11025), 22050, 1, 11025},
      {"Ogg Vorbis of 6 channels", ".ogg", ogg_tone(48000, 6, 4800), 48000, 6, 4800},
      // Its lengths are taken from no header: the frames are decoded until there are no more.
      {"Ogg Vorbis with empty packets", ".ogg", ogg_with_empty_packets(ogg_tone(22050, 1, 11025)), 22050, 1, 11025},
      {"MP3 behind two tags", ".mp3", two_tags, 24000, 1, 20 * 576},
      // A cover picture in a comment takes a few MiB.
      {"Ogg Vorbis with a comment of 8 MiB", ".ogg", ogg_with_comment(ogg_tone(22050, 1, 11025), std::size_t{8} << 20U),
       22050, 1, 11025},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const auto sound = decoded(test.extension, test.bytes);
    ASSERT_TRUE(sound) << sound.error();
    EXPECT_EQ(sound->rate, test.rate);
    EXPECT_EQ(sound->channels, test.channels);
    EXPECT_EQ(sound->frames(), test.frames);
  }
}

TEST(SoundFiles, HostileOnesEndInBoundedMemoryWithTheirLine) {
  // An extensible format whose sub-format no decoder knows, and MP3 data in a WAV file.
  std::string unknown = wav_format(0xFFFE, 44100, 16, 2) + little_endian(22, 2) + little_endian(16, 2) +
                        little_endian(3, 4) + std::string(16, '\x77');
  std::string mp3_in_wav = wav_format(0x55, 44100, 0, 2) + little_endian(0, 2);
  std::string mp3_data;
  for (int i = 0; i < 100; ++i) mp3_data += std::string("\xFF\xFB\x90\x64", 4) + std::string(413, '\x55');
  // 5100 frames of 576 at 24 kHz, 122.4 s, though the first frame says there is one, shorter than its padding.
  std::string long_mp3 = mp3_info_frame(1, 4095);
  for (int i = 0; i < 5100; ++i) long_mp3 += mp3_silent_frame();
  const std::string tone = ogg_tone(22050, 1, 11025);
  const std::string longer = "longer than the 120 s that a sound may last";
  struct Case {
    std::string name;
    std::string extension;
    std::string bytes;
    std::string line;  // empty: it does not decode
    std::uint64_t budget = audio::kMostSoundsBytes;
  };
  const std::vector<Case> cases{
      {"unknown sub-format", ".wav", wav_file(unknown, 40000, tone_samples(20000, 2)), ""},
      {"MP3 in WAV", ".wav", wav_file(mp3_in_wav, static_cast<std::uint32_t>(mp3_data.size()), mp3_data), ""},
      {"vendor of 2^31 - 16 bytes", ".ogg", ogg_with_vendor_length(tone, 0x7FFFFFF0), ""},
      {"vendor of 700 MB", ".ogg", ogg_with_vendor_length(tone, 700'000'000), ""},
      {"MP3 longer than its tags say", ".mp3", long_mp3, "decodes to more than 2880000 frames at 24000 Hz, " + longer},
      {"121 s", ".wav", wav_header(8000, 8, 1, 121 * 8000) + tone_samples(121 * 8000, 1),
       "decodes to more than 960000 frames at 8000 Hz, " + longer},
      // Two minutes at 1 Hz are 120 frames; converted to the device's rate, these would be more than 4 GiB.
      {"1 Hz", ".wav", wav_header(1, 8, 1, 11185) + tone_samples(11185, 1),
       "decodes to more than 120 frames at 1 Hz, " + longer},
      // 10 s at 8 kHz are 160,000 bytes, and 3,840,000 at 48 kHz in 32-bit stereo.
      {"past what is left", ".wav", wav_header(8000, 16, 1, 80000) + tone_samples(80000, 2),
       "would take more than 3.8 MiB as decoded and converted, past the 1.0 MiB left of what all sounds together may "
       "take",
       std::uint64_t{1} << 20U},
      // The device would take longer to convert it than to play it.
      {"2^31 - 1 Hz", ".wav", wav_header(0x7FFFFFFF, 16, 1, 1000) + tone_samples(1000, 2),
       "plays at 2147483647 Hz, more than the 384000 Hz that a sound may have"},
      {"no data", ".wav", wav_header(44100, 16, 2, 0), ""},
      // The device would mix every channel down in every period it plays.
      {"9 channels", ".wav", wav_file(wav_format(1, 8000, 16, 9), 1800, tone_samples(900, 2)),
       "has 9 channels, more than the 8 that a sound may have"},
      {"comment of 17 MiB", ".ogg", ogg_with_comment(ogg_tone(22050, 1, 11025), std::size_t{17} << 20U),
       "holds tags of more than 16.0 MiB, the most that a sound's tags may take"},
      {"no sound", ".mp3", std::string(5000, '\0'), ""},
      {"not a sound", ".ogg", "not a sound", ""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const auto sound = decoded(test.extension, test.bytes, test.budget);
    ASSERT_FALSE(sound) << sound->frames() << " frames";
    EXPECT_EQ(sound.error(), test.line);
    EXPECT_LT(
        peak_growth_mib([&] { [[maybe_unused]] const auto again = decoded(test.extension, test.bytes, test.budget); }),
        64);
  }
  const std::string at_most = wav_header(8000, 8, 1, 120 * 8000) + tone_samples(120 * 8000, 1);
  EXPECT_EQ(decoded(".wav", at_most).value_or(audio::DecodedSound{}).frames(), 120U * 8000) << "two minutes load";
}

TEST(SoundFiles, AreTakenOnlyAsTheKindTheirNameSays) {
  constexpr std::size_t kFrames = 800;
  const auto tone = [&](int format) { return sndfile_tone(format, 8000, 1, kFrames); };
  const std::string wav = wav_header(8000, 16, 1, kFrames) + tone_samples(kFrames, 2);
  const std::string ogg = ogg_tone(8000, 1, kFrames);
  std::string mp3;
  for (int i = 0; i < 20; ++i) mp3 += mp3_silent_frame();
  struct Case {
    std::string name;
    std::string extension;
    std::string bytes;
    std::uint64_t frames;  // 0: refused as no sound
  };
  const std::vector<Case> cases{
      {"WAV", ".wav", wav, kFrames},
      {"extensible WAV", ".wav", tone(SF_FORMAT_WAVEX | SF_FORMAT_PCM_16), kFrames},
      {"RF64", ".wav", rf64(8000, 1, kFrames), kFrames},
      {"Wave64", ".wav", tone(SF_FORMAT_W64 | SF_FORMAT_PCM_16), kFrames},
      {"AIFF", ".wav", tone(SF_FORMAT_AIFF | SF_FORMAT_PCM_16), kFrames},
      {"Ogg Vorbis", ".ogg", ogg, kFrames},
      {"MP3", ".mp3", mp3, 20 * 576},
      {"MP3 behind a tag and its padding", ".mp3", id3_tag(100) + std::string(50, '\0') + mp3, 20 * 576},
      {"AU", ".wav", tone(SF_FORMAT_AU | SF_FORMAT_PCM_16), 0},
      {"FLAC", ".wav", tone(SF_FORMAT_FLAC | SF_FORMAT_PCM_16), 0},
      {"CAF", ".wav", tone(SF_FORMAT_CAF | SF_FORMAT_PCM_16), 0},
      {"VOC", ".wav", tone(SF_FORMAT_VOC | SF_FORMAT_PCM_16), 0},
      {"IRCAM", ".wav", tone(SF_FORMAT_IRCAM | SF_FORMAT_PCM_16), 0},
      {"Ogg Vorbis", ".wav", ogg, 0},
      {"MP3", ".wav", mp3, 0},
      {"WAV", ".ogg", wav, 0},
      {"FLAC", ".ogg", tone(SF_FORMAT_FLAC | SF_FORMAT_PCM_16), 0},
      {"Ogg Opus", ".ogg", tone(SF_FORMAT_OGG | SF_FORMAT_OPUS), 0},
      {"MP3", ".ogg", mp3, 0},
      {"WAV", ".mp3", wav, 0},
      // libmpg123 would look past the header and find the frames.
      {"WAV holding MP3 frames", ".mp3",
       wav_file(wav_format(1, 24000, 16, 1), static_cast<std::uint32_t>(mp3.size()), mp3), 0},
      {"WAV", ".flac", wav, 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name + " as " + test.extension);
    ASSERT_FALSE(test.bytes.empty()) << "the fixture was written";
    const auto sound = decoded(test.extension, test.bytes);
    if (test.frames == 0) {
      ASSERT_FALSE(sound) << sound->frames() << " frames";
      EXPECT_EQ(sound.error(), "");
    } else {
      ASSERT_TRUE(sound) << sound.error();
      EXPECT_EQ(sound->frames(), test.frames);
    }
  }
}

TEST(SoundFiles, GiveTheirSamplesAsTheyWentIn) {
  const auto wav = [](std::uint32_t tag, std::uint32_t bits, const std::string& data) {
    return wav_file(wav_format(tag, 8000, bits, 1), static_cast<std::uint32_t>(data.size()), data);
  };
  const auto each = [](std::initializer_list<std::uint64_t> values, int bytes) {
    std::string data;
    for (const std::uint64_t value : values) data += little_endian(value, bytes);
    return data;
  };
  const auto floats = [](std::initializer_list<float> values) {
    std::string data;
    for (const float value : values) data += little_endian(std::bit_cast<std::uint32_t>(value), 4);
    return data;
  };
  const auto doubles = [](std::initializer_list<double> values) {
    std::string data;
    for (const double value : values) data += little_endian(std::bit_cast<std::uint64_t>(value), 8);
    return data;
  };
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    std::string name;
    std::string bytes;
    std::vector<std::int16_t> samples;
  };
  const std::vector<Case> cases{
      {"16 bits", wav(1, 16, each({0x8000, 0xFFFF, 0, 1, 0x7FFE, 0x7FFF}, 2)), {-32768, -1, 0, 1, 32766, 32767}},
      // Unsigned, 0x80 is silence; each step is 256.
      {"8 bits", wav(1, 8, each({0x00, 0x7F, 0x80, 0x81, 0xFF}, 1)), {-32768, -256, 0, 256, 32512}},
      // Their high 16 bits.
      {"24 bits",
       wav(1, 24, each({0x800000, 0xFFFFFF, 0x0000FF, 0x000100, 0x123456, 0x7FFFFF}, 3)),
       {-32768, -1, 0, 1, 0x1234, 32767}},
      // Times 32,768, held within 16 bits; NaN is silence.
      {"32-bit floats",
       wav(3, 32, floats({0.5F, -0.5F, 1.0F / 32768, 0.25F, 1.0F, -1.0F, 1.5F, -1.5F, kInfinity, -kInfinity, kNan})),
       {16384, -16384, 1, 8192, 32767, -32768, 32767, -32768, 32767, -32768, 0}},
      {"64-bit floats",
       wav(3, 64, doubles({32766.0 / 32768, -0.125, 2.0, std::numeric_limits<double>::quiet_NaN()})),
       {32766, -4096, 32767, 0}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const auto sound = decoded(".wav", test.bytes);
    ASSERT_TRUE(sound) << sound.error();
    EXPECT_EQ(sound->samples, test.samples);
  }
}

TEST(SoundFiles, AnMp3PlaysOnPastDamage) {
  std::string before;
  std::string after;
  for (int i = 0; i < 10; ++i) {
    before += mp3_silent_frame();
    after += mp3_silent_frame();
  }
  std::string other_rate;
  std::string other_channels;
  for (int i = 0; i < 5; ++i) {
    other_rate += mp3_silent_frame_12k_mono();
    other_channels += mp3_silent_frame_44k_stereo();
  }
  // Far more than libmpg123 looks through by itself for the next frame: it is skipped, and the 20 frames of 576
  // around it play. Frames of another format play too, converted to that of the first frame: 5 of 576 at 12 kHz are
  // 5,760 frames at 24 kHz, and 5 of 1,152 at 44.1 kHz are 3,134.7.
  struct Damage {
    std::string name;
    std::string bytes;
    std::uint64_t frames;  // that it plays as
  };
  for (const auto& [name, damage, frames] : std::vector<Damage>{
           {"20 kB of zero bytes", std::string(20'000, '\0'), 0},
           {"20 kB of bytes without a sync", std::string(20'000, '\x55'), 0},
           {"frames at 12 kHz", other_rate, 5 * 576 * 2},
           {"frames of two channels", other_channels, 3135},
       }) {
    SCOPED_TRACE(name);
    std::string damaged = before;
    damaged += damage;
    damaged += after;
    const auto sound = decoded(".mp3", damaged);
    ASSERT_TRUE(sound) << sound.error();
    EXPECT_EQ(sound->rate, 24000U);
    EXPECT_EQ(sound->channels, 1U);
    EXPECT_NEAR(static_cast<double>(sound->frames()), static_cast<double>(20 * 576 + frames), 1);
  }
}

TEST(SoundFiles, KeepNoTagOfAnMp3) {
  // A tag that takes 32 MiB, then 20 frames.
  std::string mp3 = id3_text_tag(std::size_t{32} << 20U);
  for (int i = 0; i < 20; ++i) mp3 += mp3_silent_frame();
  EXPECT_EQ(decoded(".mp3", mp3).value_or(audio::DecodedSound{}).frames(), 20U * 576);
  EXPECT_LT(peak_growth_mib([&] {
              auto decoder = audio::open_decoder(".mp3", mp3);
              if (decoder) [[maybe_unused]]
                const auto sound = audio::decode_sound(**decoder, kDeviceRate, audio::kMostSoundsBytes);
            }),
            8);
}

TEST(LoopingTracks, GoOnFromTheirFirstSampleAtTheSeam) {
  const std::string wav = wav_file(wav_format(1, 8000, 16, 1), 10, tone_samples(5, 2));  // 0, 1, 2, 3, 4
  const std::string ogg = ogg_tone(8000, 1, 3000);
  // Streamed, the decoder goes back to its first frame at the seam; held, the track is played again from memory.
  for (const std::size_t most_held : {std::size_t{1}, std::size_t{16384}}) {
    SCOPED_TRACE(most_held);
    auto decoder = audio::open_decoder(".wav", wav);
    ASSERT_TRUE(decoder) << decoder.error();
    auto track = audio::LoopingTrack::open(std::move(*decoder), most_held);
    ASSERT_TRUE(track) << track.error();
    EXPECT_EQ(track->held(), most_held > 1);
    std::vector<std::int16_t> block(12);
    ASSERT_EQ(track->fill(block, [] {}), 12U);
    EXPECT_THAT(block, testing::ElementsAre(0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1));

    // What a Vorbis decoder gives after the seam is what it gave from the start.
    auto vorbis = audio::open_decoder(".ogg", ogg);
    ASSERT_TRUE(vorbis) << vorbis.error();
    auto looped = audio::LoopingTrack::open(std::move(*vorbis), most_held);
    ASSERT_TRUE(looped) << looped.error();
    std::vector<std::int16_t> twice(6000);
    ASSERT_EQ(looped->fill(twice, [] {}), 6000U);
    EXPECT_TRUE(std::ranges::equal(std::span(twice).first(3000), std::span(twice).last(3000)));
    EXPECT_NE(std::ranges::count(twice, 0), 6000) << "a tone, not silence";
  }
}

// The sound fuzz target's find: a WAV of MPEG audio (codec 0x55) whose frames are damaged, which libsndfile's MPEG
// reader gives by how many frames each read asks for.
std::string damaged_mpeg_in_wav() {
  const auto path =
      std::filesystem::path(VESKAR_SOURCE_DIR) / "fuzz/corpus/sound/mp3_in_wav_damaged_read_by_how_much_is_asked.wav";
  return read_file(path, kMebibyte).value_or("");
}

// The samples that `decoder` gives from here to its end, read `frames` frames at a time.
std::vector<std::int16_t> given_to_the_end(audio::Decoder& decoder, std::size_t frames) {
  std::vector<std::int16_t> samples;
  std::vector<std::int16_t> span(frames * decoder.channels());
  for (std::size_t given = 0; (given = decoder.read(span)) > 0;)
    samples.insert(samples.end(), span.begin(), span.begin() + static_cast<std::ptrdiff_t>(given * decoder.channels()));
  return samples;
}

TEST(SoundFiles, AWavIsReadAsLibsndfileGivesIt4096FramesAtATimeWhateverEachReadAsks) {
  // The first four frames of a lame file (96 kbit/s at 44.1 kHz in stereo, 1,152 frames of sound each), then 5,000
  // bytes of the damage in the fuzz target's find, which begins past its first two frames (522 and 523 bytes), under
  // the find's format chunk (codec 0x55). libsndfile gives the first read that it is asked for, which ends inside the
  // fourth frame, then nothing, once, and then what it makes of the damage: where each read ends decides what it gives.
  const std::string find = damaged_mpeg_in_wav();
  const std::size_t data = find.find("data") + 8;
  ASSERT_LT(data, find.size());
  const std::string mp3 =
      test_file("tone_44k_stereo.mp3").substr(0, 313 + 314 + 313 + 314) + find.substr(data + 1045, 5000);
  const std::string wav = wav_file(find.substr(20, 30), static_cast<std::uint32_t>(mp3.size()), mp3);
  const std::vector<std::int16_t> by_4096 = sndfile_read(wav, 4096);
  ASSERT_GT(by_4096.size(), 2U * 4096) << "it goes on past the read that gives nothing";
  ASSERT_NE(sndfile_read(wav, 4097), by_4096);
  for (const std::size_t frames : {1, 1000, 4096, 4097, 10000}) {
    SCOPED_TRACE(frames);
    auto decoder = audio::open_decoder(".wav", wav);
    ASSERT_TRUE(decoder) << decoder.error();
    EXPECT_EQ(given_to_the_end(**decoder, frames), by_4096);
  }
}

TEST(SoundFiles, GiveAfterARewindWhatTheyGaveFromTheirStart) {
  constexpr std::size_t kFrames = 12000;  // three of libsndfile's pieces of 4,096, less a few
  const auto tone = [&](int format, int channels = 1) { return sndfile_tone(format, 8000, channels, kFrames); };
  struct Case {
    std::string name;
    std::string extension;
    std::string bytes;
  };
  const std::vector<Case> cases{
      {"16 bits", ".wav", tone(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2)},
      {"8 bits", ".wav", tone(SF_FORMAT_WAV | SF_FORMAT_PCM_U8)},
      {"floats", ".wav", tone(SF_FORMAT_WAV | SF_FORMAT_FLOAT)},
      {"A-law", ".wav", tone(SF_FORMAT_WAV | SF_FORMAT_ALAW)},
      {"IMA ADPCM", ".wav", tone(SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 2)},
      {"MS ADPCM", ".wav", tone(SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM)},
      // libsndfile cannot seek in these.
      {"GSM 6.10", ".wav", tone(SF_FORMAT_WAV | SF_FORMAT_GSM610)},
      {"G.721", ".wav", tone(SF_FORMAT_WAV | SF_FORMAT_G721_32)},
      {"extensible", ".wav", tone(SF_FORMAT_WAVEX | SF_FORMAT_PCM_24)},
      {"RF64", ".wav", tone(SF_FORMAT_RF64 | SF_FORMAT_DOUBLE)},
      {"Wave64", ".wav", tone(SF_FORMAT_W64 | SF_FORMAT_ULAW)},
      {"AIFF", ".wav", tone(SF_FORMAT_AIFF | SF_FORMAT_PCM_16)},
      {"damaged MPEG", ".wav", damaged_mpeg_in_wav()},
      {"Vorbis", ".ogg", ogg_tone(8000, 6, kFrames)},
      {"Vorbis with a comment of 1 MiB", ".ogg", ogg_with_comment(ogg_tone(8000, 2, kFrames), kMebibyte)},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const auto whole = decoded(test.extension, test.bytes);
    ASSERT_TRUE(whole) << whole.error();
    // Gone back at its start, inside libsndfile's first piece, at its end, inside its second, and at the end.
    for (const std::size_t frames : {std::size_t{0}, std::size_t{1}, std::size_t{4096}, std::size_t{5000}, kFrames}) {
      SCOPED_TRACE(frames);
      auto decoder = audio::open_decoder(test.extension, test.bytes);
      ASSERT_TRUE(decoder) << decoder.error();
      std::vector<std::int16_t> start(frames * (*decoder)->channels());
      (*decoder)->read(start);
      ASSERT_TRUE((*decoder)->rewind());
      EXPECT_EQ(given_to_the_end(**decoder, 4096), whole->samples);
    }
  }
}

TEST(SoundFiles, AnOggGoesBackToItsFirstFrameWithoutReadingItsHeadersAgain) {
  std::string ogg = ogg_with_comment(ogg_tone(8000, 2, 12000), kMebibyte);
  auto decoder = audio::open_decoder(".ogg", ogg);
  ASSERT_TRUE(decoder) << decoder.error();
  const std::vector<std::int16_t> first = given_to_the_end(**decoder, 4096);
  ASSERT_EQ(first.size(), 2U * 12000);
  // The pages of the header packets, the comment's megabyte among them, are those before the first whose granule
  // position says how many frames its packets have ended on. Gone, they could not be read again.
  std::size_t headers = 0;
  while (std::string_view(ogg).substr(headers + 6, 8) == std::string(8, '\0')) headers += ogg_page_size(ogg, headers);
  ASSERT_GT(headers, kMebibyte);
  std::fill_n(ogg.begin(), headers, '\0');
  ASSERT_TRUE((*decoder)->rewind());
  EXPECT_EQ(given_to_the_end(**decoder, 4096), first);
}

// Gives its frames, numbered from 1, then nothing; after `good_starts` starts, nothing at all. One that cannot rewind
// fails to go back to its first frame.
class CountingDecoder final : public audio::Decoder {
 public:
  enum class Rewinds : std::uint8_t { Yes, No };
  CountingDecoder(std::size_t frames, int good_starts, int* reads, Rewinds rewinds = Rewinds::Yes)
      : frames_(frames), starts_(good_starts), reads_(reads), rewinds_(rewinds) {}
  std::uint32_t rate() const override { return 8000; }
  std::uint32_t channels() const override { return 1; }
  std::size_t read(std::span<std::int16_t> samples) override {
    ++*reads_;
    if (starts_ <= 0) return 0;
    const std::size_t given = std::min(samples.size(), frames_ - at_);
    for (std::size_t i = 0; i < given; ++i) samples[i] = static_cast<std::int16_t>(++at_);
    return given;
  }
  bool rewind() override {
    if (rewinds_ == Rewinds::No) return false;
    at_ = 0;
    --starts_;
    return true;
  }

 private:
  std::size_t frames_;
  std::size_t at_ = 0;
  int starts_;
  int* reads_;
  Rewinds rewinds_;
};

audio::LoopingTrack opened(std::unique_ptr<audio::Decoder> decoder, std::size_t most_held_frames) {
  auto track = audio::LoopingTrack::open(std::move(decoder), most_held_frames);
  if (!track) ADD_FAILURE() << track.error();
  return std::move(track.value());
}

TEST(LoopingTracks, StartAgainAtTheEndAndStopOnceTheirStartGivesNothing) {
  int reads = 0;
  int stops = 0;
  const auto stop = [&] { ++stops; };
  // Longer than it may hold: it streams, and its first start is spent on reading its beginning at opening.
  audio::LoopingTrack track = opened(std::make_unique<CountingDecoder>(5, 4, &reads), 3);
  ASSERT_FALSE(track.held());
  std::vector<std::int16_t> block(4);
  ASSERT_EQ(track.fill(block, stop), 4U);
  EXPECT_THAT(block, testing::ElementsAre(1, 2, 3, 4));
  ASSERT_EQ(track.fill(block, stop), 4U);
  EXPECT_THAT(block, testing::ElementsAre(5, 1, 2, 3)) << "from the first frame again";

  track.restart();
  ASSERT_EQ(track.fill(block, stop), 4U);
  EXPECT_THAT(block, testing::ElementsAre(1, 2, 3, 4)) << "restarted";
  EXPECT_EQ(stops, 0);

  // The next start gives nothing: the track stops there, and is not read again.
  EXPECT_EQ(track.fill(block, stop), 1U);
  EXPECT_TRUE(track.stopped());
  EXPECT_EQ(stops, 1);
  const int read_until_then = reads;
  for (int frame = 0; frame < 1000; ++frame) EXPECT_EQ(track.fill(block, stop), 0U);
  EXPECT_EQ(reads, read_until_then);
  EXPECT_EQ(stops, 1);

  const auto silent = audio::LoopingTrack::open(std::make_unique<CountingDecoder>(5, 0, &reads), 3);
  ASSERT_FALSE(silent);
  EXPECT_EQ(silent.error(), "no frame of it decodes from its start");
}

TEST(LoopingTracks, ThatEndWithinWhatMayBeHeldLoopFromMemoryWithoutAskingTheirDecoderAgain) {
  const auto no_stop = [] { ADD_FAILURE() << "a held track never stops"; };
  struct Case {
    std::size_t frames;
    CountingDecoder::Rewinds rewinds;
    std::vector<std::vector<int>> blocks;  // what the fills give, one block after another; a restart before the last
  };
  using enum CountingDecoder::Rewinds;
  const std::vector<Case> cases{
      {1, Yes, {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}}},
      {3, Yes, {{1, 2, 3, 1}, {2, 3, 1, 2}, {1, 2, 3, 1}}},
      {8, Yes, {{1, 2, 3, 4}, {5, 6, 7, 8}, {1, 2, 3, 4}}},  // all it may hold
      {6, No, {{1, 2, 3, 4}, {5, 6, 1, 2}, {1, 2, 3, 4}}},   // its decoder could not start it again
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(fmt::format("{} frames", test.frames));
    int reads = 0;
    audio::LoopingTrack track = opened(std::make_unique<CountingDecoder>(test.frames, 1, &reads, test.rewinds), 8);
    EXPECT_TRUE(track.held());
    const int read_at_opening = reads;
    std::vector<std::int16_t> block(4);
    for (std::size_t fill = 0; fill < test.blocks.size(); ++fill) {
      if (fill + 1 == test.blocks.size()) track.restart();
      ASSERT_EQ(track.fill(block, no_stop), 4U);
      EXPECT_THAT(block, testing::ElementsAreArray(test.blocks[fill]));
    }
    for (int frame = 0; frame < 1000; ++frame) track.fill(block, no_stop);
    EXPECT_EQ(reads, read_at_opening) << "read only at opening";
  }

  int reads = 0;
  EXPECT_FALSE(opened(std::make_unique<CountingDecoder>(9, 2, &reads), 8).held()) << "one frame more streams";
  const auto endless = audio::LoopingTrack::open(std::make_unique<CountingDecoder>(9, 1, &reads, No), 8);
  ASSERT_FALSE(endless);
  EXPECT_EQ(endless.error(),
            "goes on past 8 frames and its decoder cannot go back to its first frame, which a track must do to play "
            "again");
}

TEST(LoopingTracks, OfOneFrameOfARealFileGiveThatFrameOverAndOver) {
  std::string samples;
  for (int channel = 0; channel < 8; ++channel) samples += little_endian(1000 * (channel + 1), 2);
  const std::string eight_channels = wav_header(8000, 16, 8, 1) + samples;
  const std::string vorbis = ogg_tone(8000, 2, 1);
  for (const auto& [extension, bytes] : {std::pair{".wav", eight_channels}, std::pair{".ogg", vorbis}}) {
    SCOPED_TRACE(extension);
    auto decoder = audio::open_decoder(extension, bytes);
    ASSERT_TRUE(decoder) << decoder.error();
    auto first = audio::open_decoder(extension, bytes);
    std::vector<std::int16_t> frame((*first)->channels());
    ASSERT_EQ((*first)->read(frame), 1U);
    std::vector<std::int16_t> after(frame.size());
    ASSERT_EQ((*first)->read(after), 0U) << "one frame, no more";
    if (extension == std::string_view(".wav")) {
      EXPECT_THAT(frame, testing::ElementsAre(1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000));
    }

    audio::LoopingTrack track = opened(std::move(*decoder), 16384);
    ASSERT_TRUE(track.held());
    std::vector<std::int16_t> block(8192 * frame.size(), 7);
    ASSERT_EQ(track.fill(block, [] {}), 8192U);
    for (std::size_t at = 0; at < block.size(); at += frame.size()) {
      ASSERT_TRUE(std::equal(frame.begin(), frame.end(), block.begin() + static_cast<std::ptrdiff_t>(at)))
          << "frame " << at / frame.size();
    }
  }
}

}  // namespace
}  // namespace client::test
