// The real program in a window, as a player meets it.
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <sys/stat.h>

#include "client/src/audio/requests.hpp"
#include "client/tests/support/generated_assets.hpp"
#include "client/tests/support/running_client.hpp"

namespace client::test {
namespace {

using State = RunningClient::State;
using testing::HasSubstr;

constexpr Color kButtonFill = gfx::rgb(28, 30, 44);
constexpr Vec2 kOnExitButton{1130, 18};

const State& own_unit(const State& state) {
  for (const State& unit : state.at("frame").at("units")) {
    if (unit.at("id") == state.at("playerId")) return unit;
  }
  throw std::runtime_error("no own unit in " + state.dump());
}

// By then the camera has flown down and settled.
bool is_under_way(const State& state) {
  return state.at("tMs") > 2800 && !state.at("frame").is_null() && state.at("frame").value("preRoundCountdown", 0) == 0;
}

TEST(WindowPlay, PracticeShowsTheOwnUnitInEveryViewWithAndWithoutArt) {
  for (const std::string view : {"off", "iso", "tps"}) {
    for (const bool with_art : {false, true}) {
      const std::string name = fmt::format("practice_{}_{}", view, with_art ? "art" : "plain");
      SCOPED_TRACE(name);
      RunningClient client({"--practice", "--render3d", view, "--screenshot-every-ms", "400"},
                           with_art ? generated_assets() : "");
      const State state = client.wait_for(is_under_way);
      const Screenshot shot = client.next_screenshot();
      shot.keep(name);
      EXPECT_THAT(client.log(), HasSubstr(with_art ? "[client] graphics=Fancy\n" : "[client] graphics=Simple\n"));

      // The flat view shows the whole arena; iso centres the unit; third person has it low and left of the middle.
      const Vec2 ground{own_unit(state).at("x").get<double>(), own_unit(state).at("y").get<double>()};
      const Rect body = view == "off"   ? Rect::around(Vec2{160, 80} + ground * 1.6, {40, 40})
                        : view == "iso" ? Rect{620, 440, 40, 60}
                                        : Rect{440, 480, 200, 220};
      EXPECT_GT(shot.count(with_art ? kSpriteCoat : gfx::kOwnColor, body), 300);
      EXPECT_EQ(shot.at(kOnExitButton), kButtonFill);
      if (view == "off") {
        EXPECT_EQ(shot.at({1110, 870}), gfx::rgb(22, 22, 34)) << "the floor";
      }
      if (view == "tps") {
        EXPECT_GT(shot.at({651, 384}).r, 230) << "the reticle";
      }
    }
  }
}

TEST(WindowPlay, KeysAndMouseMoveSwingAndPause) {
  RunningClient client({"--practice", "--render3d", "off", "--mute", "--screenshot-every-ms", "500"});
  const double start = own_unit(client.wait_for(is_under_way)).at("x");

  client.operate("keydown a");
  client.wait_for([&](const State& state) { return own_unit(state).at("x") < start - 20; });
  client.operate("keyup a mousemove 1270 480");

  // A swing may begin and end between two lines of the dump, so the clicking goes on until one is caught.
  // Each click comes later after its line than the last, or all of them might fall into that gap.
  int lines = 0;
  const State swinging = client.wait_for([&](const State& state) {
    const int delay_ms = lines / 2 % 6 * 40;
    client.operate(lines++ % 2 == 0 ? fmt::format("sleep {} mousedown 1", delay_ms / 1000.0) : "mouseup 1");
    return !state.at("frame").at("swings").empty();
  });
  const State& swing = swinging.at("frame").at("swings").front();
  EXPECT_EQ(swing.at("sourceId"), swinging.at("playerId"));
  EXPECT_GT(std::cos(swing.at("angle").get<double>()), 0.8) << "toward the mouse";

  const auto is_paused = [](const State& state) { return state.at("sceneDetail").at("pauseMenu") == true; };
  client.operate("mouseup 1 keydown Escape");
  const State paused = client.wait_for(is_paused);
  const Screenshot shot = client.next_screenshot();
  shot.keep("practice_paused");
  EXPECT_EQ(shot.at({510, 450}), kButtonFill);
  EXPECT_EQ(client.wait_for(is_paused).at("frame").at("tick"), paused.at("frame").at("tick"));

  client.operate("keyup Escape mousemove 640 466 mousedown 1");
  client.wait_for([&](const State& state) { return state.at("frame").at("tick") > paused.at("frame").at("tick"); });
  client.operate("mouseup 1");
}

TEST(WindowPlay, ClicksFindTheirButtonInAWindowOfAnotherShape) {
  RunningClient client({"--practice", "--render3d", "off", "--mute"});
  const auto pause_is = [](bool open) {
    return [open](const State& state) { return state.at("sceneDetail").at("pauseMenu") == open; };
  };
  client.wait_for(pause_is(false));
  client.operate("search --name '^Veskar$' windowsize --sync 1040 480 key Escape");
  client.wait_for(pause_is(true));

  // Half the size, behind a bar of 200 pixels: the middle of RESUME.
  client.operate("search --name '^Veskar$' mousemove --window %1 520 233 mousedown 1");
  client.wait_for(pause_is(false));
  client.operate("mouseup 1");
}

TEST(WindowPlay, BrokenArtAndSoundCostAWarningEachAndTheGameGoesOn) {
  const TempFolder assets;
  write_art(assets.path());
  write_sounds(assets.path());
  assets.write("sprites/maid.png", "torn");
  const std::string sound = assets.write(fmt::format("audio/sfx/{}.wav", audio::sfx_specs().front().stem), "RIFF");
  const std::string music = assets.write("audio/music/music_battle.wav", "");

  RunningClient client({"--practice", "--render3d", "off", "--screenshot-every-ms", "500"}, assets.path());
  client.wait_for(is_under_way);
  const Screenshot shot = client.next_screenshot();
  EXPECT_GT(shot.count(gfx::kOwnColor), 800) << "the maid falls back to her disc";
  EXPECT_GT(shot.count(kSpriteCoat), 100) << "the dummy keeps its sprite";
  EXPECT_THAT(client.log(), HasSubstr("[gfx] WARNING: atlas 'maid' skipped: load image "));
  EXPECT_THAT(client.log(), HasSubstr("[audio] load " + sound + " failed: "));
  EXPECT_THAT(client.log(), HasSubstr("[audio] load " + music + " failed: "));
  EXPECT_THAT(client.log(), HasSubstr(" (some sfx missing)\n"));
}

// A pipe opened for reading waits for a writer that never comes: every picture and sound is read as other files are.
TEST(WindowPlay, PipesAmongTheArtAndTheSoundsCostAWarningEachAndTheGameGoesOn) {
  const TempFolder assets;
  write_art(assets.path());
  write_sounds(assets.path());
  const std::vector<std::string> pipes{"sprites/maid.png", "sprites/portraits/portrait_maid_select.png",
                                       "menu/rooftop_seq/frame_01.png", "intro/maid_f0.png",
                                       "audio/voice/maid_super.wav"};
  std::vector<std::string> paths;
  for (const std::string& name : pipes) {
    const std::filesystem::path path = assets.path() / name;
    std::filesystem::remove(path);
    ASSERT_EQ(mkfifo(path.c_str(), S_IRUSR | S_IWUSR), 0) << name;
    paths.push_back(path.string());
  }

  RunningClient client({"--render3d", "off"}, assets.path());
  client.wait_for([](const State& state) { return state.at("scene") == "Lobby"; });
  const std::string log = client.log();
  for (const std::string& line :
       {"[gfx] WARNING: atlas 'maid' skipped: load image " + paths[0] + ": not a regular file\n",
        "[gfx] WARNING: portrait 'portrait_maid_select' skipped: not a regular file.\npath: " + paths[1] + "\n",
        "[gfx] WARNING: menu seq frame '" + paths[2] + "' skipped: not a regular file.\n",
        "[intro] load " + paths[3] + " failed: not a regular file.\npath: " + paths[3] + " — skipping intro\n",
        "[audio] load " + paths[4] + " failed: not a regular file\npath: " + paths[4] + "\n"}) {
    EXPECT_THAT(log, HasSubstr(line));
  }
  EXPECT_THAT(log, HasSubstr(" portraits=21\n")) << "all the others";
}

}  // namespace
}  // namespace client::test
