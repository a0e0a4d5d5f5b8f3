// The application against servers on loopback that send what a real one would not: rooms of any size, and messages
// that cannot be read.
#include <gmock/gmock.h>

#include <fmt/format.h>

#include "client/src/app/app.hpp"
#include "client/src/app/state_dump.hpp"
#include "client/tests/support/test_server.hpp"

namespace client::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::StartsWith;
namespace reply = protocol::signal_reply;

std::string signal_text(const protocol::SignalingServerMessage& message) { return protocol::to_json(message); }

// A pong always comes after the messages before it: once it has given the round trip, they have all arrived.
constexpr std::string_view kPong = R"({"type":"pong","t":0})";

bool update_until(App& app, const std::function<bool()>& done) {
  return eventually([&] {
    app.update({}, {}, 16);
    return done();
  });
}

// No room seats more than four, so of all the players that a server names only the first three others are listed.
TEST(LongRoom, AHugeRoomListsItsFirstThreePeersOnceInTheOrderOfArrivalAndSaysOnceThatTheRestWereLeftOut) {
  constexpr int kPeers = 80'000;
  std::vector<std::string> joined{"me"};  // as the server sends them: the player too, and every peer again one later
  for (int number = 0; number < kPeers; ++number) {
    joined.push_back(fmt::format("peer-{}", number));
    if (number >= 1) joined.push_back(fmt::format("peer-{}", number - 1));
  }
  // "peer-1" leaves and comes back, so it is listed last; "all_ready" finds the room full.
  const std::vector<std::string> expected{"peer-0", "peer-2", "peer-1"};

  Listener server([&](ServerSocket& socket) {
    const std::optional<std::string> path = socket.accept_upgrade();
    if (path && path->starts_with("/signal")) {
      socket.send(signal_text(reply::Joined{"ROOM1", joined}));
      socket.send(signal_text(reply::PeerLeft{"peer-1"}));
      socket.send(signal_text(reply::PeerJoined{"peer-1"}));
      socket.send(signal_text(reply::AllReady{{"me", "peer-0", "late-1", "peer-79999", "late-2", "late-1"}}));
    }
    while (socket.receive()) {
    }
  });
  App app({.online = {.server = server.url()}}, "me", UserFiles());
  app.switch_to(scenes::make_lobby());
  ASSERT_TRUE(app.shared().connect_signal());

  testing::internal::CaptureStderr();
  const bool waits = update_until(app, [&] { return app.shared().status == "Waiting for host..."; });
  const std::string log = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(waits);
  EXPECT_THAT(app.shared().room.peers, ElementsAreArray(expected));
  EXPECT_EQ(app.shared().room.code, "ROOM1");
  const std::string_view left_out = "[lobby] a room holds 3 peers at most: the rest are left out\n";
  EXPECT_THAT(log, testing::HasSubstr(left_out));
  EXPECT_EQ(log.find(left_out), log.rfind(left_out)) << log;
}

// A room code or a player id goes back to the servers, so it cannot be cut: one longer than any server sends does not
// read, with a line of its own, and the state dump never carries it.
TEST(UnreadableMessage, ARoomCodeOrPeerIdOfMoreThan8KiBIsDroppedWithALineAndNeverDumped) {
  const std::string too_long(8193, 'x');
  Listener server([&](ServerSocket& socket) {
    socket.accept_upgrade();
    socket.send(signal_text(reply::RoomCreated{too_long}));
    socket.send(signal_text(reply::Joined{"room1", {"bob", too_long}}));
    socket.send(signal_text(reply::PeerJoined{"ann"}));
    socket.send(kPong);
    while (socket.receive()) {
    }
  });
  App app({.online = {.server = server.url()}}, "me", UserFiles());
  app.switch_to(scenes::make_lobby());
  ASSERT_TRUE(app.shared().connect_signal());
  testing::internal::CaptureStderr();
  ASSERT_TRUE(eventually([&] { return app.shared().signal->round_trip_us() > 0; }));
  app.update({}, {}, 16);
  const std::string log = testing::internal::GetCapturedStderr();

  EXPECT_EQ(log,
            "[net] dropping unparseable message: invalid length 8193, expected at most 8192 bytes in `code`\n"
            "[net] dropping unparseable message: invalid length 8193, expected at most 8192 bytes in `peers`\n");
  EXPECT_EQ(app.shared().room.code, std::nullopt);
  EXPECT_THAT(app.shared().room.peers, ElementsAre("ann"));
  EXPECT_EQ(app.shared().status,
            R"(Could not read the signaling server's "joined": invalid length 8193, expected at most 8192 bytes in )"
            "`peers`");
  EXPECT_FALSE(observe(app).contains("xxxxxxxx"));
}

