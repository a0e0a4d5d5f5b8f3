#include "client/src/audio/backend.hpp"

#include <fmt/ranges.h>
#include <gmock/gmock.h>
#include <raylib.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <span>
#include <thread>

#include "client/tests/audio/simulated_stream.hpp"
#include "client/tests/audio/sound_fixtures.hpp"
#include "client/tests/audio/wav_header.hpp"
#include "client/tests/support/client_process.hpp"
#include "client/tests/support/generated_assets.hpp"

namespace client::test {
namespace {

using testing::AllOf;
using testing::HasSubstr;

// Works in another folder, and comes back.
class WorkingIn {
 public:
  explicit WorkingIn(const std::filesystem::path& folder) : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  WorkingIn(const WorkingIn&) = delete;
  WorkingIn& operator=(const WorkingIn&) = delete;
  ~WorkingIn() {
    std::error_code ignored;
    std::filesystem::current_path(before_, ignored);
  }

 private:
  std::filesystem::path before_;
};

void write_silence(const TempFolder& folder, const std::string& name) {
  std::vector<short> samples(8000);
  const Wave wave{.frameCount = 8000, .sampleRate = 8000, .sampleSize = 16, .channels = 1, .data = samples.data()};
  ASSERT_TRUE(ExportWave(wave, folder.write(name, "").c_str()));
}

// The backend on a device that plays to nobody, with generated sounds, and an ear on what is mixed for that device.
class Speakers : public testing::Test {
 protected:
  struct Heard {
    double samples = 0.0;   // that were not silent
    double loudness = 0.0;  // their mean size
  };

  void SetUp() override {
    write_sounds(assets_.path());
    assets_.write("audio/sfx/parry.wav", "not a sound");
    setenv("VESKAR_ASSETS", (assets_.path() / "audio").c_str(), 1);
    setenv("ALSA_CONFIG_PATH", assets_.write("alsa.conf", "pcm.default { type null }\n").c_str(), 1);
    testing::internal::CaptureStderr();
    backend_ = audio::AudioBackend::init(audio::Logging::Off);
    log_ = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(backend_) << log_;
    AttachAudioMixedProcessor(listen);
  }

  void TearDown() override {
    if (backend_) DetachAudioMixedProcessor(listen);
    unsetenv("VESKAR_ASSETS");
    unsetenv("ALSA_CONFIG_PATH");
  }

  // Plays what has been requested to its end.
  Heard hear() {
    constexpr std::size_t kOutlastsAnySound = 200'000;
    loud_samples_ = 0;
    loud_sum_ = 0.0;
    backend_->pump(requests_);
    const std::size_t end = mixed_samples_ + kOutlastsAnySound;
    while (mixed_samples_ < end) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    requests_.begin_frame(requests_.now + 1000);
    const auto samples = static_cast<double>(loud_samples_);
    return {samples, samples > 0 ? loud_sum_ / samples : 0.0};
  }

  Heard hear(audio::SfxKind kind, double gain = 1.0) {
    requests_.play(kind, std::nullopt, gain);
    return hear();
  }

