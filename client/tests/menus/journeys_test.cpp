// Whole applications without windows, from the intro through the menus into battles and back, against the test server.
#include <limits>
#include <list>
#include <source_location>

#include "client/src/app/app.hpp"
#include "client/src/app/options.hpp"
#include "client/src/scenes/battle/layout.hpp"
#include "client/tests/menus/menu_stage.hpp"
#include "client/tests/support/test_server.hpp"

namespace client::test {
namespace {

class Journey : public testing::Test {
 protected:
  // Past the intro.
  App& start(const std::string& id) {
    App& app = apps_.emplace_back(Options{.online = {.server = server.url()}}, id, UserFiles());
    until(app, "Lobby");
    return app;
  }

  // Every client's clock runs on. Throws, so that a journey ends at its first wrong turn.
  void until(const std::function<bool()>& done, std::source_location where = std::source_location::current()) {
    const bool reached = eventually([&] {
      if (done()) return true;
      for (App& app : apps_) app.update({}, {}, 16);
      return false;
    });
    if (reached) return;
    std::string report = fmt::format("waited in vain at line {}", where.line());
    for (App& app : apps_) report += fmt::format("\n{}: {}", app.shared().status, app.scene().observable().dump());
    throw std::runtime_error(report);
  }
  void until(App& app, std::string_view scene, std::source_location where = std::source_location::current()) {
    until([&] { return app.scene().name() == scene; }, where);
  }
  void until(App& app, const char* member, const Value& wanted,
             std::source_location where = std::source_location::current()) {
    until([&] { return app.scene().observable().value(member, Value()) == wanted; }, where);
  }

  static void act(App& app, AppAction request) { app.update({}, {std::move(request)}, 16); }
  static void click(App& app, Vec2 at) { app.update(clicking(at), {}, 16); }
  static void choose(App& app, int entry) {
    click(app, on_entry(entry));
    app.update({}, {}, 200);
  }

  // Waits for the battle, and for the client to follow the server some ticks into it.
  void expect_to_play_as(App& app, const std::string& unit_class) {
    until(app, "Battle");
    for (int tick = 0; tick < 3; ++tick) server.tick();
    const auto frame = [&] { return app.shared().frame_source.current_frame(); };
    until([&] { return frame() && frame()->tick >= 3; });
    const protocol::ServerFrameUnit* own = frame()->find_unit(app.shared().player_id);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->unit_class, unit_class);
  }

  void end_round(const std::string& player, const std::string& winner) {
    server.with_games([&](GameServer& games) { games.end_round(player, winner); });
  }

  void lose_the_server() {
    server.stop();
    for (App& app : apps_) until([&] { return !app.shared().game && !app.shared().signal; });
  }

  static void leave_by_the_pause_menu(App& app) {
    for (int settle = 0; settle < 40; ++settle) app.update({}, {}, 100);  // the camera's opening flight
    app.update(pressing(&InputFrame::escape), {}, 16);
    click(app, scenes::battle::kExitToLobbyButton.centre());
  }

  static void expect_a_usable_menu(App& app) {
    ASSERT_EQ(app.scene().name(), "Lobby");
    choose(app, 2);
    click(app, kOnStart);
    EXPECT_EQ(app.shared().frame_source.name(), "local");
  }

  TestServer server;

