#include <fmt/format.h>
#include <gmock/gmock.h>

#include "game/src/types/sim_state.hpp"
#include "protocol/src/client.hpp"
#include "protocol/src/server.hpp"
#include "protocol/src/signaling.hpp"
#include "protocol/tests/support/full_frame.hpp"

namespace protocol {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

const std::string kInput =
    R"({"frameNumber":7,"playerId":"ann","moveX":1.0,"moveY":0.0,"aimX":0.5,"aimY":-2.0,"attackButton":2,)"
    R"("shiftHeld":false,"spacePressed":false,"spaceReleased":false,"spaceHeld":false,"tabPressed":false,)"
    R"("specialSlot":null,"superActivate":false})";

// The message as it is written again, or the error.
template <class Message>
std::string reread(std::string_view text) {
  const auto message = from_json<Message>(text);
  return message ? to_json(*message) : message.error().message;
}

template <class Message>
void expect_unchanged(std::initializer_list<std::string> texts) {
  for (const std::string& text : texts) EXPECT_EQ(reread<Message>(text), text);
}

template <class Kind>
Kind read_server(std::string_view text) {
  return std::get<Kind>(from_json<ServerMessage>(text).value().variant());
}

std::string frame_message(const std::string& frame) { return R"({"type":"frame","data":)" + frame + "}"; }

std::string replaced(std::string text, std::string_view part, std::string_view replacement) {
  return text.replace(text.find(part), part.size(), replacement);
}

TEST(Messages, TheClientWritesTheTagFirstAndLeavesOutWhatIsAbsent) {
  using namespace client_msg;
  const game::types::InputSnapshot input{7, "ann", 1.0, 0.0, 0.5, -2.0, 2};
  const std::pair<ClientMessage, std::string> cases[] = {
      {Input{9, {}, "ann", input}, R"({"type":"input","frame":9,"playerId":"ann","input":)" + kInput + "}"},
      {Input{9, 0, "ann", input}, R"({"type":"input","frame":9,"seq":0,"playerId":"ann","input":)" + kInput + "}"},
      {PhaseMsg{{{"type", "ready"}, {"from", "a\n"}}}, R"({"type":"phase_msg","data":{"from":"a\n","type":"ready"}})"},
      {StartCampaignBattle{}, R"({"type":"start_campaign_battle"})"},
      {StartCampaignBattle{.score_to_win = std::nan("")}, R"({"type":"start_campaign_battle","scoreToWin":null})"},
      {InitPvpMatch{5, false}, R"({"type":"init_pvp_match","winsNeeded":5,"is2v2":false})"},
      {PickSkills{}, R"({"type":"pick_skills","skillIds":[]})"},
      {GrantSkillpoints{3}, R"({"type":"grant_skillpoints","points":3})"},
      {SlotAugment{game::types::SocketId::PerfectLink}, R"({"type":"slot_augment","socket":"perfect_link"})"},
      {RequestState{}, R"({"type":"request_state"})"}};
  for (const auto& [message, text] : cases) EXPECT_EQ(to_json(message), text);

  EXPECT_EQ(to_json(SignalingClientMessage{signal_request::Create{true}}), R"({"type":"create","isPublic":true})");
  EXPECT_EQ(to_json(SignalingClientMessage{signal_request::Relay{-5, input}}),
            R"({"type":"relay","frame":-5,"input":)" + kInput + "}");
}

TEST(Messages, EveryKindKeepsItsMembersAndTheirOrder) {
  expect_unchanged<ClientMessage>(
      {R"({"type":"set_paused","paused":true})",
       R"({"type":"start_campaign_battle","difficulty":"hard","scoreToWin":50.0,"aiClass":"witch","aiClasses":["star"],)"
       R"("is2v2":true,"playerClass":"agent","placement":true,"winsNeeded":1})",
       R"({"type":"init_pvp_match","winsNeeded":2,"is2v2":true,"scoreToWin":9.5,"teamA":["a"],"teamB":["b"]})",
       R"({"type":"place_card","cardId":"c","position":{"row":1,"col":2}})", R"({"type":"placement_ready"})",
       R"({"type":"buy_item","itemId":"i"})", R"({"type":"buy_cancel"})", R"({"type":"respawn_choice","roomId":"r"})",
       R"({"type":"buy_psyche","psycheId":"p"})", R"({"type":"get_skill_state"})",
       R"({"type":"buy_skill_node","nodeId":"n"})", R"({"type":"slot_augment","socket":"super","augmentId":"a"})",
       R"({"type":"grant_skillpoints","points":1,"augmentIds":["a"]})", R"({"type":"reset_skills"})",
       R"({"type":"ping","t":1.5})", R"({"type":"create_game","code":"c","maxPlayers":4})",
       R"({"type":"join_game","code":"c"})"});
  expect_unchanged<ServerMessage>(
      {R"({"type":"relay","from":"b","frame":-4,"input":)" + kInput + R"(,"round":2})",
       R"({"type":"battle_start","frame":3,"playerOrder":["b","a"]})",
       R"({"type":"battle_end","result":{"won":false}})",
       R"({"type":"round_end","roundWinnerId":"A","matchWins":{"a":1},"teamWins":{"A":2,"B":1},"currentRound":4,)"
       R"("matchWinner":"A","next":"match_over"})",
       R"({"type":"disconnect_victory","winnerId":"a","disconnectedId":"b"})", R"({"type":"phase_msg","data":null})",
       R"({"type":"game_created","code":"c","maxPlayers":2})",
       R"({"type":"game_joined","code":"c","playerCount":1,"maxPlayers":2,"joinedPlayerId":"b"})",
       R"({"type":"error","message":"m"})",
       R"({"type":"placement_start","hand":[{"id":"c","type":"heal","name":"n","strength":1,"baseCost":2.0}],)"
       R"("budget":9.0,"team":"B","cells":[{"row":0,"col":2}],"enemyCells":[],"teamAPlayerIds":["a"],)"
       R"("teamBPlayerIds":["b"],"psyches":[],"skills":["s"],"timeLimitMs":30000.0})",
       R"({"type":"placement_ready","playerId":"a","team":"A"})",
       R"({"type":"card_placed","cardId":"c","position":{"row":0,"col":2},"team":"B","remainingBudget":1.5})",
       R"({"type":"opponent_placed","position":{"row":0,"col":0},"team":"A"})",
       R"({"type":"psyche_bought","psycheId":"p","owned":["p"],"budget":0.0})",
       R"({"type":"skills_picked","playerId":"a","skillIds":["s"]})"});
  expect_unchanged<SignalingClientMessage>(
      {R"({"type":"list"})", R"({"type":"join","code":"c"})", R"({"type":"signal","target":"b","data":[1,2.0]})",
       R"({"type":"checksum","frame":1,"checksum":2,"round":3})", R"({"type":"sync_request","localFrame":1,"round":2})",
       R"({"type":"relay_ready","version":"0.1.0"})", R"({"type":"ping"})"});
  expect_unchanged<SignalingServerMessage>(
      {R"({"type":"room_list","rooms":[{"code":"c","players":1}]})", R"({"type":"joined","code":"c","peers":["b"]})",
       R"({"type":"signal","from":"b","data":{}})", R"({"type":"checksum","from":"b","frame":1,"checksum":4294967295})",
       R"({"type":"sync_request","from":"b","localFrame":1,"round":2})", R"({"type":"error","message":"m"})"});
}

TEST(Messages, ArraysAnyMemberOrderAndUnknownOrRepeatedMembersRead) {
  const std::pair<const char*, const char*> cases[] = {
      {R"(["battle_start"])", R"({"type":"battle_start"})"},
      {R"({"type":"battle_start","state":null,"config":null})", R"({"type":"battle_start"})"},
      {R"(["round_end",null,null,[2,1],3,null,{"battle":null}])",
       R"({"type":"round_end","teamWins":{"A":2,"B":1},"currentRound":3,"matchWinner":null,"next":"battle"})"},
      {R"({"message":5,"extra":[],"message":"last","type":"error"})", R"({"type":"error","message":"last"})"},
      {R"(["placement_start",[],3,"A",[],[],[],[],[]])",
       R"({"type":"placement_start","hand":[],"budget":3.0,"team":"A","cells":[],"enemyCells":[],"teamAPlayerIds":[],)"
       R"("teamBPlayerIds":[],"psyches":[],"skills":[]})"}};
  for (const auto& [text, written] : cases) EXPECT_EQ(reread<ServerMessage>(text), written);
}

TEST(Messages, AnErrorNamesItsProblem) {
  const std::string frame = frame_message(test::full_frame_text());
  const std::pair<std::string, const char*> cases[] = {
      {R"({"frame":1})", "missing field `type`"},
      {R"({"type":"Pong"})", "unknown variant `Pong`"},
      {R"("pong")", "internally tagged enum ServerMessage"},
      {R"({"type":"round_end"})", "missing field `currentRound`"},
      {R"(["round_end",null,null,null,3])", "struct variant ServerMessage::RoundEnd with 6 elements"},
      {R"({"type":"phase_msg"})", "missing field `data`"},
      {R"({"type":"tick","frame":-4,"inputs":{}})", "expected u64"},
      {R"({"type":"tick","frame":3.0,"inputs":{}})", "expected u64"},
      {R"({"type":"state_sync","frame":1,"state":null})", "struct GameSimulationState"},
      {R"({"type":"opponent_placed","position":[0,0],"team":"C"})", "unknown variant `C`"},
      {frame_message("[]"), "struct ServerFrame with 21 elements"},
      {replaced(frame, R"("superFreezeFrames":2,)", ""), "missing field `superFreezeFrames`"},
      {replaced(frame, R"("techOffers":["bob"])", R"("techOffers":null)"), "expected a sequence"},
      {replaced(frame, R"("decreeBuffs":7)", R"("decreeBuffs":256)"), "expected u8"},
      {replaced(frame, R"({"rank":14,"suit":0},)", ""), "invalid length 4"},
      {replaced(frame, R"("units":[)", R"("units":[["a",1],)"), "struct ServerFrameUnit with 46 elements"},
      {replaced(frame, R"("flags":[)", R"("flags":[["B",10,20],)"), "struct FlagInfo with 4 elements"}};
  for (const auto& [text, problem] : cases) {
    EXPECT_FALSE(from_json<ServerMessage>(text)) << problem;
    EXPECT_THAT(reread<ServerMessage>(text), HasSubstr(problem));
  }
}

// What a message that does not read was meant to be: its "type" as a whole read would take it, if it comes before
// the fault.
TEST(Messages, TheTypeOfAnUnreadableMessageIsFoundUpToItsFault) {
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {R"({"type":"battle_start","state":{"tick":1e400}})", "battle_start"},
      {R"({"config":{"type":"inner"},"type":"battle_start","state":)", "battle_start"},
      {R"({"type":"error","type":"battle_end"})", "battle_end"},
      {R"(["round_end",null,1e400])", "round_end"},
      {R"([["inner"],"round_end"])", std::nullopt},
      {R"({"state":1e400,"type":"battle_start"})", std::nullopt},
      {R"({"type":7})", std::nullopt},
      {R"({"type":"error","type":{"name":"x"}})", std::nullopt},
      {R"({"frame":{"type":"frame"}})", std::nullopt},
      {R"("battle_start")", std::nullopt},
      {"not JSON", std::nullopt},
      {"", std::nullopt}};
  for (const auto& [text, type] : cases) EXPECT_EQ(type_of(text), type) << text;
}