  // Asks for `track` in `frames` frames 100 ms apart, each after the device has mixed half a second more (it mixes
  // for nobody, as fast as it can); what is heard from the frame `from` on.
  Heard hear_music(std::optional<audio::MusicTrack> track, int frames, int from) {
    constexpr std::size_t kHalfASecond = 48000;  // samples of stereo at 48 kHz
    for (int frame = 0; frame < frames; ++frame) {
      if (frame == from) {
        loud_samples_ = 0;
        loud_sum_ = 0.0;
      }
      requests_.set_music(track);
      requests_.begin_frame(requests_.now + 100);
      backend_->pump(requests_);
      const std::size_t end = mixed_samples_ + kHalfASecond;
      while (mixed_samples_ < end) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto samples = static_cast<double>(loud_samples_);
    return {samples, samples > 0 ? loud_sum_ / samples : 0.0};
  }

  audio::AudioCtl requests_;
  std::string log_;

 private:
  // On the device's thread.
  static void listen(void* stereo, unsigned frames) {
    for (const float sample : std::span(static_cast<const float*>(stereo), 2 * frames)) {
      if (sample == 0.0F) continue;
      ++loud_samples_;
      loud_sum_ = loud_sum_ + std::fabs(sample);
    }
    mixed_samples_ += 2 * frames;
  }

  static inline std::atomic<std::size_t> mixed_samples_;
  static inline std::atomic<std::size_t> loud_samples_;
  static inline std::atomic<double> loud_sum_;

  TempFolder assets_;
  std::optional<audio::AudioBackend> backend_;
};

TEST_F(Speakers, SoundsAreHeardAtTheirVolumeAndPitchAndABrokenOneCostsAWarning) {
  using enum audio::SfxKind;
  EXPECT_EQ(hear().samples, 0);
  const Heard block = hear(Block);
  ASSERT_GT(block.samples, 0);
  EXPECT_NEAR(hear(BoltCycle).samples / block.samples, 1 / 1.6, 0.03) << "the same file, pitched up";

  requests_.sfx_volume = 0.5F;
  const Heard quiet = hear(Block, 0.5);
  EXPECT_NEAR(quiet.loudness / block.loudness, 0.25, 0.01);
  EXPECT_NEAR(quiet.samples / block.samples, 1, 0.03) << "back at its own pitch";

  requests_.play_super_voice("maid");
  EXPECT_GT(hear().samples, 0);

  EXPECT_EQ(hear(Parry).samples, 0);
  EXPECT_THAT(log_, HasSubstr("sfx/parry.wav failed: failed to load sound"));
}

TEST_F(Speakers, ATrackPlaysOverAndOverUntilItHasFadedOut) {
  // Each track is a quarter of a second of a square wave. Heard for seconds after its fade-in, it has started again
  // and again.
  constexpr double kASecond = 2 * 48000;
  EXPECT_GT(hear_music(audio::MusicTrack::Battle, 20, 8).samples, 2 * kASecond);
  EXPECT_EQ(hear_music(std::nullopt, 12, 6).samples, 0) << "faded out and stopped";
  EXPECT_GT(hear_music(audio::MusicTrack::Battle, 12, 8).samples, kASecond) << "and it plays again";
}

// What the device takes from one stream, before its volume: the number of every frame that is not silent, told by its
// two channels as `numbered_frames` writes them, and `kGap` where it took silence in between.
constexpr int kGap = -1;
constexpr int kNumbersOnTheFirst = 8192;

// A WAV of `frames` stereo frames numbered from 1, the number n told by the first channel as 1 + (n - 1) % 8192 and by
// the second as 1 + (n - 1) / 8192: samples below 2^14, which a decoder that reads them as floating point and back
// gives unchanged.
std::string numbered_frames(unsigned rate, std::size_t frames) {
  std::string bytes = wav_header(rate, 16, 2, static_cast<std::uint32_t>(frames));
  for (std::size_t frame = 0; frame < frames; ++frame) {
    bytes += little_endian(1 + frame % kNumbersOnTheFirst, 2) + little_endian(1 + frame / kNumbersOnTheFirst, 2);
  }
  return bytes;
}

// The audio device, open on ALSA's null output for as long as this lives.
class NullAudioDevice {
 public:
  NullAudioDevice() {
    setenv("ALSA_CONFIG_PATH", home_.write("alsa.conf", "pcm.default { type null }\n").c_str(), 1);
    InitAudioDevice();
  }
  NullAudioDevice(const NullAudioDevice&) = delete;
  NullAudioDevice& operator=(const NullAudioDevice&) = delete;
  ~NullAudioDevice() {
    CloseAudioDevice();
    unsetenv("ALSA_CONFIG_PATH");
  }

  // The rate at which the device takes frames: that of a sound loaded into it.
  static unsigned rate() {
    std::int16_t silence = 0;
    const Sound probe = LoadSoundFromWave(
        Wave{.frameCount = 1, .sampleRate = 48000, .sampleSize = 16, .channels = 1, .data = &silence});
    const unsigned rate = probe.stream.sampleRate;
    UnloadSound(probe);
    return rate;
  }

 private:
  TempFolder home_;
};

class StreamEar {
 public:
  explicit StreamEar(const AudioStream& stream) : stream_(stream) { AttachAudioStreamProcessor(stream_, listen); }
  StreamEar(const StreamEar&) = delete;
  StreamEar& operator=(const StreamEar&) = delete;
  ~StreamEar() { DetachAudioStreamProcessor(stream_, listen); }

  // Plays `track` frame after frame, as the backend does, until the device has taken `count` frames that are not
  // silent.
  std::vector<int> hear(audio::TrackStream& track, std::size_t count) {
    {
      const std::scoped_lock lock(mutex_);
      heard_.clear();
      sounding_ = 0;
    }
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < give_up) {
      track.play(1.0F, [] { ADD_FAILURE() << "the track stopped"; });
      const std::scoped_lock lock(mutex_);
      if (sounding_ > count) return heard_;
    }
    ADD_FAILURE() << "the device took too few frames";
    return {};
  }

