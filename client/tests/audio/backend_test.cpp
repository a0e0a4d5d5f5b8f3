#include <gmock/gmock.h>
#include <raylib.h>

#include "client/tests/support/client_process.hpp"

namespace client::test {
namespace {

using testing::AllOf;
using testing::HasSubstr;

void write_silence(const TempFolder& folder, const std::string& name) {
  std::vector<short> samples(8000);
  const Wave wave{.frameCount = 8000, .sampleRate = 8000, .sampleSize = 16, .channels = 1, .data = samples.data()};
  ASSERT_TRUE(ExportWave(wave, folder.write(name, "").c_str()));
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
