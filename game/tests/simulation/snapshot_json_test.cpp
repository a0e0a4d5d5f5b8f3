#include <gmock/gmock.h>

#include <nlohmann/json.hpp>
#include "game/src/types/sim_state_json.hpp"
#include "game/tests/support/filled.hpp"
#include "game/tests/support/random_play.hpp"

namespace game::test {
namespace {

using Document = nlohmann::ordered_json;
using testing::HasSubstr;

GameSimulationState filled_state() {
  GameSimulationState state;
  Filler filler;
  filler.fill(state);
  state.timer_queue.timers.resize(std::variant_size_v<TimerAction::Variant>);
  for (ScheduledTimer& timer : state.timer_queue.timers) filler.fill(timer);
  return state;
}

Document fresh_document() { return Document::parse(state_text(GameSimulation({.rng_seed = -7}).save_state())); }

std::string error_of(const Document& document) {
  const auto state = json::read<GameSimulationState>(document.dump());
  return state ? "it reads" : state.error().message;
}

TEST(SnapshotJson, AFilledStateComesBackBitForBitWithItsMapsInOrder) {
  const GameSimulationState state = filled_state();
  const std::string text = state_text(state);
  const GameSimulationState read = received_state(text);
  EXPECT_TRUE(read == state);
  EXPECT_EQ(state_text(read), text);
  EXPECT_EQ(Document::parse(text).size(), 105U);
}

TEST(SnapshotJson, AFreshStateIsWrittenWithItsThirtyTwoMembersInOrder) {
  const Document document = fresh_document();
  std::string names;
  for (const auto& member : document.items()) names += member.key() + " ";
  EXPECT_EQ(
      names,
      "frameNumber simTimeMs rngState melee bullets projections enemies weapons parry classSpecials arena dungeon "
      "combatAI friendlyProjectiles unitFireTimers chainDamageAccum pendingSpecialStun specialProjectileInvuln "
      "timerQueue activeRaySpecials geneiJinState blockedRecovery superFreezeFrames pvpPlayerIds playerSpaceHeld "
      "preRoundCountdown battleEnded lastBattleResult shouldRestart restartCountdown score grazeCount ");
  EXPECT_EQ(document["rngState"].dump(), "-7");
  EXPECT_EQ(document["dungeon"].dump(), "null");
  EXPECT_EQ(document["timerQueue"].dump(), R"({"timers":[],"nextId":0})");
}

TEST(SnapshotJson, OneBadMemberFailsTheWholeState) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"score":null,"restartCountdown":null})", "missing field `restartCountdown`"},
      {R"({"frameNumber":5.0})", "invalid type"},
      {R"({"rngState":2147483648})", "invalid value"},
      {R"({"superFreezeFrames":-1})", "invalid value"},
      {R"({"meleePressBuffer":{"u":["A",1,2]}})", "invalid length 3"},
      {R"({"fighterStance":{"u":"Gou"}})", "unknown variant"},
      {R"({"pvpCampaign":{"respawnTimers":{}}})", "missing field `captureGraceMs`"},
      {R"({"timerQueue":{"timers":[{"id":0,"fireAtMs":1,"action":{"type":28}}]}})", "variant index 0 <= i < 28"},
  };
  for (const auto& [patch, error] : cases) {
    Document document = fresh_document();
    document.merge_patch(Document::parse(patch));
    EXPECT_THAT(error_of(document), HasSubstr(error)) << patch;
  }
}

TEST(SnapshotJson, TheArrayFormMayLeaveOffOnlyTheCampaign) {
  Document elements = Document::array();
  for (const Document& value : Document::parse(state_text(filled_state()))) elements.push_back(value);
  const auto error_with = [&](std::size_t count) {
    Document resized = elements;
    resized.get_ref<Document::array_t&>().resize(count);
    return error_of(resized);
  };
  EXPECT_EQ(error_with(104), "it reads");
  EXPECT_THAT(error_with(50), HasSubstr("invalid length 94, expected struct GameSimulationState with 105 elements"));
  EXPECT_THAT(error_with(106), HasSubstr("invalid length 106, expected 105 elements in sequence"));
}

