#include "client/src/app/app.hpp"

#include <gmock/gmock.h>

#include <fmt/format.h>

#include <future>
#include <ranges>
#include <thread>

#include "client/src/scenes/battle/battle_scene.hpp"
#include "client/src/scenes/battle/layout.hpp"
#include "client/src/scenes/battle/tree_layout.hpp"
#include "client/src/text.hpp"
#include "client/tests/support/inputs.hpp"
#include "client/tests/support/test_server.hpp"

namespace client::test {
namespace {

using testing::ElementsAre;
using namespace scenes::battle;
using namespace std::chrono_literals;

InputFrame click(Vec2 at) {
  InputFrame input;
  input.mouse = at;
  input.left_pressed = true;
  return input;
}

class AppInPractice : public testing::Test {
 protected:
  void step(const InputFrame& input = {}, std::vector<AppAction> actions = {}) {
    app.update(input, std::move(actions), 16);
  }
  void press(bool InputFrame::* key) {
    InputFrame input;
    input.*key = true;
    step(input);
  }
  LocalFrameSource& source() { return *app.shared().frame_source.local(); }
  std::uint64_t tick() { return source().current_frame()->tick; }

  App app{{.practice = PracticeLayout::OpenArena, .render3d = Render3d::Off}, "me", UserFiles()};
};

TEST_F(AppInPractice, EscapeStopsTheBattleUntilResumeIsClicked) {
  step();
  press(&InputFrame::escape);
  const std::uint64_t paused_at = tick();
  step(click({780, 450}));
  step();
  EXPECT_EQ(tick(), paused_at);
  step(click({500, 440}));
  EXPECT_EQ(tick(), paused_at + 1);
}

TEST_F(AppInPractice, TheSandboxTreeSwitchesNodesOfTheChosenCharacter) {
  step({}, {action::SelectCharacter{CharacterKey::Heiress}, action::PracticeStart{}, action::OpenSkillTree{}});
  const TreeLayoutNode& node = tree_layout_for(game::types::UnitClass::Heiress).nodes.at(2);
  step(click(node.box.centre()));
  EXPECT_EQ(app.shared().status, fmt::format("ON: {}", node.def->name));
  ASSERT_TRUE(source().skill_build());
  EXPECT_TRUE(source().skill_build()->has_node(node.def->id));

  step(click(kTreeResetButton.centre()));
  EXPECT_FALSE(source().skill_build());
  step(click(kTreeCloseButton.centre()));
  EXPECT_EQ(app.scene().observable()["skillTreeOpen"], false);
  EXPECT_EQ(app.scene().observable()["pauseMenu"], true);
}

TEST_F(AppInPractice, TheAidsReachTheSimulation) {
  step({}, {action::SetDummyMode{game::types::DummyMode::Tech}});
  press(&InputFrame::practice_cycle);
  EXPECT_EQ(app.shared().status, "dummy mode: none");
  press(&InputFrame::practice_fill_meters);
  EXPECT_EQ(source().current_frame()->find_unit("me")->super_meter, 100);
  press(&InputFrame::practice_reset);
  EXPECT_EQ(tick(), 1U);
}

TEST_F(AppInPractice, TheExitButtonIgnoresACapturedCursor) {
  InputFrame attack = click(kPracticeExitButton.centre());
  attack.cursor_hidden = true;
  step(attack);
  EXPECT_EQ(app.scene().name(), "Battle");

  step(click(kPracticeExitButton.centre()));
  EXPECT_EQ(app.scene().name(), "Lobby");
  EXPECT_EQ(app.shared().frame_source.name(), "predicted");
  EXPECT_EQ(app.shared().audio.music, audio::MusicTrack::Menu);
}

// Takes one message and gives way to another of its kind.
class RelayScene final : public scenes::Scene {
 public:
  explicit RelayScene(std::vector<std::string>& heard) : heard_(heard) {}