// The practice battle that the lobby asks for comes as a message that does not read.
TEST(UnreadableMessage, ALobbyWaitingForItsPracticeBattleSaysSoInTheFooter) {
  for (const std::string_view battle_start :
       {R"({"type":"battle_start","frame":1e400})", R"({"type":"battle_start","frame":-1})"}) {
    Listener server([&](ServerSocket& socket) {
      socket.accept_upgrade();
      while (const std::optional<std::string> request = socket.receive()) {
        if (request->contains(R"("type":"create_game")")) {
          socket.send(R"({"type":"game_created","code":"practice-me","maxPlayers":2})");
        }
        if (request->contains(R"("type":"start_battle")")) socket.send(battle_start);
      }
    });
    App app({.online = {.server = server.url()}}, "me", UserFiles());
    app.switch_to(scenes::make_lobby());
    app.update({}, {action::PracticeOnlineStart{}}, 16);
    ASSERT_EQ(app.shared().status, "PRACTICE ONLINE - creating solo room...");

    ASSERT_TRUE(update_until(app, [&] { return app.shared().status != "PRACTICE ONLINE - creating solo room..."; }));
    ASSERT_TRUE(update_until(app, [&] { return app.shared().status != "PRACTICE ONLINE - starting..."; }));
    EXPECT_THAT(app.shared().status, StartsWith(R"(Could not read the game server's "battle_start": )"));
    EXPECT_GT(app.shared().status.size(),
              std::string_view(R"(Could not read the game server's "battle_start": )").size());
    EXPECT_EQ(app.scene().name(), "Lobby");
    EXPECT_EQ(app.scene().observable()["lobbyState"], "GameConnecting");
  }
}

TEST(UnreadableMessage, EveryWaitingSceneShowsOneOfItsOwnKindsAndTheRestLeaveTheFooterAlone) {
  constexpr std::string_view kStatus = "before";
  const auto placement = [] { return scenes::make_placement({}); };
  const auto battle = [] { return scenes::make_battle(); };
  const auto lobby = [] { return scenes::make_lobby(); };
  const auto room_select = [] { return scenes::make_char_select(scenes::Selection::Room); };
  const auto browsing = [] { return scenes::make_char_select(scenes::Selection::Browse); };
  const std::string kLobbyAsked = R"(Could not read the game server's "battle_start": )";
  const struct {
    const char* scene;
    std::function<scenes::NextScene()> make;
    std::string text;
    std::string footer;  // its start; none when the footer keeps what it had
  } cases[] = {{"lobby", lobby, R"({"type":"battle_start","frame":-1})", kLobbyAsked},
               {"lobby", lobby, R"({"type":"game_joined","playerCount":"two"})",
                R"(Could not read the game server's "game_joined": )"},
               {"lobby", lobby, "not JSON", "Could not read a message from the game server: "},
               {"lobby", lobby, R"({"type":"card_placed","position":[]})", ""},
               {"lobby", lobby, R"({"type":"news_of_a_newer_server"})", ""},
               {"room", room_select, R"({"type":"placement_start","hand":7})",
                R"(Could not read the game server's "placement_start": )"},
               {"room", room_select, R"({"type":"round_end"})", ""},
               {"browsing", browsing, R"({"type":"battle_start","frame":-1})", ""},
               {"placement", placement, R"({"type":"battle_start","frame":-1})", kLobbyAsked},
               {"placement", placement, R"({"type":"opponent_placed","position":"B2"})",
                R"(Could not read the game server's "opponent_placed": )"},
               {"placement", placement, R"({"type":"frame","data":{}})", ""},
               {"battle", battle, R"({"type":"frame","data":{}})", R"(Could not read the game server's "frame": )"},
               {"battle", battle, R"({"type":"round_end"})", R"(Could not read the game server's "round_end": )"},
               {"battle", battle, R"({"type":"game_joined","playerCount":"two"})", ""}};

  for (const auto& [scene, make, text, footer] : cases) {
    Listener server([&](ServerSocket& socket) {
      socket.accept_upgrade();
      socket.send(text);
      socket.send(kPong);
      while (socket.receive()) {
      }
    });
    App app({.online = {.server = server.url()}}, "me", UserFiles());
    app.switch_to(make());
    ASSERT_TRUE(app.shared().connect_game());
    ASSERT_TRUE(eventually([&] { return app.shared().game->round_trip_us() > 0; }));
    app.shared().status = kStatus;
    app.update({}, {}, 16);
    if (footer.empty()) {
      EXPECT_EQ(app.shared().status, kStatus) << scene << " " << text;
    } else {
      EXPECT_THAT(app.shared().status, StartsWith(footer)) << scene << " " << text;
    }
  }
}

}  // namespace
}  // namespace client::test