 private:
  // On the device's thread, in its format: floating-point stereo.
  static void listen(void* stereo, unsigned frames) {
    const std::span samples(static_cast<const float*>(stereo), 2 * std::size_t{frames});
    const std::scoped_lock lock(mutex_);
    for (std::size_t at = 0; at < samples.size(); at += 2) {
      if (samples[at] != 0.0F) {
        const auto sample = [&](std::size_t channel) { return std::lround(samples[at + channel] * 32768.0F) - 1; };
        heard_.push_back(static_cast<int>(sample(1) * kNumbersOnTheFirst + sample(0) + 1));
        ++sounding_;
      } else if (heard_.empty() || heard_.back() != kGap) {
        heard_.push_back(kGap);
      }
    }
  }

  static inline std::mutex mutex_;
  static inline std::vector<int> heard_;
  static inline std::size_t sounding_ = 0;
  AudioStream stream_;
};

// Where the frames heard first differ from the track's first `count` frames, as "frame n: heard a, not b"; empty when
// none does. The device's converter keeps the last frame it was given, and when a stopped stream starts again it may
// give that frame first: a first frame out of place is passed over when the next is the track's first.
std::string first_difference(const std::vector<int>& heard, std::size_t frames, std::size_t count) {
  std::vector<int> sounding;
  std::ranges::copy_if(heard, std::back_inserter(sounding), [](int frame) { return frame != kGap; });
  if (sounding.size() > 1 && sounding[0] != 1 && sounding[1] == 1) sounding.erase(sounding.begin());
  for (std::size_t frame = 0; frame < std::min(count, sounding.size()); ++frame) {
    const auto due = static_cast<int>(frame % frames + 1);
    if (sounding[frame] == due) continue;
    return fmt::format(
        "frame {}: heard {}, not {}: {}", frame, sounding[frame], due,
        fmt::join(sounding.begin() + static_cast<std::ptrdiff_t>(frame - std::min<std::size_t>(frame, 3)),
                  sounding.begin() + static_cast<std::ptrdiff_t>(std::min(frame + 6, sounding.size())), " "));
  }
  return sounding.size() < count ? fmt::format("{} frames heard, not {}", sounding.size(), count) : "";
}

TEST(TrackStreams, GiveTheDeviceEveryFrameFromTheFirstWhenTheyStartAndStartAgain) {
  const NullAudioDevice device;
  ASSERT_TRUE(IsAudioDeviceReady());
  // At the device's own rate and in stereo, so that it takes each 16-bit sample x as x / 32768.
  const unsigned rate = NullAudioDevice::rate();

  // Frames numbered from 1: one track that streams, and one short enough to be held.
  for (const std::size_t frames : {std::size_t{40000}, std::size_t{3000}}) {
    SCOPED_TRACE(fmt::format("{} frames", frames));
    const std::string bytes = numbered_frames(rate, frames);
    auto decoder = audio::open_decoder(".wav", bytes);
    ASSERT_TRUE(decoder) << decoder.error();
    auto track = audio::LoopingTrack::open(std::move(*decoder), audio::TrackStream::kMostHeldFrames);
    ASSERT_TRUE(track) << track.error();
    ASSERT_EQ(track->held(), frames < audio::TrackStream::kMostHeldFrames);
    const std::unique_ptr<audio::TrackStream> stream = audio::TrackStream::open(std::move(*track));
    ASSERT_TRUE(stream);
    StreamEar ear(stream->stream());

    // Past its end, into its second time through: every frame, in order.
    EXPECT_EQ(first_difference(ear.hear(*stream, frames + 10000), frames, frames + 10000), "") << "started";
    // As when the battle's music has faded out for the lobby, and the battle begins again.
    stream->stop();
    EXPECT_EQ(first_difference(ear.hear(*stream, 20000), frames, 20000), "") << "started again";
  }
}

// Gives the frames of `numbered_frames`, but every `every`th read stops after `most` of them where it was asked for
// more, before the end, and says so, as a decoder that bounds its reads does over junk. Its reads are counted.
class HaltingDecoder final : public audio::Decoder {
 public:
  HaltingDecoder(unsigned rate, std::size_t frames, std::size_t most, int every)
      : rate_(rate), frames_(frames), most_(most), every_(every) {}
  std::uint32_t rate() const override { return rate_; }
  std::uint32_t channels() const override { return 2; }
  std::size_t read(std::span<std::int16_t> samples) override {
    const std::size_t asked = samples.size() / 2;
    std::size_t given = std::min(asked, frames_ - at_);
    if (++reads_ % every_ == 0) given = std::min(given, most_);
    paused_ = given < asked && at_ + given < frames_;
    for (std::size_t frame = 0; frame < given; ++frame, ++at_) {
      samples[2 * frame] = static_cast<std::int16_t>(1 + at_ % kNumbersOnTheFirst);
      samples[2 * frame + 1] = static_cast<std::int16_t>(1 + at_ / kNumbersOnTheFirst);
    }
    return given;
  }
  bool paused() const override { return paused_; }
  bool rewind() override {
    at_ = 0;
    return true;
  }
  int reads() const { return reads_; }