 private:
  std::list<App> apps_;
};

TEST_F(Journey, OnlinePracticeByTheMenuAndByAScript) {
  App& ann = start("ann");
  click(ann, {430, 350});
  choose(ann, 2);
  click(ann, on_roster(4));
  click(ann, kOnStart);
  expect_to_play_as(ann, "witch");
  EXPECT_EQ(ann.shared().room.code, "practice-ann");

  App& bob = start("bob");
  act(bob, action::PracticeOnlineStart{});
  expect_to_play_as(bob, "operator");

  lose_the_server();
  EXPECT_EQ(ann.shared().status, "game connection lost");
  act(ann, action::ExitToLobby{});
  expect_a_usable_menu(ann);
}

TEST_F(Journey, TwoPlayersMeetPickFightAndFightAgain) {
  App& ann = start("ann");
  App& bob = start("bob");
  choose(ann, 3);
  choose(ann, 0);
  until([&] { return ann.shared().room.code.has_value(); });
  choose(bob, 3);
  choose(bob, 1);
  until(bob, "rooms", Value{*ann.shared().room.code});
  click(bob, {640, 320});
  until(ann, "CharSelect");
  until(bob, "CharSelect");

  click(ann, on_roster(6));
  click(bob, on_roster(2));
  until([&] { return ann.shared().room.picks.get("bob") == 2U && bob.shared().room.picks.get("ann") == 6U; });
  click(ann, kOnStart);
  until(bob, "remoteReady", Value{"ann"});
  act(bob, action::Ready{});
  expect_to_play_as(ann, "heiress");
  expect_to_play_as(bob, "fighter");

  end_round("ann", "bob");
  for (App* app : {&ann, &bob}) {
    until(*app, "roundEndsSeen", 1);
    until(*app, "battleStartsSeen", 1);
  }
  expect_to_play_as(ann, "heiress");
  expect_to_play_as(bob, "fighter");

  lose_the_server();
  leave_by_the_pause_menu(bob);
  expect_a_usable_menu(bob);
}

// Each guest learns of the others from the host's room as they come, and all four go on together.
TEST_F(Journey, ThreeGuestsJoinARoomOfTwoAgainstTwoByItsCode) {
  App& ann = start("ann");
  act(ann, action::CreateRoom{.mode = RoomMode::Campaign2v2});
  until([&] { return ann.shared().room.code.has_value(); });
  App& bob = start("bob");
  App& cat = start("cat");
  App& dan = start("dan");
  std::size_t joined = 0;
  for (App* guest : {&bob, &cat, &dan}) {
    act(*guest, action::JoinByCode{*ann.shared().room.code});
    until([&] { return ann.shared().room.peers.size() > joined; });
    ++joined;
  }
  for (App* app : {&ann, &bob, &cat, &dan}) until(*app, "CharSelect");

  EXPECT_THAT(ann.shared().room.peers, ElementsAre("bob", "cat", "dan"));
  EXPECT_THAT(bob.shared().room.peers, ElementsAre("ann", "cat", "dan"));
  EXPECT_THAT(cat.shared().room.peers, ElementsAre("ann", "bob", "dan"));
  EXPECT_THAT(dan.shared().room.peers, ElementsAre("ann", "bob", "cat"));
  for (App* guest : {&bob, &cat, &dan}) EXPECT_EQ(guest->shared().room.mode, RoomMode::Campaign2v2);

  click(ann, kOnStart);
  for (App* app : {&ann, &bob, &cat, &dan}) until(*app, "Placement");
}

TEST_F(Journey, ACampaignRoomPlacesItsRoomsBeforeEveryRound) {
  App& ann = start("ann");
  App& bob = start("bob");
  act(bob, action::JoinFirstRoom{});
  act(ann, action::CreateRoom{.mode = RoomMode::Campaign1v1});
  until(ann, "CharSelect");
  click(ann, kOnStart);
  until(ann, "team", "A");
  until(bob, "team", "B");

  act(ann, action::PlaceCardsAuto{});
  until(bob, "opponentPlaced", 3);
  for (App* app : {&ann, &bob}) act(*app, action::PlacementReady{});
  expect_to_play_as(bob, "operator");
  end_round("ann", "A");
  until(bob, "opponentPlaced", 0);

  constexpr Vec2 kOnLeave{100, 120};
  click(bob, kOnLeave);
  EXPECT_EQ(bob.scene().name(), "Placement");
  lose_the_server();
  click(bob, kOnLeave);
  expect_a_usable_menu(bob);
}

TEST_F(Journey, ARunGoesFromPlacementThroughBattleAndUpgradeToItsNextRound) {
  App& ann = start("ann");
  choose(ann, 1);
  click(ann, on_roster(3));
  click(ann, kOnStart);
  const auto play_round = [&](const std::string& winner) {
    until(ann, "Placement");
    EXPECT_EQ(ann.shared().audio.music, audio::MusicTrack::Hub);
    click(ann, {1150, 60});
    EXPECT_EQ(ann.scene().observable()["gridFull"], true);
    click(ann, {1150, 110});
    expect_to_play_as(ann, "dictator");
    end_round("ann", winner);
    until(ann, "lobbyState", "SkillTree");
    until([&] { return !ann.scene().observable()["skillBuild"].is_null(); });
  };
  constexpr Vec2 kOnNextRound{600, 60};
  play_round("A");
  click(ann, {300, 60});
  until(ann, "skillPoints", 5);
  click(ann, {640, 437});
  until(ann, "skillPoints", 4);
  EXPECT_EQ(ann.scene().observable()["skillBuild"]["purchasedNodes"].back(), "maid_b_conn_1");
  click(ann, kOnNextRound);
  play_round("B");
  EXPECT_EQ(ann.shared().campaign_run->label(), "ROUND 3/9  (won 1 - lost 1)");

  lose_the_server();
  click(ann, kOnNextRound);
  EXPECT_EQ(ann.shared().status, "game connection lost");
  click(ann, kOnBack);
  expect_a_usable_menu(ann);
}

TEST_F(Journey, ScriptedSkillRequestsOpenARoomAndASingleBattleReusesIt) {
  App& ann = start("ann");
  ann.update({}, {action::SkillGrant{3}, action::SkillBuy{"maid_b_conn_1"}, action::SkillBuy{"maid_grand_cancel"}}, 16);
  until(ann, "skillPoints", 2);
  EXPECT_EQ(ann.scene().observable()["lobbyState"], "SkillTree");

  act(ann, action::CampaignBattle{});
  expect_to_play_as(ann, "operator");
  end_round("ann", "A");
  until(ann, "matchOver", true);
  act(ann, action::ExitToLobby{});
  expect_a_usable_menu(ann);
}

TEST_F(Journey, AGuestRetriesUntilItsSlowHostHasMadeTheGameRoom) {
  // The host is only connections, so that the test decides when it does what.
  auto signal = SignalClient::connect(signal_url(server.url(), "host")).value();
  auto game = GameClient::connect(game_url(server.url(), "host")).value();
  signal.send(protocol::signal_request::Create{});
  signal.send(protocol::signal_request::RelayReady{});
  App& bob = start("bob");
  act(bob, action::JoinFirstRoom{});
  until([&] { return bob.shared().status == "Waiting for host... (retry 2)"; });

  game.send(protocol::client_msg::CreateGame{bob.shared().room.code});
  ASSERT_TRUE(eventually([&] { return server.with_games([](GameServer& games) { return games.game_of("host"); }); }));
  until([&] { return bob.shared().status == "Players: 2/2"; });

  lose_the_server();
  EXPECT_EQ(bob.scene().observable()["lobbyState"], "GameConnecting");
  click(bob, kOnBack);
  expect_a_usable_menu(bob);
}

// The longest name that the command line takes, with the longest process id and time, makes the longest id and solo
// room code that a server's answers may carry; a name of a hundred letters is far from them.
TEST_F(Journey, PlayersOfTheLongestNameAndOfAHundredLettersMeetAndPractiseOnline) {
  using std::chrono::milliseconds;
  constexpr pid_t kLargestProcess = std::numeric_limits<pid_t>::max();
  App& ann = start(make_player_id(std::string(8166, 'a'), kLargestProcess, milliseconds(99'999)));
  App& bob = start(make_player_id(std::string(100, 'b'), 4'194'304, milliseconds(12'345)));
  choose(ann, 3);
  choose(ann, 0);
  until([&] { return ann.shared().room.code.has_value(); });
  act(bob, action::JoinByCode{*ann.shared().room.code});
  until(ann, "CharSelect");
  until(bob, "CharSelect");
  EXPECT_THAT(ann.shared().room.peers, ElementsAre(bob.shared().player_id));
  EXPECT_THAT(bob.shared().room.peers, ElementsAre(ann.shared().player_id));

  App& cat = start(make_player_id(std::string(8166, 'c'), kLargestProcess, milliseconds(99'999)));
  act(cat, action::PracticeOnlineStart{});
  expect_to_play_as(cat, "operator");
  EXPECT_EQ(cat.shared().room.code->size(), 8192U);
}

TEST_F(Journey, WithoutAServerEveryOnlineChoiceSaysWhyAndChangesNothing) {
  App& ann = start("ann");
  server.stop();
  const std::pair<AppAction, const char*> requests[] = {
      {action::CreateRoom{}, "signal"},     {action::JoinFirstRoom{}, "signal"},
      {action::JoinByCode{"x"}, "signal"},  {action::PracticeOnlineStart{}, "game"},
      {action::CampaignRunStart{}, "game"}, {action::SkillReset{}, "game"}};
  const auto failed = [&](const char* server_name) {
    return [&ann, server_name] {
      return ann.shared().status.starts_with(fmt::format("{} connect failed: ", server_name));
    };
  };
  for (const auto& [request, server_name] : requests) {
    ann.shared().status.clear();
    act(ann, request);
    until(failed(server_name));
    // The failure may come in after the lobby's update of that frame, which then goes back to its menu in the next.
    until(ann, "lobbyState", "Menu");
    EXPECT_FALSE(ann.shared().signal || ann.shared().game || ann.shared().campaign_run);
  }

  act(ann, action::CampaignSelect{CampaignKind::Run});
  click(ann, kOnStart);
  until(failed("game"));
  EXPECT_EQ(ann.scene().observable()["campaignPending"], false);
  EXPECT_FALSE(ann.shared().campaign_run);
  click(ann, kOnBack);
  expect_a_usable_menu(ann);
}

}  // namespace
}  // namespace client::test
