// The JSON forms that the server relies on for inputs, battle setups and the world.
#include <gtest/gtest.h>

#include "game/src/json/codec.hpp"
#include "game/src/systems/combat_ai.hpp"
#include "game/src/systems/dungeon.hpp"
#include "game/src/systems/enemy.hpp"
#include "game/src/systems/projection.hpp"
#include "game/src/types/battle.hpp"
#include "game/src/types/campaign_objectives.hpp"
#include "game/src/types/class_state/dictator.hpp"
#include "game/src/types/class_state/shared.hpp"
#include "game/src/types/events.hpp"
#include "game/src/types/net_input.hpp"

namespace game::systems {
namespace {

// The text written back, or the reader's error.
template <class Record>
std::string rewritten(std::string_view text) {
  const auto record = json::read<Record>(text);
  return record ? json::write(*record) : record.error().message;
}

template <class Record>
void expect_unchanged(const std::string& text) {
  EXPECT_EQ(rewritten<Record>(text), text);
}

const std::string kSwing =
    R"({"damage":12.0,"range":60.0,"arcWidth":0.5,"swingDuration":250.0,"cooldown":500.0,"knockback":12.0})";
const std::string kFighterBasics =
    R"("id":"f","name":"F","role":"gunner","hp":500.0,"speed":90.0,"meleeStats":)" + kSwing +
    R"(,"patterns":["ring"],"fireRate":900.0,"preferredRange":60.0,"meleeThreshold":50.0,"dodgeSkill":0.1,"aggression":0.2)";

TEST(InputJson, WritesIdleButtonsButLeavesOutRequestsNotMade) {
  const std::string idle =
      R"({"frameNumber":3,"playerId":"p","moveX":-1.0,"moveY":0.0,"aimX":2.5,"aimY":4.0,"attackButton":null,)"
      R"("shiftHeld":false,"spacePressed":false,"spaceReleased":false,"spaceHeld":false,"tabPressed":false,)"
      R"("specialSlot":null,"superActivate":false)";
  EXPECT_EQ(json::write(InputSnapshot{3, "p", -1, 0, 2.5, 4}), idle + "}");
  expect_unchanged<InputSnapshot>(idle + R"(,"chargeHeld":true,"buyItem":"stim","buyCancel":true,"respawnRoom":"r",)"
                                         R"("orderCmd":{"target":"ai-1","order":{"type":"stall"}},"taunt":true})");
  EXPECT_EQ(rewritten<InputSnapshot>(R"([3,"p",-1,0,2.5,4,null,false,false,false,false,false,null,false])"),
            idle + "}");
  EXPECT_EQ(rewritten<InputSnapshot>(R"([3,"p",-1,0,2.5,4])"),
            "invalid length 6, expected struct InputSnapshot with 20 elements");
  EXPECT_EQ(rewritten<InputSnapshot>(R"({"attackButton":256})"), "invalid value: integer `256`, expected u8");
  EXPECT_EQ(rewritten<InputSnapshot>(R"({"taunt":null})"), "invalid type: unit value, expected a boolean");
}

TEST(OrderJson, ReadsEveryFormOfTheTagAndWritesOne) {
  for (const auto& [text, expected] : std::initializer_list<std::pair<const char*, const char*>>{
           {R"({"zone":"mid","type":"push"})", R"({"type":"push","zone":"mid"})"},
           {R"({"type":3,"target":"u1"})", R"({"type":"attack","target":"u1"})"},
           {R"(["defend","mid"])", R"({"type":"defend","zone":"mid"})"},
           {R"({"type":"follow","zone":"mid"})", R"({"type":"follow"})"},
           {R"({"type":"push"})", "missing field `zone`"},
           {R"({"type":7})", "invalid value: integer `7`, expected variant index 0 <= i < 7"},
           {R"({"type":"Push"})",
            "unknown variant `Push`, expected one of `follow`, `push`, `defend`, `attack`, `retreat`, `split`, "
            "`stall`"},
           {R"("follow")", R"(invalid type: string "follow", expected internally tagged enum AiOrder)"},
           {R"(["attack"])", "invalid length 0, expected struct variant AiOrder::Attack with 1 element"},
       }) {
    EXPECT_EQ(rewritten<AiOrder>(text), expected);
  }
  expect_unchanged<AiOrderState>(R"({"order":{"type":"split"},"issuedFrame":9})");
  expect_unchanged<AiOrderState>(R"({"order":{"type":"retreat"},"commanded":true,"issuedFrame":9})");
}

TEST(BattleConfigJson, KeepsAbsentApartFromFalseAndEmpty) {
  expect_unchanged<BattleConfig>(R"({"mapTemplateId":"open_arena","playerParty":[],"enemyParty":[],"rngSeed":-7})");
  expect_unchanged<BattleConfig>(
      R"({"mapTemplateId":"m","playerParty":[{"id":"p","name":"You","unitClass":"witch","hp":100.0,"speed":200.0,"meleeStats":)" +
      kSwing +
      R"(,"patterns":[],"fireRate":1000.0,"upgrades":[],"maxHp":90.0,"maxEther":80.0,"handedness":"left"}],"enemyParty":[{)" +
      kFighterBasics +
      R"(,"isStationary":false}],"rngSeed":1,"companionBehavior":"support","dummyMode":"blockafter","energyRecharge":false,)"
      R"("enemyWaves":[[]],"waveDelayMs":0.0})");
  EXPECT_EQ(rewritten<BattleConfig>(R"({"rngSeed":2147483648})"), "invalid value: integer `2147483648`, expected i32");
}

TEST(EnemyJson, AFighterInMidSequenceKeepsEveryMember) {
  const std::string sequence =
      R"({"name":"s","steps":[{"type":"aoe_telegraph","durationMs":300.0,"meleeStats":)" + kSwing +
      R"(,"patternId":"ring","dashSpeed":1.0,"dashDirection":"flank","aoeRadius":2.0}],"recoveryMs":3.0,"minRange":4.0,"maxRange":5.0,"weight":6.0})";
  expect_unchanged<EnemySystem>(
      R"({"fighters":[{"id":"f","def":{)" + kFighterBasics +
      R"(,"aiConfig":{"approachDurationMs":1.0,"retreatDurationMs":2.0,"strafeDurationMs":3.0,"idleDurationMs":4.0},"sequences":[],)"
      R"("phaseModifiers":[{"hpThreshold":0.5,"speedMultiplier":1.0,"aggressionOverride":2.0,"additionalSequences":[],)"
      R"("damageMultiplier":3.0,"recoveryMultiplier":4.0,"lifesteal":5.0,"telegraphReduction":6.0}],"hpRegenPerSec":40.0,"frontalDr":0.3},)"
      R"("x":1.0,"y":2.0,"hp":3.0,"maxHp":4.0,"speed":5.0,"active":true,"aiState":"executing_sequence","aiStateTimer":6.0,)"
      R"("meleeCooldown":7.0,"fireCooldown":8.0,"facingAngle":9.0,"staggerTimer":10.0,"invulnTimer":11.0,"currentSequence":)" +
      sequence +
      R"(,"sequenceStepIndex":0,"sequenceStepTimer":12.0,"phaseIndex":1,"effectiveAggression":2.0,"damageMultiplier":3.0,)"
      R"("recoveryMultiplier":4.0,"lifesteal":5.0,"telegraphReduction":6.0,"chainHitLog":[{"time":16.0,"sourceId":"p"}],)"
      R"("pushbackCooldown":0.0,"pushbackTriggerCount":0}],"nextEnemyId":4})");
  expect_unchanged<CombatAISystem>(R"({"packRoles":[["g","flank"],["f","pressure"]],"packSwapTimer":16.0})");
  EXPECT_EQ(rewritten<EnemySystem>("1"), "invalid type: integer `1`, expected struct EnemySystemState");
  EXPECT_EQ(rewritten<AttackSequence>(R"(["s",[],1,null,null])"),
            "invalid length 5, expected struct AttackSequence with 6 elements");
  EXPECT_EQ(rewritten<AttackSequence>(R"(["s",[],1])"),
            "invalid length 3, expected struct AttackSequence with 6 elements");
}

TEST(WorldJson, AnArenaAndADungeonKeepEveryMember) {
  const std::string box = R"("x":1.0,"y":2.0,"width":3.0,"height":4.0)";
  expect_unchanged<ArenaSystem>(
      R"({"state":{"width":600.0,"height":500.0,"zones":[{"id":"z","type":"intel",)" + box +
      R"(,"progress":0.5,"required":true,"completed":false}],)"
      R"("obstacles":[{"id":"o",)" +
      box + R"(,"destructible":true,"isWall":false}],"covers":[{"id":"c",)" + box +
      R"(,"facing":1.0,"protection":0.5}],)"
      R"("hazards":[{"id":"h",)" +
      box +
      R"(,"damage":5.0,"active":true,"cycleMs":6.0,"elapsed":7.0}],)"
      R"("pickups":[{"id":"p","type":"collect","x":1.0,"y":2.0,"radius":3.0,"collected":false,"durationMs":4.0}],)"
      R"("movingObstacles":[{"id":"m",)" +
      box +
      R"(,"destructible":false,"patrolPath":[{"x":1.0,"y":2.0}],"patrolSpeed":5.0,)"
      R"("currentWaypoint":0,"patrolProgress":0.25,"patrolDirection":-1}]},"tempObstacles":[{"id":"barrier_1",)" +
      box + "}]}");
  expect_unchanged<DungeonSystem>(
      R"({"dungeon":{"rooms":[{"id":"a","type":"entrance","worldX":1.0,"worldY":2.0,"width":3.0,"height":4.0,"obstacles":[],)"
      R"("movingObstacles":[],"covers":[],"hazards":[],"doorways":[{"id":"d","side":"west","position":0.5,"width":60.0,)"
      R"("connectsTo":{"roomId":"b","doorwayId":"e"}}],"enemies":[]}],"startRoomId":"a","exitRoomId":"b","worldWidth":5.0,"worldHeight":6.0},)"
      R"("state":{"currentRoomId":"a","visitedRoomIds":["a","a"],"clearedRoomIds":[],"exitReached":false},)"
      R"("doors":[{"id":"x","doorwayId":"d","roomId":"a",)" +
      box + R"(,"centerX":5.0,"centerY":6.0,"side":"east","isOpen":true}]})");
  EXPECT_EQ(rewritten<Obstacle>(R"(["o",1,2,3,4,true])"), R"({"id":"o",)" + box + R"(,"destructible":true})");
  EXPECT_EQ(rewritten<MovingObstacle>(R"(["m",1,2,3,4,true])"),
            "invalid length 6, expected struct MovingObstacle with 12 elements");
}

TEST(CampaignJson, AConfigurationKeepsEveryMemberAndItsNulls) {
  const std::string round =
      R"({"mapGrid":{"teamASlots":[{"position":{"row":0,"col":1},"card":null,"roomId":"a"}],"teamBSlots":[{"position":{"row":2,"col":3},)"
      R"("card":{"id":"c","type":"golden_gun","name":"Gun","strength":2,"baseCost":100.0},"roomId":"b"}],"neutralRoomId":"plaza"},)"
      R"("roomEffects":[{"roomId":"b","cardType":"self_destruct","strength":1,"trigger":"on_entry","active":true,"entryProcessed":[],)"
      R"("timerMs":3000.0,"elapsedMs":0.0,"pairedRoomId":"","locked":false,"enemiesRemaining":0,"pickedUp":false}],)"
      R"("fogOfWar":{"teamAVisible":["a"],"teamBVisible":[]},"teamAPlayerIds":["p"],"teamBPlayerIds":["q"],)"
      R"("domination":{"rooms":[{"roomId":"a","owner":null,"contested":false,"pointsPerSec":25.0,"captureProgress":0.5,)"
      R"("capturingTeam":"B","garrisoned":false}],"teamAScore":1.0,"teamBScore":2.0,"scoreToWin":3.0},)"
      R"("economy":{"teamAMaterials":4.0,"teamBMaterials":5.0},"spawnCenters":{"A":{"x":1.0,"y":2.0},"B":{"x":3.0,"y":4.0}})";
  expect_unchanged<PvpCampaignConfig>(round + "}");
  expect_unchanged<PvpCampaignConfig>(
      round +
      R"(,"carried":{"q":{"superMeter":1.0,"maidShadowHalves":2,"dictatorBloodlust":3.0,"witchOverheat":4.0,"vampireMeter":5.0,)"
      R"("starRailgunCharge":0.0,"assassin":{"chips":7.0,"tier":1,"drawn":2,"stripStage":0}}},"carriedHearts":{"hearts":{"seals":[)"
      R"({"roomId":"a","ownerTeam":"A","intact":false}],"floorA":200.0,"floorB":300.0,"playersPerTeam":1},)"
      R"("bonus":{"p":{"hp":40.0,"maxHp":100.0}},"round":3},"carriedHunt":{"phase":{"carried":{"carrier_id":"p","pot":75.0}}}})");
  EXPECT_EQ(json::read<CarriedMeters>(R"({"assassin":{}})").value(), CarriedMeters{.assassin = AssassinCarry{}});
  EXPECT_EQ(rewritten<PvpCampaignConfig>(round + R"(,"carried":null})"), "invalid type: unit value, expected a map");
}

TEST(RecordJson, AnArrayTooLongCountsElementsInSequenceUnlessItsRecordIsNamedForIt) {
  const std::string input = R"([3,"p",-1,0,2.5,4,null,false,false,false,false,false,null,false,)"
                            R"(false,null,false,null,null,false,1])";
  for (const auto& [error, expected] : std::initializer_list<std::pair<std::string, std::string_view>>{
           {rewritten<InputSnapshot>(input), "invalid length 21, expected 20 elements in sequence"},
           {rewritten<BattleEndResult>(R"([true,"p",1])"), "invalid length 3, expected 2 elements in sequence"},
           {rewritten<CombatState>("[0,0,0,0,0,0]"), "invalid length 6, expected 5 elements in sequence"},
           {rewritten<JuggleEntry>(R"([1,"j",2,0,false,7])"), "invalid length 6, expected 5 elements in sequence"},
           {rewritten<OrbitalMark>(R"(["o",1,2,3,true,4])"), "invalid length 6, expected 5 elements in sequence"},
           {rewritten<Seal>(R"(["a","A",true,1])"), "invalid length 4, expected struct Seal with 3 elements"},
           {rewritten<HeartsState>("[[],1,2,3,4]"), "invalid length 5, expected struct HeartsState with 4 elements"},
           {rewritten<PlayerBonus>("[1,2,3]"), "invalid length 3, expected struct PlayerBonus with 2 elements"},
       }) {
    EXPECT_EQ(error, expected);
  }
}

TEST(WeaponJson, ARecordsOwnMembersAreReadAndRequiredBeforeItsSwingNumbers) {
  for (const auto& [text, expected] : std::initializer_list<std::pair<std::string_view, std::string_view>>{
           {R"({"damage":"x","range":null})", "missing field `moveName`"},
           {R"({"damage":1,"damage":1,"moveName":"m"})", "duplicate field `damage`"},
       }) {
    EXPECT_EQ(rewritten<ChainMoveStats>(text), expected) << text;
  }
  for (const auto& [text, expected] : std::initializer_list<std::pair<std::string_view, std::string_view>>{
           {R"({"damage":"x","name":"n"})", "missing field `type`"},
           {R"({"damage":1,"damage":1,"type":"sword"})", "missing field `name`"},
           {R"({"damage":"x","type":"sword","name":"n","comboHits":1.5})",
            "invalid type: floating point `1.5`, expected u32"},
           {R"({"damage":"x","type":"sword","name":"n"})", R"(invalid type: string "x", expected f64)"},
       }) {
    EXPECT_EQ(rewritten<MeleeWeaponDef>(text), expected) << text;
  }
}

TEST(CampaignJson, HuntPhasesAndOffersAreNamedByTheirOnlyMember) {
  expect_unchanged<HuntState>(R"({"phase":{"pending":{"remaining_ms":15000.0}}})");
  expect_unchanged<HuntState>(R"({"phase":{"ground":{"x":1.0,"y":2.0}},"parkedPot":40.0})");
  expect_unchanged<PvpBuyChannel>(R"({"item":{"shop":"mags"},"elapsedMs":16.0,"lastHp":90.0,"lastEther":50.0})");
  expect_unchanged<BuyOffer>(R"({"skill":"node"})");
}

}  // namespace
}  // namespace game::systems
