#include "client/src/audio/backend.hpp"

#include <fmt/ranges.h>
#include <gmock/gmock.h>
#include <raylib.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <span>
#include <thread>

#include "client/tests/support/client_process.hpp"
#include "client/tests/support/generated_assets.hpp"

// raylib closes a WAV stream's decoder but does not free it: 408 bytes for each track, once, at exit.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the leak sanitizer's own hook
extern "C" const char* __lsan_default_suppressions() { return "leak:LoadMusicStream\n"; }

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