 private:
  unsigned rate_;
  std::size_t frames_;
  std::size_t most_;
  int every_;
  std::size_t at_ = 0;
  int reads_ = 0;
  bool paused_ = false;
};

TEST(TrackStreams, GoOnFromWhereTheirDecoderStoppedShort) {
  const NullAudioDevice device;
  ASSERT_TRUE(IsAudioDeviceReady());
  // At the device's own rate and in stereo, so that it takes each 16-bit sample x as x / 32768.
  const unsigned rate = NullAudioDevice::rate();

  constexpr std::size_t kFrames = 40000;
  auto track = audio::LoopingTrack::open(std::make_unique<HaltingDecoder>(rate, kFrames, 300, 2),
                                         audio::TrackStream::kMostHeldFrames);
  ASSERT_TRUE(track) << track.error();
  const std::unique_ptr<audio::TrackStream> stream = audio::TrackStream::open(std::move(*track));
  ASSERT_TRUE(stream);
  StreamEar ear(stream->stream());
  // Every frame in order, into its second time through: a block filled short is filled on from where it stopped.
  EXPECT_EQ(first_difference(ear.hear(*stream, kFrames + 10000), kFrames, kFrames + 10000), "");
}

TEST(TrackStreams, AreFilledTwiceAnUpdateAtMostAndGivenWholeBlocksOnly) {
  // 10 s, of which every read gives half a block at most.
  auto halting = std::make_unique<HaltingDecoder>(48000, 480000, audio::TrackStream::kBlockFrames / 2, 1);
  const HaltingDecoder& decoder = *halting;
  auto track = audio::LoopingTrack::open(std::move(halting), audio::TrackStream::kMostHeldFrames);
  ASSERT_TRUE(track) << track.error();
  ASSERT_FALSE(track->held());
  const int opening = decoder.reads();
  const auto reads = [&] { return decoder.reads() - opening; };
  SimulatedStream stream(*track);
  constexpr std::size_t kBlockSamples = 2 * audio::TrackStream::kBlockFrames;
  // Each block takes two fills of half a block. A fill that leaves its block short ends the update, and the block is
  // filled on in the next, which gives it whole and begins the next block with a second fill; the device is given no
  // half block. Once it holds two blocks, an update reads nothing.
  stream.update();
  EXPECT_EQ(reads(), 1);
  EXPECT_EQ(stream.given().size(), 0U);
  stream.update();
  EXPECT_EQ(reads(), 3);
  EXPECT_EQ(stream.given().size(), kBlockSamples);
  stream.update();
  EXPECT_EQ(reads(), 4);
  EXPECT_EQ(stream.given().size(), 2 * kBlockSamples);
  stream.update();
  EXPECT_EQ(reads(), 4);
  EXPECT_EQ(stream.most_fills_of_a_block(), 2);
}

TEST(HostileSounds, AreSkippedWithALineThatSaysWhyAndHonestOnesLoad) {
  const std::string tone_ogg = test_file("tone.ogg");  // 0.5 s at 22050 Hz
  const std::string cut_mp3 = test_file("cut.mp3");    // the first 2000 bytes of a longer MP3
  ASSERT_EQ(tone_ogg.size(), 4030U);
  ASSERT_EQ(cut_mp3.size(), 2000U);
  const std::string unknown_format = wav_file(wav_format(0xFFFE, 44100, 16, 2) + little_endian(22, 2) +
                                                  little_endian(16, 2) + little_endian(3, 4) + std::string(16, '\x77'),
                                              4000, std::string(4000, '\x10'));
  struct Case {
    std::string name;
    std::string bytes;
    std::string line;  // after "failed: "; empty for one that loads
  };
  const std::vector<Case> cases{
      {"sfx/sword_hit.wav", wav_header(1, 8, 1, 11185) + std::string(11185, '\x80'),
       "decodes to more than 120 frames at 1 Hz, longer than the 120 s that a sound may last"},
      {"sfx/spear_hit.wav", wav_header(8000, 8, 1, 121 * 8000) + std::string(121 * 8000, '\x80'),
       "decodes to more than 960000 frames at 8000 Hz, longer than the 120 s that a sound may last"},
      {"sfx/dagger_hit.wav", wav_header(8000, 8, 1, 120 * 8000) + std::string(120 * 8000, '\x80'), ""},
      {"sfx/explosion.wav", wav_header(44100, 16, 6, 100) + std::string(1200, '\0'), ""},
      // Its data chunk declares more than follows: what does follow is the sound.
      {"sfx/graze.wav", wav_header(44100, 16, 1, 44100) + std::string(100, '\0'), ""},
      {"sfx/block.ogg", tone_ogg, ""},
      {"sfx/parry.ogg", ogg_with_vendor_length(tone_ogg, 700'000'000), "failed to load sound"},
      {"sfx/respawn.wav", wav_header(44100, 16, 2, 0), "failed to load sound"},
      {"sfx/combo_ender.ogg", ogg_without_audio(tone_ogg), "failed to load sound"},
      // Its last frames are cut off: partly written.
      {"sfx/death.mp3", cut_mp3, ""},
      // A stream of either would look for a frame again in every frame.
      {"music/music_battle.wav", unknown_format, "music could not be loaded from file"},
      {"music/music_hub.ogg", ogg_without_audio(tone_ogg), "no frame of it decodes from its start"},
      {"music/music_menu.wav", wav_header(0x7FFFFFFF, 16, 1, 1000) + std::string(2000, '\x10'),
       "plays at 2147483647 Hz, more than the 384000 Hz that a sound may have"},
      {"music/music_intro.ogg", ogg_with_vendor_length(tone_ogg, 0x7FFFFFF0), "no frame of it decodes from its start"},
      {"voice/star.wav", "RIFF", "failed to load sound"},
  };
  const TempFolder assets;
  for (const Case& test : cases) assets.write("audio/" + test.name, test.bytes);
  setenv("VESKAR_ASSETS", (assets.path() / "audio").c_str(), 1);
  setenv("ALSA_CONFIG_PATH", assets.write("alsa.conf", "pcm.default { type null }\n").c_str(), 1);
  testing::internal::CaptureStderr();
  std::optional<audio::AudioBackend> backend = audio::AudioBackend::init(audio::Logging::On);
  const std::string log = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(backend) << log;

  for (const Case& test : cases) {
    const std::string path = (assets.path() / "audio" / test.name).string();
    if (test.line.empty()) {
      EXPECT_THAT(log, testing::ContainsRegex(fmt::format("(sfx|music) [a-z_]+ <- {}\n", path)));
    } else {
      EXPECT_THAT(log, HasSubstr(fmt::format("[audio] load {0} failed: {1}\npath: {0}\n", path, test.line)));
    }
  }
  EXPECT_THAT(log, HasSubstr("device ready: 5 sfx + 0 music + 0 voice loaded from"));

  // Every frame plays what loaded, for many frames; the tracks that did not load play nothing and are not read.
  audio::AudioCtl requests;
  for (const audio::MusicTrack track : game::json::enum_values<audio::MusicTrack>()) {
    requests.set_music(track);
    for (int frame = 0; frame < 300; ++frame) {
      requests.begin_frame(requests.now + 16.0);
      requests.play(audio::SfxKind::Block);
      backend->pump(requests);
    }
  }
  backend.reset();
  unsetenv("VESKAR_ASSETS");
  unsetenv("ALSA_CONFIG_PATH");
}

TEST(AudioFolder, IsLookedForInTheChosenFolderThenNearTheWorkingFolderThenNearTheProgram) {
  // Folders below a fresh root; a name ending in ".txt" is a file. The program is in p1/p2/p3/bin, and the work is done
  // in w1/w2/w3.
  struct Case {
    std::vector<std::string> made;
    std::string chosen;  // below the root; empty leaves VESKAR_ASSETS unset
    std::string found;   // as the search gives it; "<root>" and "<bin>" stand for those folders; empty for none
  };
  const std::vector<Case> cases{
      {{"mine", "w1/w2/w3/assets/audio"}, "mine", "<root>/mine"},
      {{"mine.txt", "w1/w2/w3/assets/audio"}, "mine.txt", "assets/audio"},
      {{"w1/w2/w3/assets/audio"}, "missing", "assets/audio"},
      {{"w1/w2/assets/audio", "w1/assets/audio"}, "", "../assets/audio"},
      {{"w1/assets/audio", "p1/p2/p3/bin/assets/audio"}, "", "../../assets/audio"},
      {{"assets/audio"}, "", ""},
      {{"w1/w2/w3/assets"}, "", ""},
      {{"w1/w2/w3/assets/audio.txt"}, "", ""},
      {{"p1/p2/p3/bin/assets/audio", "p1/assets/audio"}, "", "<bin>/assets/audio"},
      {{"p1/assets/audio"}, "", "<bin>/../../../assets/audio"},
      {{"p1/p2/assets/audio"}, "", ""},
      {{"p1/p2/p3/assets/audio"}, "", ""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(fmt::format("{} with {}", fmt::join(test.made, ", "), test.chosen));
    const TempFolder root;
    for (const char* always : {"w1/w2/w3", "p1/p2/p3/bin"}) std::filesystem::create_directories(root.path() / always);
    for (const std::string& made : test.made) {
      if (made.ends_with(".txt")) {
        root.write(made, "");
      } else {
        std::filesystem::create_directories(root.path() / made);
      }
    }
    if (test.chosen.empty()) {
      unsetenv("VESKAR_ASSETS");
    } else {
      setenv("VESKAR_ASSETS", (root.path() / test.chosen).c_str(), 1);
    }
    const WorkingIn working(root.path() / "w1/w2/w3");
    const std::filesystem::path program = root.path() / "p1/p2/p3/bin";

    std::string expected = test.found;
    const bool beside_the_program = expected.starts_with("<bin>");
    if (expected.starts_with("<root>")) expected.replace(0, 6, root.path().string());
    if (beside_the_program) expected.replace(0, 5, program.string());
    EXPECT_EQ(audio::find_audio_folder(program).value_or("").string(), expected);
    EXPECT_EQ(audio::find_audio_folder({}).value_or("").string(), beside_the_program ? "" : expected)
        << "where the program is is not known";
  }
  unsetenv("VESKAR_ASSETS");
}

TEST(AudioFolder, WithoutOneTheGameIsSilentAndTheDeviceStaysOpen) {
  const TempFolder home;
  const WorkingIn working(home.path());
  unsetenv("VESKAR_ASSETS");
  setenv("ALSA_CONFIG_PATH", home.write("alsa.conf", "pcm.default { type null }\n").c_str(), 1);
  testing::internal::CaptureStderr();
  const std::optional<audio::AudioBackend> backend = audio::AudioBackend::init(audio::Logging::On);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(backend);
  EXPECT_THAT(log, HasSubstr("[audio] assets/audio not found near cwd or exe — audio disabled\n"));
  EXPECT_TRUE(IsAudioDeviceReady());
  CloseAudioDevice();
  unsetenv("ALSA_CONFIG_PATH");
}

TEST(WindowAudio, LoadsWhatItCanAndPlaysTheBattleMusic) {
  const TempFolder home;
  home.write(".asoundrc", "pcm.!default { type null }\n");
  home.write("quit.json", R"({"actions":[{"at_ms":300,"type":"quit"}]})");
  for (const char* name : {"sfx/block.wav", "voice/star.wav", "voice/star_super.wav", "music/music_battle.wav"}) {
    write_silence(home, std::string("sound/") + name);
  }
  home.write("sound/sfx/parry.wav", "not a sound");
  home.write("sound/voice/LOUD.WAV", "ignored");

  const ClientRun run = run_client(home, {"--practice", "--render3d", "off", "--log-audio", "--script", "quit.json"},
                                   {"VESKAR_ASSETS=sound"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_THAT(run.err,
              AllOf(HasSubstr("[audio] device ready: 1 sfx + 1 music + 1 voice loaded from sound (some sfx missing)"),
                    HasSubstr("[audio] load sound/sfx/parry.wav failed: failed to load sound"),
                    HasSubstr("[audio] load sound/music/music_hub.mp3 failed"),
                    HasSubstr("[audio] voice star <- sound/voice/star_super.wav"),
                    HasSubstr("music stream start: music_battle")));
}

}  // namespace
}  // namespace client::test