TEST(Messages, ARelayedInputIsASnapshotIfItCanBeAndElseKeptWhole) {
  const auto relayed = [](const std::string& input) {
    const auto message = from_json<SignalingServerMessage>(R"(["relay","b",1,)" + input + "]");
    return std::get<signal_reply::Relay>(message.value().variant()).input;
  };
  EXPECT_EQ(std::get<game::types::InputSnapshot>(relayed(kInput).variant()).attack_button, 2);
  EXPECT_EQ(std::get<json::Value>(relayed(replaced(kInput, "moveY", "other")).variant()).at("other"), 0.0);
  EXPECT_TRUE(std::get<json::Value>(relayed("null").variant()).is_null());
}

TEST(Messages, MapsAreSortedExceptInAStateWhereTheirOrderDecidesTies) {
  const auto tick = read_server<server_msg::Tick>(R"({"type":"tick","frame":1,"inputs":{"p2":)" + kInput + R"(,"p1":)" +
                                                  kInput + "}}");
  EXPECT_THAT(tick.inputs.keys(), ElementsAre("p1", "p2"));

  const auto state = std::make_shared<game::types::GameSimulationState>();
  state->projections.deploy(create_tavrin("zed", "Zed", game::types::UnitClass::Witch), 1.0, 2.0);
  state->projections.deploy(create_tavrin("ann", "Ann", game::types::UnitClass::Star), 3.0, 4.0);
  const std::string text = to_json(ServerMessage{server_msg::StateSync{0, state}});
  EXPECT_THAT(read_server<server_msg::StateSync>(text).state->projections.projections.keys(),
              ElementsAre("zed", "ann"));
  EXPECT_EQ(reread<ServerMessage>(text), text);
}

