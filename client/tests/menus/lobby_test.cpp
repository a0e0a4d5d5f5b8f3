#include "client/src/campaign_launch.hpp"
#include "client/src/scenes/lobby/draw.hpp"
#include "client/src/scenes/lobby/update.hpp"
#include "client/tests/menus/menu_stage.hpp"
#include "client/tests/support/temp_folder.hpp"

namespace client::test {
namespace {

constexpr Vec2 kUp{0, -1};
constexpr Vec2 kDown{0, 1};
constexpr Vec2 kLeft{-1, 0};
constexpr Vec2 kRight{1, 0};

class Lobby : public testing::Test, public MenuStage {
 protected:
  scenes::lobby::LobbyScene& lobby() { return dynamic_cast<scenes::lobby::LobbyScene&>(*scene); }
  std::string page() const { return detail("lobbyState"); }

  void enter_upgrade_phase() {
    ASSERT_TRUE(shared.connect_game());
    shared.campaign_run = {.rounds = 9, .round = 2, .won = 1, .phase = RunPhase::Upgrade};
    scene = scenes::make_lobby(scenes::LobbyEntry::SkillTree);
  }
};

TEST_F(Lobby, AnEntryFiresAfterItsFlashAndKeysWaitUntilThen) {
  EXPECT_EQ(scene->observable().dump(),
            R"({"error":null,"lobbyState":"Menu","mode":"Classic","multiplayerOpen":false,"practiceOnline":false,)"
            R"("rooms":[],"skillBuild":null,"skillError":null,"skillPoints":0})");
  for (int held = 0; held < 3; ++held) step({{.move = kUp}});
  press(&InputFrame::enter);
  EXPECT_THAT(shared.audio.queue, ElementsAre(testing::Field(&audio::SoundRequest::kind, audio::SfxKind::MenuSelect)));

  step({{.move = kUp}}, 100);
  step(pressing(&InputFrame::enter), 99);
  EXPECT_EQ(page(), "Menu");
  EXPECT_EQ(lobby().menu.cursor, 6U);
  wait(1);
  EXPECT_EQ(page(), "Settings");
}

TEST_F(Lobby, TheMultiplayerEntriesWrapAndEscapeReturnsToTheirParent) {
  choose(3);
  tap(kUp);
  EXPECT_EQ(lobby().menu.cursor, 3U);
  tap(kDown);
  step({{.mouse = on_entry(5)}});
  EXPECT_EQ(lobby().menu.cursor, 0U);
  click({430, 220});
  EXPECT_EQ(detail("mode"), "Campaign1v1");
  EXPECT_EQ(shared.choices.battle_difficulty, Difficulty::Normal);

  press(&InputFrame::escape);
  EXPECT_EQ(detail("multiplayerOpen"), false);
  EXPECT_EQ(lobby().menu.cursor, 3U);
}

TEST_F(Lobby, TheChipsDecideTheRunThatIsAskedFor) {
  const auto click_chip = [&](int y, int times) {
    while (times-- > 0) click({430, y});
  };
  click_chip(300, 1);  // the second foe's chip is not there yet
  click_chip(230, 1);
  click_chip(200, 2);       // single battles: easy
  click_chip(260, 1);       // runs: hard
  click_chip(280, 15 + 3);  // once round, then the third of the cast
  click_chip(300, 2);
  click_chip(320, 5 + 4);
  EXPECT_EQ(campaign_run_for(shared, 1).difficulty, Difficulty::Easy);
  EXPECT_FALSE(campaign_run_for(shared, 1).placement);

  ASSERT_TRUE(shared.connect_game());
  shared.room.game_room_ready = true;
  act(action::CampaignRunStart{});
  EXPECT_THAT(sent(),
              ElementsAre(R"({"type":"start_campaign_battle","difficulty":"hard","aiClass":"fighter",)"
                          R"("aiClasses":["fighter","heiress","vampire"],"is2v2":true,"playerClass":"operator",)"
                          R"("placement":true,"winsNeeded":1})"));
  EXPECT_EQ(shared.campaign_run->rounds, 9U);
}

TEST_F(Lobby, RandomTeammatesComeFromTheClock) {
  // 1000.0 has no low bits, so each pick is its salt times 435: 0x73DC5397, 0x75648DD3 and 0x74DB417C.
  shared.now = 1000;
  EXPECT_THAT(*campaign_run_for(shared, 1, {.is_2v2 = true}).ai_classes,
              ElementsAre("operator", "operator", "vampire"));
}

TEST_F(Lobby, SettingsStepBothWaysAndAreSavedAtOnce) {
  const TempFolder home;
  shared.user_files = UserFiles(home.path());
  shared.set_render3d(Render3d::Off);
  shared.settings.music_volume = 55;
  act(action::OpenSettings{});

  tap(kRight);
  EXPECT_EQ(shared.view.render3d, Render3d::Tps);
  tap(kDown);
  tap(kLeft);
  click({640, 400});
  tap(kDown);
  press(&InputFrame::enter);
  tap(kDown);
  tap(kRight);
  EXPECT_EQ(Settings::load(shared.user_files), (Settings{Render3d::Tps, MapTheme::Dungeon, true, 0, 70, 100}));
  EXPECT_FLOAT_EQ(shared.audio.music_volume, 0.7F);
  tap(kUp);
  tap(kLeft);
  EXPECT_EQ(shared.settings.volume, 100);
  press(&InputFrame::escape);
  EXPECT_EQ(page(), "Menu");
}

TEST_F(Lobby, AControlsRowTakesTheNextInputAndNotItsOwnClick) {
  using bindings::Action;
  const auto click_with_button = [&](Vec2 at) {
    InputFrame input = clicking(at);
    input.first_pressed = bindings::mouse(0);
    step(input);
  };
  choose(5);
  click({800, 820});
  EXPECT_EQ(shared.bindings, Bindings());

  click_with_button({900, 240});
  EXPECT_EQ(shared.bindings.describe(Action::Super), "Q");
  click_with_button(kOnBack);
  EXPECT_EQ(page(), "Controls");
  EXPECT_EQ(shared.bindings.describe(Action::Super), "Q / LMB");
  EXPECT_EQ(shared.bindings.describe(Action::MeleeA), "J");
  EXPECT_THAT(shared.status, HasSubstr("Could not save controls: "));

  click({800, 820});
  EXPECT_EQ(shared.bindings.describe(Action::Super), "");
  click({480, 820});
  EXPECT_EQ(shared.bindings, Bindings());
}

TEST_F(Lobby, ATypedCodeIsCleanedAndARefusedOneLeavesAWayBack) {
  choose(3);
  choose(2);
  press(&InputFrame::enter);
  EXPECT_EQ(page(), "JoinEntry");
  step({.typed = U"AB-c9!éx"});
  step({.enter = true, .backspace = true});
  EXPECT_THAT(sent(), ElementsAre(R"({"type":"join","code":"ab-c9"})"));

  click(kOnBack);
  EXPECT_EQ(page(), "SignalWaiting");
  hear_signal(signal_reply::Error{"no\x1b[2J\nroom"});
  EXPECT_EQ(shared.status, "Error: no[2Jroom");
  click(kOnBack);
  EXPECT_EQ(page(), "Menu");
  EXPECT_FALSE(shared.signal || shared.room.code);
}

// Embeddings, overrides and isolates would turn the rest of the footer around; their neighbours are plain characters.
TEST_F(Lobby, ServerTextsReachTheStatusLineWithoutDirectionControls) {
  const std::string turned = "ab\u202A\u202B\u202C\u202D\u202E\u2066\u2067\u2068\u2069\u202F\u2065\u206Acd";
  const std::string kept = "ab\u202F\u2065\u206Acd";
  act(action::CreateRoom{});
  testing::internal::CaptureStdout();
  hear_signal(signal_reply::RoomCreated{turned});
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "[lobby] room created: ab\\u{202a}\\u{202b}\\u{202c}\\u{202d}\\u{202e}\\u{2066}\\u{2067}\\u{2068}\\u{2069}"
            "\u202F\u2065\u206Acd\n")
      << "escaped in the log";
  EXPECT_EQ(shared.status, "Room: " + kept + " [PUBLIC] — waiting for opponent...");
  hear_signal(signal_reply::Error{turned});
  EXPECT_EQ(shared.status, "Error: " + kept);
  EXPECT_EQ(detail("error"), kept);
  hear(server_msg::GameCreated{turned, 2});
  EXPECT_EQ(shared.status, "Game room " + kept + " created — waiting for players...");
  hear(server_msg::Error{turned});
  EXPECT_EQ(shared.status, "Error: " + kept);
}

// What is drawn of a server's text is cut when it arrives, so that a text of megabytes costs a frame no more than one
// that fills a line; a code that goes back to a server goes whole.
TEST_F(Lobby, ServerTextsOfMegabytesAreCutWhenTheyArriveButACodeGoesBackWhole) {
  const std::string code(200'000, 'c');  // what a connection may hold unsent is 256 kB
  const std::string huge(4 << 20, 'x');
  act(action::CreateRoom{});
  testing::internal::CaptureStdout();
  hear_signal(signal_reply::RoomCreated{code});
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[lobby] room created: " + std::string(400, 'c') + "...\n");
  EXPECT_EQ(shared.status, "Room: " + std::string(640, 'c') + " [PUBLIC] — waiting for opponent...");
  hear_signal(signal_reply::AllReady{{"me", "bob"}});
  EXPECT_THAT(sent(), testing::Contains(fmt::format(R"({{"type":"create_game","code":"{}","maxPlayers":2}})", code)));
  EXPECT_EQ(shared.room.code, code);

  const std::string line(640, 'x');
  hear(server_msg::GameCreated{huge, 2});
  EXPECT_EQ(shared.status, "Game room " + line + " created — waiting for players...");
  hear_signal(signal_reply::Error{huge});
  EXPECT_EQ(detail("error"), line);
  EXPECT_EQ(shared.status, "Error: " + line);
  hear(server_msg::SkillState{.player_id = "me", .error = huge});
  EXPECT_EQ(detail("skillError"), line);
}

// At 12 pixels a byte, 106 bytes fit on the screen. Ten of the peers below take 85 of them and the count 14; the
// eleventh would take 9 more.
TEST(LobbyPeers, AsManyAsFitOnTheScreenAreNamedAndTheRestCounted) {
  UniqueList<std::string> crowd;
  for (int number = 0; number < 80'000; ++number) crowd.add(fmt::format("peer-{}", number));
  const std::pair<UniqueList<std::string>, std::string> cases[] = {
      {{"bob", "cat"}, "peers: bob, cat"},
      {{"a\x1b[2Jb"}, "peers: a[2Jb"},
      {crowd, "peers: peer-0, peer-1, peer-2, peer-3, peer-4, peer-5, peer-6, peer-7, peer-8, peer-9 (+79990 more)"},
      {{std::string(200, 'x')}, "peers: (+1 more)"}};
  for (const auto& [peers, line] : cases) EXPECT_EQ(scenes::lobby::peers_line(peers), line);
}

// The largest room seats four, so a server that names more players than that is not believed past the third peer.
TEST_F(Lobby, ARoomKeepsThreePeersAndSaysOnceThatTheRestWereLeftOut) {
  const std::string left_out = "[lobby] a room holds 3 peers at most: the rest are left out\n";
  act(action::JoinByCode{"abc"});
  testing::internal::CaptureStderr();
  hear_signal(signal_reply::Joined{"abc", {"bob", "me", "bob", "cat", "dan", "eve"}});
  EXPECT_THAT(shared.room.peers, ElementsAre("bob", "cat", "dan"));
  EXPECT_EQ(shared.status, "Joined room! Signaling ready...");
  hear_signal(signal_reply::PeerJoined{"fay"});
  EXPECT_EQ(shared.status, "Peer joined! Preparing match...");
  hear_signal(signal_reply::PeerLeft{"cat"});
  hear_signal(signal_reply::PeerJoined{"fay"});
  EXPECT_THAT(shared.room.peers, ElementsAre("bob", "dan", "fay"));
  hear_signal(signal_reply::AllReady{{"me", "bob", "dan", "fay", "gus"}});
  hear(server_msg::GameJoined{"abc", 4, 4, "hal"});
  EXPECT_THAT(shared.room.peers, ElementsAre("bob", "dan", "fay"));
  EXPECT_EQ(shared.status, "Players: 4/4");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), left_out);

  // A room of its own says so again.
  shared.exit_to_lobby();
  scene = scenes::make_lobby();
  act(action::JoinByCode{"xyz"});
  std::vector<std::string> crowd;
  for (int number = 0; number < 200'000; ++number) crowd.push_back(fmt::format("p-{}", number));
  testing::internal::CaptureStderr();
  hear_signal(signal_reply::Joined{"xyz", std::move(crowd)});
  EXPECT_THAT(shared.room.peers, ElementsAre("p-0", "p-1", "p-2"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), left_out);
}

// The page shows eight rooms, of codes a few characters long, so a list is not believed past its hundredth room, nor
// past 8 KiB of codes, which one code may fill: the first room is always kept.
TEST_F(Lobby, ARoomListKeepsItsFirstHundredRoomsWithin8KiBOfCodesAndSaysOnceThatTheRestWereLeftOut) {
  const std::string left_out =
      "[lobby] a room list keeps 100 rooms and 8192 bytes of their codes at most: the rest are left out\n";
  const auto rooms_of = [](std::size_t count, std::size_t code_bytes) {
    std::vector<protocol::RoomListEntry> rooms;
    for (std::size_t number = 0; number < count; ++number)
      rooms.push_back({fmt::format("{:0>{}}", number, code_bytes), 1});
    return rooms;
  };
  const struct {
    std::size_t listed;
    std::size_t code_bytes;
    std::size_t kept;
    bool says;
  } cases[] = {
      {100, 81, 100, false},                             // 8,100 bytes of codes
      {101, 3, 100, true},        {5, 3'000, 2, false},  // a third would make 9,000 bytes
      {1'900, 8 << 10, 1, false}, {0, 3, 0, false},
  };
  choose(3);
  choose(1);  // browse the rooms
  for (const auto& [listed, code_bytes, kept, says] : cases) {
    std::vector<protocol::RoomListEntry> rooms = rooms_of(listed, code_bytes);
    std::vector<std::string> first_codes;
    for (std::size_t room = 0; room < kept; ++room) first_codes.push_back(rooms[room].code);
    testing::internal::CaptureStderr();
    hear_signal(signal_reply::RoomList{std::move(rooms)});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), says ? left_out : "") << listed << " rooms";
    EXPECT_EQ(shared.status, fmt::format("{} room(s) available", listed));
    EXPECT_EQ(detail("rooms").size(), kept) << listed << " rooms of " << code_bytes << " bytes";
    EXPECT_TRUE(detail("rooms").get<std::vector<std::string>>() == first_codes) << listed << " rooms";
  }

  // Joining the first room takes the first of a long list, and a new lobby says again that the rest were left out.
  scene = scenes::make_lobby();
  act(action::JoinFirstRoom{});
  sent();
  testing::internal::CaptureStderr();
  hear_signal(signal_reply::RoomList{rooms_of(1'900, 8 << 10)});
  EXPECT_EQ(testing::internal::GetCapturedStderr(), left_out);
  EXPECT_THAT(sent(), ElementsAre(fmt::format(R"({{"type":"join","code":"{}"}})", std::string(8 << 10, '0'))));
  EXPECT_EQ(page(), "SignalWaiting");
}

TEST_F(Lobby, JoiningTheFirstRoomAsksAgainUntilThereIsOne) {
  act(action::JoinFirstRoom{});
  hear_signal(signal_reply::RoomList{});
  wait(483);
  EXPECT_EQ(sent().size(), 1U);
  wait(1);
  hear_signal(signal_reply::RoomList{{{"one", 1}, {"two", 1}}});
  wait(1000);
  EXPECT_THAT(sent(), ElementsAre(R"({"type":"list"})", R"({"type":"join","code":"one"})"));
}

TEST_F(Lobby, AHostOpensItsGameRoomOnceAndStartsWhenItIsFull) {
  act(action::CreateRoom{.max_players = 4});
  testing::internal::CaptureStdout();
  hear_signal(signal_reply::RoomCreated{"a\nb"});
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[lobby] room created: a\\nb\n");
  for (const char* peer : {"bob", "cat"}) {
    hear_signal(signal_reply::PeerJoined{peer});
    hear_signal(signal_reply::AllReady{{"me", "bob", peer}});
  }
  EXPECT_THAT(sent(), ElementsAre(R"({"type":"create","isPublic":true})", R"({"type":"relay_ready","version":"0.1.0"})",
                                  R"({"type":"create_game","code":"a\nb","maxPlayers":4})"));

  hear(server_msg::GameJoined{"", 3, 4, "cat"});
  EXPECT_EQ(shared.status, "CAMPAIGN 2V2 - players: 3/4");
  hear(server_msg::GameJoined{"", 4, 4, "dan"});
  EXPECT_THAT(sent(), ElementsAre(R"({"type":"phase_msg","data":{"is2v2":true,"type":"campaign_start"}})"));
  EXPECT_THAT(shared.room.peers, ElementsAre("bob", "cat", "dan"));
  EXPECT_EQ(scene->name(), "CharSelect");
}

TEST_F(Lobby, AGuestTriesFiveMoreTimesAndThenFollowsOnlyAnothersStart) {
  act(action::JoinByCode{"abc"});
  hear_signal(signal_reply::AllReady{{"bob", "me"}});
  sent();
  for (int attempt = 0; attempt < 6; ++attempt) {
    EXPECT_TRUE(detail("error").is_null());
    wait(499);
    EXPECT_THAT(sent(), IsEmpty());
    wait(1);
    EXPECT_THAT(sent(), ElementsAre(R"({"type":"join_game","code":"abc"})"));
    hear(server_msg::Error{"Game not found"});
  }
  wait(500);
  EXPECT_THAT(sent(), IsEmpty());
  EXPECT_EQ(detail("error"), "Game not found");

  for (const char* ignored : {R"({"type":"classic_start","from":"me"})", R"({"type":7})", "[1]", "null"}) {
    hear_phase(ignored);
    ASSERT_EQ(scene->name(), "Lobby") << ignored;
  }
  hear_phase(R"({"type":"campaign_start","is2v2":1})");
  EXPECT_EQ(scene->name(), "CharSelect");
  EXPECT_EQ(shared.room.mode, RoomMode::Campaign1v1);
}

TEST_F(Lobby, ClicksOnTheTreeBuyNodesAndCycleSockets) {
  enter_upgrade_phase();
  click({555, 532});
  EXPECT_THAT(sent(), IsEmpty()) << "the build is not known yet";

  game::types::SkillBuild build{.purchased_nodes = {"maid_b_conn_1"}};
  hear(server_msg::SkillState{"me", 3, build});
  for (const Vec2 at : {Vec2{640, 585}, {640, 437}, {640, 389}, {391, 496}, {555, 532}}) click(at);
  EXPECT_THAT(sent(), ElementsAre(R"({"type":"buy_skill_node","nodeId":"maid_iron_shoulder"})",
                                  R"({"type":"buy_skill_node","nodeId":"maid_socket_perfect_link"})",
                                  R"({"type":"slot_augment","socket":"special_a","augmentId":"maid_elbow_strike"})"));

  step({{.move = kRight}}, 1000);
  click({640 - 360, 389});
  EXPECT_THAT(sent(), ElementsAre(HasSubstr("maid_iron_shoulder")));
}

TEST_F(Lobby, ASocketCyclesThroughTheAugmentsThatFitIt) {
  using game::types::SocketId;
  using game::types::UnitClass;
  game::types::SkillBuild build{.owned_augments = {"unknown"}};
  std::vector<std::string> fitting;
  for (const auto* augment : game::systems::skill_tree::augments_for_class(UnitClass::Operator)) {
    build.owned_augments.insert(build.owned_augments.end(), 2, std::string(augment->id));  // the kit granted twice
    if (augment->socket == SocketId::SpecialB) fitting.emplace_back(augment->id);
  }
  ASSERT_GE(fitting.size(), 2U);
  fitting.push_back("maid_tetsuzanko");
  for (const std::string& expected : fitting) {
    EXPECT_EQ(scenes::lobby::next_slot_choice(build, SocketId::SpecialB, UnitClass::Witch), "maid_tetsuzanko");
    build.slotted.special_b = scenes::lobby::next_slot_choice(build, SocketId::SpecialB, UnitClass::Operator);
    EXPECT_EQ(build.slotted.special_b, expected);
  }
}

TEST_F(Lobby, TheUpgradePhaseEndsByItselfOnceAndBackAbandonsTheRun) {
  enter_upgrade_phase();
  step();
  wait(89999);
  EXPECT_THAT(sent(), IsEmpty());
  wait(1);
  wait(90000);
  EXPECT_THAT(sent(), ElementsAre(HasSubstr("start_campaign_battle")));

  click(kOnBack);
  EXPECT_EQ(shared.status, "Campaign run abandoned at ROUND 2/9  (won 1 - lost 0)");
  EXPECT_FALSE(shared.campaign_run);
}

}  // namespace
}  // namespace client::test