TEST(SnapshotJson, AReceivedStateKeepsAnyGarrisonText) {
  Document document = fresh_document();
  document["pvpCampaign"] = Document::parse(
      R"({"captureGraceMs":0,"unitCurrentRoom":{},"respawnTimers":{},"respawnChoice":{},"itemSpawns":{},)"
      R"("garrisonTeam":{"g1":"C","g2":"","g3":"B"},"freeGarrisonDone":[],"activeEnemyRoomIds":{},"activatedRooms":[]})");
  const GameSimulationState state = received_state(document.dump());
  EXPECT_EQ(Document::parse(state_text(state))["pvpCampaign"]["garrisonTeam"].dump(), R"({"g1":"C","g2":"","g3":"B"})");
}

// The field and definitions are never written, so only a text from elsewhere carries them. Its definitions stay beside
// the battle's own, which the load puts back in place of any of the same id.
TEST(SnapshotJson, ALoadedStatePlaysOnWithTheBulletFieldAndDefinitionsThatItCarries) {
  const BulletPatternDef wave{.id = "wave", .name = "Wave", .bullet_count = 2, .fire_rate = 50};
  BulletPatternDef other_ring = ring_pattern();
  other_ring.bullet_count = 1;
  const auto played_on = [&](std::optional<double> arena_width) {
    Play play = Play::practice(UnitClass::Operator);
    play.state().bullets.spawn_single_bullet("ring", 660, 20, 0, 0, 2);
    Document document = Document::parse(state_text(play.sim().save_state()));
    if (arena_width) document["bullets"]["arenaWidth"] = *arena_width;
    document["bullets"]["patternDefs"] = {{"wave", Document::parse(json::write(wave))},
                                          {"ring", Document::parse(json::write(other_ring))}};
    play.sim().load_state(received_state(document.dump()));
    return play.run().state().bullets;
  };

  const BulletSystem wide = played_on(800);
  EXPECT_EQ(wide.arena_width, 800);
  EXPECT_TRUE(wide.bullets.at(0).active) << "within 50 past the edge of a field 800 wide";
  EXPECT_EQ(wide.pattern_defs, (OrderedMap<BulletPatternDef>{{"wave", wave}, {"ring", ring_pattern()}}));
  EXPECT_FALSE(played_on(std::nullopt).bullets.at(0).active) << "beyond 50 past the edge of a field 600 wide";
}

TEST(SnapshotJson, ATimerIsTaggedByNameOrIndexAndLeavesOutAnAbsentEcho) {
  const auto stomp = json::read<TimerAction>(
      R"({"unitId":"u","stompRadius":1,"stompDmg":2,"type":3,"stompStun":3,"stompKb":4,"stompBlockAdv":5,"new":0})");
  ASSERT_TRUE(stomp) << stomp.error().message;
  EXPECT_EQ(json::write(*stomp), R"({"type":"stomp_aoe","unitId":"u","stompRadius":1.0,"stompDmg":2.0,)"
                                 R"("stompStun":3.0,"stompKb":4.0,"stompBlockAdv":5.0})");
}

// Every record is present and every counter at its limit; first for units that do not exist, then for ones that do.
TEST(SnapshotJson, AFilledStateOfNonsenseCanBePlayedOn) {
  GameSimulationState nonsense = filled_state();
  nonsense.battle_ended = false;
  nonsense.super_freeze_frames = nonsense.pre_round_countdown = 0;
  for (const bool has_bodies : {false, true}) {
    for (const UnitClass unit_class : json::enum_values<UnitClass>()) {
      Play play;
      play.join("zed", unit_class, {200, 250}).join("abe", unit_class, {240, 250}).battle().campaign_mode = true;
      play.battle().unit_teams = {{"zed", TeamId::A}, {"abe", TeamId::B}};
      GameSimulationState state = nonsense;
      if (has_bodies) {
        state.projections = play.state().projections;
        state.pvp_player_ids = {"zed", "abe"};
      }
      play.sim().load_state(state);
      Masher masher(std::to_underlying(unit_class));
      for (int tick = 0; tick < 60; ++tick) {
        play.state().battle_ended = false;
        play.sim().tick(masher.inputs(play.battle()));
      }
      EXPECT_EQ(play.state().frame_number, std::numeric_limits<std::uint64_t>::max());
    }
  }
}

}  // namespace
}  // namespace game::test