// A room code or a player id goes back to the servers, so it cannot be cut: one of more than 8 KiB is refused whole,
// in whichever message carries it, as its own text, in a list or as a map's key. Other texts are cut where they are
// shown, and are read at any length.
TEST(Messages, AnIdOrRoomCodeOfMoreThan8KiBIsRefused) {
  const auto with_id = [](std::string text, std::size_t bytes) {
    return replaced(std::move(text), "@", std::string(bytes, 'x'));
  };
  const std::pair<std::string, std::string_view> signaling[] = {
      {R"({"type":"room_created","code":"@"})", "code"},
      {R"({"type":"room_list","rooms":[{"code":"c","players":1},{"code":"@","players":1}]})", "code"},
      {R"({"type":"joined","code":"@","peers":[]})", "code"},
      {R"({"type":"joined","code":"c","peers":["b","@"]})", "peers"},
      {R"(["joined","c",["@"]])", "peers"},
      {R"({"type":"peer_joined","playerId":"@"})", "playerId"},
      {R"({"type":"peer_left","playerId":"@"})", "playerId"},
      {R"({"type":"signal","from":"@","data":null})", "from"},
      {R"({"type":"relay","from":"@","frame":1,"input":null})", "from"},
      {R"({"type":"checksum","from":"@","frame":1,"checksum":2})", "from"},
      {R"({"type":"sync_request","from":"@","localFrame":1,"round":2})", "from"},
      {R"({"type":"all_ready","players":["@"]})", "players"}};
  const std::pair<std::string, std::string_view> game[] = {
      {R"({"type":"relay","from":"@","frame":1,"input":)" + kInput + "}", "from"},
      {R"({"type":"tick","frame":1,"inputs":{"@":)" + kInput + "}}", "inputs"},
      {R"({"type":"battle_start","playerOrder":["a","@"]})", "playerOrder"},
      {R"({"type":"round_end","roundWinnerId":"@","currentRound":1,"matchWinner":null})", "roundWinnerId"},
      {R"({"type":"round_end","matchWins":{"@":1},"currentRound":1,"matchWinner":null})", "matchWins"},
      {R"(["round_end",null,null,null,1,"@"])", "matchWinner"},
      {R"({"type":"disconnect_victory","winnerId":"@","disconnectedId":"b"})", "winnerId"},
      {R"({"type":"disconnect_victory","disconnectedId":"@"})", "disconnectedId"},
      {R"({"type":"game_created","code":"@","maxPlayers":2})", "code"},
      {R"({"type":"game_joined","code":"@","playerCount":1,"maxPlayers":2})", "code"},
      {R"({"type":"game_joined","code":"c","playerCount":1,"maxPlayers":2,"joinedPlayerId":"@"})", "joinedPlayerId"},
      {R"(["placement_start",[],3,"A",[],[],["@"],[],[]])", "teamAPlayerIds"},
      {R"(["placement_start",[],3,"A",[],[],[],["@"],[]])", "teamBPlayerIds"},
      {R"({"type":"placement_ready","playerId":"@","team":"A"})", "playerId"},
      {R"({"type":"skills_picked","playerId":"@","skillIds":[]})", "playerId"},
      {R"({"type":"skill_state","playerId":"@","points":1,"build":{}})", "playerId"}};
  const auto expect_refused_above_8KiB = [&]<class Message>(const std::pair<std::string, std::string_view>& with) {
    const auto& [text, member] = with;
    EXPECT_TRUE(from_json<Message>(with_id(text, 8192))) << text;
    const auto refused = from_json<Message>(with_id(text, 8193));
    EXPECT_EQ(refused ? "it reads" : refused.error().message,
              fmt::format("invalid length 8193, expected at most 8192 bytes in `{}`", member))
        << text;
  };
  for (const auto& with : signaling) expect_refused_above_8KiB.operator()<SignalingServerMessage>(with);
  for (const auto& with : game) expect_refused_above_8KiB.operator()<ServerMessage>(with);

  // Bytes, not characters: 4096 two-byte letters fill the bound.
  const std::string peer_joined = R"({"type":"peer_joined","playerId":")";
  std::string letters;
  for (int i = 0; i < 4096; ++i) letters += "\u00e9";
  EXPECT_TRUE(from_json<SignalingServerMessage>(peer_joined + letters + R"("})"));
  EXPECT_FALSE(from_json<SignalingServerMessage>(peer_joined + letters + R"(x"})"));

  for (const char* text :
       {R"({"type":"error","message":"@"})", R"({"type":"skills_picked","playerId":"a","skillIds":["@"]})",
        R"({"type":"psyche_bought","psycheId":"@","owned":[],"budget":0})",
        R"({"type":"card_placed","cardId":"@","position":[0,0],"team":"A","remainingBudget":1})"}) {
    EXPECT_TRUE(from_json<ServerMessage>(with_id(text, 1 << 20))) << text;
  }
  EXPECT_TRUE(from_json<SignalingServerMessage>(with_id(R"({"type":"error","message":"@"})", 1 << 20)));
}