  scenes::NextScene update(Shared& shared, scenes::SceneFrame& frame) override {
    const auto message = frame.server_messages.take();
    if (!message) return nullptr;
    heard_.push_back(message->as<protocol::server_msg::Error>()->message);
    if (heard_.back() == "leave") shared.exit_to_lobby();
    return std::make_unique<RelayScene>(heard_);
  }
  std::string_view name() const override { return "Relay"; }
  void draw(const Shared&) const override {}
  game::json::Value observable() const override { return {}; }
  audio::MusicTrack music() const override { return audio::MusicTrack::Menu; }

 private:
  std::vector<std::string>& heard_;
};

TEST(App, MessagesBehindASceneSwitchReachTheNextSceneUnlessThePlayerLeft) {
  Listener server([](ServerSocket& socket) {
    socket.accept_upgrade();
    std::string burst;
    for (const char* text : {"one", "two", "leave", "stale"}) {
      const std::string message = fmt::format(R"({{"type":"error","message":"{}"}})", text);
      burst += frame_header(Opcode::Text, message.size()) + message;
    }
    socket.send_raw(burst);
    while (const auto ping = socket.receive()) socket.send(R"({"type":"pong","t":0})");
  });
  std::vector<std::string> heard;
  App app({.online = {.server = server.url()}}, "me", UserFiles());
  app.switch_to(std::make_unique<RelayScene>(heard));
  ASSERT_TRUE(app.shared().connect_game());
  // The pong comes behind the burst, so all four messages are waiting for one update.
  ASSERT_TRUE(eventually([&] { return app.shared().game->round_trip_us() > 0; }));

  for (int update = 0; update < 6; ++update) app.update({}, {}, 16);
  EXPECT_THAT(heard, ElementsAre("one", "two", "leave"));
}

TEST(App, ACampaignRoundIsAskedForOnceItsRoomExistsAndALostServerIsReported) {
  TestServer server;
  App app({.online = {.server = server.url()}}, "Me", UserFiles());
  app.switch_to(scenes::make_battle());
  Shared& shared = app.shared();
  const auto update_until = [&](auto done) {
    return eventually([&] {
      app.update({}, {}, 16);
      return done();
    });
  };
  shared.character = 7;
  shared.campaign_run = CampaignRun{.difficulty = Difficulty::Hard};
  ASSERT_TRUE(shared.begin_campaign_online());
  shared.room.round_on_create = true;
  ASSERT_TRUE(update_until([&] { return shared.status == "Round start"; }));

  const auto requests = server.with_games([](GameServer& games) { return games.requests_of("Me"); });
  ASSERT_EQ(requests.size(), 2U);
  EXPECT_EQ(protocol::to_json(requests[0]), R"({"type":"create_game","code":"campaign-me","maxPlayers":2})");
  EXPECT_EQ(protocol::to_json(requests[1]),
            R"({"type":"start_campaign_battle","difficulty":"hard","playerClass":"star","winsNeeded":1})");

  server.stop();
  ASSERT_TRUE(update_until([&] { return !shared.game; }));
  EXPECT_EQ(shared.status, "game connection lost");
  EXPECT_FALSE(shared.room.game_room_ready);
  ASSERT_TRUE(shared.begin_practice_online());
  ASSERT_TRUE(update_until([&] { return !shared.game; }));
  EXPECT_THAT(shared.status, testing::StartsWith("game connect failed: "));
  EXPECT_FALSE(shared.practice_online);
}

// The connection opens on its socket thread: the frames go on while a server leaves the opening unanswered, until the
// opening gives up. No key leaves a waiting page meanwhile: Escape, pressed in every other frame, changes nothing.
TEST(App, FramesGoOnWhileAConnectionOpensUntilItGivesUpAndEscapeLeavesNoWaitingPage) {
  Listener silent([](ServerSocket& socket) { socket.stay_silent(); });
  const auto lobby_page = [](const App& app) { return app.scene().observable()["lobbyState"]; };
  const auto start = [&](const std::string& scheme, AppAction request) {
    auto app = std::make_unique<App>(Options{.online = {.server = scheme + silent.url().substr(2)}}, "me", UserFiles());
    app->switch_to(scenes::make_lobby());
    app->update({}, {std::move(request)}, 16);
    return app;
  };
  const auto frame = [](App& app, int number) {
    app.update(number % 2 == 0 ? pressing(&InputFrame::escape) : InputFrame(), {}, 16);
    std::this_thread::sleep_for(16ms);
  };

  for (const std::string scheme : {"ws", "wss"}) {
    SCOPED_TRACE(scheme);
    const auto app = start(scheme, action::CreateRoom{});
    Shared& shared = app->shared();
    int frames_while_opening = 0;
    for (; shared.signal && frames_while_opening < 100'000; ++frames_while_opening) {
      EXPECT_EQ(lobby_page(*app), "SignalWaiting");
      EXPECT_EQ(shared.status, "Creating CLASSIC 1V1 room...");
      frame(*app, frames_while_opening);
    }
    EXPECT_GE(frames_while_opening, 60) << "a second of frames at least, of the five that the opening is given";
    EXPECT_THAT(shared.status,
                testing::AllOf(testing::StartsWith("signal connect failed: "), testing::HasSubstr("timed out")));
    EXPECT_EQ(lobby_page(*app), "Menu");
  }

  const auto app = start("ws", action::PracticeOnlineStart{});
  for (int number = 0; number < 20; ++number) frame(*app, number);
  EXPECT_TRUE(app->shared().game);
  EXPECT_EQ(lobby_page(*app), "GameConnecting");
  EXPECT_EQ(app->shared().status, "PRACTICE ONLINE - creating solo room...");
}

// A server can switch the scene every frame. The first ten switches are written, then one each half second of the app's
// clock, and the lines between count those left out, so that every switch is still accounted for.
TEST(App, ScenesSwitchedEveryFrameWriteALineEachHalfSecondAndCountTheRest) {
  constexpr int kFrames = 1000;  // 16 s
  testing::internal::CaptureStderr();
  {
    App app({}, "me", UserFiles());
    app.switch_to(scenes::make_lobby());  // at 0 ms
    for (int frame = 1; frame <= kFrames; ++frame) {
      if (frame % 2 == 1) {
        app.receive(protocol::server_msg::PlacementStart{});
      } else {
        app.receive(protocol::server_msg::BattleStart{});
      }
      app.update({}, {}, 16);
      ASSERT_EQ(app.scene().name(), frame % 2 == 1 ? "Placement" : "Battle");
    }
  }
  const std::string log = testing::internal::GetCapturedStderr();

  std::size_t written = 0;
  std::size_t left_out = 0;
  for (const std::string_view line : std::views::split(std::string_view(log), '\n') |
                                         std::views::transform([](auto part) { return std::string_view(part); })) {
    if (line.starts_with("[app] scene ")) ++written;
    if (line.starts_with("[app] ") && line.ends_with(" more scene changes not logged"))
      left_out += *parse_unsigned<std::size_t>(line.substr(6, line.find(' ', 6) - 6));
  }
  // Ten lines up to 144 ms; then at 656 ms, the first frame 500 ms after, and every 512 ms up to 15,504 ms: 30 more.
  EXPECT_EQ(written, 40U);
  EXPECT_EQ(written + left_out, kFrames + 1U);
}

// A server that stops reading: what is sent piles up until the connection ends, and the player is told.
TEST(App, AServerThatReadsNothingIsLostOnceTooMuchWaitsToBeSent) {
  std::promise<void> done;
  Listener server(
      [&](ServerSocket& socket) {
        socket.accept_upgrade();
        done.get_future().wait();
      },
      4096);
  App app({.online = {.server = server.url()}}, "me", UserFiles());
  app.switch_to(scenes::make_battle());
  Shared& shared = app.shared();
  ASSERT_TRUE(shared.connect_game());

  testing::internal::CaptureStderr();
  const bool lost = eventually([&] {
    for (int i = 0; i < 10; ++i) shared.send_phase(std::string(10'000, 'x'));
    app.update({}, {}, 16);
    return !shared.game;
  });
  const std::string log = testing::internal::GetCapturedStderr();
  done.set_value();

  ASSERT_TRUE(lost);
  EXPECT_EQ(shared.status, "game connection lost");
  EXPECT_THAT(log, testing::HasSubstr("[net] connection ended: more than 256 kB were waiting to be sent\n"));
}

}  // namespace
}  // namespace client::test