TEST(FrameText, AFullFrameSurvivesBitForBit) {
  const std::string text = test::full_frame_text();
  const ServerFrame frame = read_server<server_msg::Frame>(frame_message(text)).data;
  EXPECT_EQ(to_json(frame), text);
  EXPECT_EQ(frame.units[0].x, 0.1 + 0.2);
  EXPECT_TRUE(std::signbit(frame.units[0].y));
}

TEST(FrameText, TheShortestArraysLeaveTheRestAtTheirDefaults) {
  const auto message = read_server<server_msg::Frame>(R"(["frame",[1,16,
      [["ann",1,2,3,4,5,6,7,8,9,true,10,false,false,false,11,"star"]], [["guard",1,2,3,4,"boss",5,6]],
      [["ann",1,2,3,4,5,6,"","Z",-1,false]], [], [[1,2,3,4,5]], [], [[[1,2,3]],[],[],[],[],[],[],[],[],[],[]],
      {"ann":["A"]}, [], {}, false, false, null, 7, 8, [9,10,[]], [], [],
      [null,null,null,null,[1,2,3,4,5,6,true],null,null,null,[],[]]]])");
  const ServerFrame expected{.tick = 1,
                             .timestamp = 16,
                             .units = {{"ann", 1, 2, 3, 4, 5, 6, 7, 8, 9, true, 10, false, false, false, 11, "star"}},
                             .fighters = {{"guard", 1, 2, 3, 4, "boss", 5, 6}},
                             .swings = {{"ann", 1, 2, 3, 4, 5, 6, "", "Z", -1}},
                             .friendly_projectiles = {{1, 2, 3, 4, 5}},
                             .events = {.melee_hits = {{1, 2, 3}}},
                             .active_specials = {{"ann", {"A"}}},
                             .pre_round_countdown = 7,
                             .super_freeze_frames = 8,
                             .arena_state = ArenaState{9, 10},
                             .pvp_campaign = PvpCampaignFrame{.hearts = HeartsInfo{1, 2, 3, 4, 5, 6, true}}};
  EXPECT_EQ(to_json(message.data), to_json(expected));
}

template <class Record>
std::string read_error(std::string_view text) {
  const auto record = json::read<Record>(text);
  return record ? "it reads" : record.error().message;
}

// An event record names itself for an array of any wrong length; the frame's other records count a long one.
TEST(FrameText, AnEventArrayTooLongNamesItsRecord) {
  const std::pair<std::string, std::string_view> cases[] = {
      {read_error<ServerFrameEvents>("[[],[],[],[],[],[],[],[],[],[],[],[],[]]"),
       "invalid length 13, expected struct ServerFrameEvents with 12 elements"},
      {read_error<MeleeHitEvent>(R"([1,2,3,"sword",true,false,true,"ann",0])"),
       "invalid length 9, expected struct MeleeHitEvent with 8 elements"},
      {read_error<ExplosionEvent>("[1,2,3,4]"), "invalid length 4, expected struct ExplosionEvent with 3 elements"},
      {read_error<FlashEvent>("[1,2,3]"), "invalid length 3, expected struct FlashEvent with 2 elements"},
      {read_error<BlockEffectEvent>("[1,2,3,4]"), "invalid length 4, expected struct BlockEffectEvent with 3 elements"},
      {read_error<DamageNumberEvent>(R"([1,2,3,true,"bob","ann",0])"),
       "invalid length 7, expected struct DamageNumberEvent with 6 elements"},
      {read_error<SuperActivationEvent>(R"(["ann","star",null,0])"),
       "invalid length 4, expected struct SuperActivationEvent with 3 elements"},
      {read_error<DirectionalImpactEvent>("[1,2,3,4]"),
       "invalid length 4, expected struct DirectionalImpactEvent with 3 elements"},
      {read_error<SpecialFlashEvent>(R"([1,2,"m","star","melee",0,0])"),
       "invalid length 7, expected struct SpecialFlashEvent with 6 elements"},
      {read_error<ComboTechFlashEvent>(R"(["ann",1,2,3,4])"),
       "invalid length 5, expected struct ComboTechFlashEvent with 4 elements"},
      {read_error<FlagInfo>(R"(["B",10,20,null,0])"), "invalid length 5, expected 4 elements in sequence"},
  };
  for (const auto& [message, expected] : cases) EXPECT_EQ(message, expected);
}

TEST(FrameText, NoTruncationOrDamagedByteGivesAPartlyReadFrame) {
  const std::string text = frame_message(test::full_frame_text());
  for (std::size_t i = 0; i < text.size(); ++i) {
    ASSERT_FALSE(from_json<ServerMessage>(text.substr(0, i))) << i;
    std::string damaged = text;
    damaged[i] = '\xff';
    ASSERT_FALSE(from_json<ServerMessage>(damaged)) << i;
  }
}

}  // namespace
}  // namespace protocol
