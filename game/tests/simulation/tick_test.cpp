#include <gmock/gmock.h>

#include "game/src/simulation/combat/verbs.hpp"
#include "game/src/simulation/timers.hpp"
#include "game/tests/support/play.hpp"

namespace game::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(Generator, IsMulberry32OverAllThirtyTwoBits) {
  const auto first_three = [](SeededRng rng) { return std::array{rng.next_u32(), rng.next_u32(), rng.next_u32()}; };
  EXPECT_THAT(first_three({0}), ElementsAre(1144304738U, 1416247U, 958946056U));
  EXPECT_THAT(first_three(Battle({.rng_seed = -1}).state.rng), ElementsAre(3850105811U, 813802916U, 3073704848U));
  EXPECT_EQ(SeededRng{0}.jitter(), 1144304738.0 / 4294967296.0 * 0.4 - 0.2);
  EXPECT_TRUE(SeededRng{0}.chance());
  EXPECT_FALSE(SeededRng{-1}.chance());
}

TEST(Tick, ARoundStartsFrozenThenAllowsWalkingThenFighting) {
  Play play = Play::practice(UnitClass::Dictator);
  play.state().pre_round_countdown = Battle().state.pre_round_countdown;
  play.move(kP1, 0, 1).hold(kP1, Trigger).run(137);
  EXPECT_EQ(play.position(kP1), (Point{200, 250}));

  play.run(1);
  EXPECT_EQ(play.position(kP1), (Point{200, 254})) << "her class's slower walk does not count yet";
  play.move(kP1, 0, 0).run(187);
  EXPECT_THAT(play.state().friendly_projectiles, IsEmpty());
  play.run(1);
  EXPECT_EQ(play.state().friendly_projectiles.size(), 1U);
  EXPECT_EQ(play.state().sim_time_ms, 326 * 16.0);
}

TEST(Tick, ASuperFreezeStopsInputAndCountdownButNotTimers) {
  Play play = Play::practice(UnitClass::Support);
  play.state().super_freeze_frames = 3;
  play.state().pre_round_countdown = 5;
  play.fighter().hp = 10;
  play.battle().schedule(GrenadeDetonate{kP1, 400, 250, 50, 10, 0}, 32);
  play.move(kP1, 1, 0).run(3);
  EXPECT_EQ(play.position(kP1).x, 200);
  EXPECT_EQ(play.state().pre_round_countdown, 5U);
  EXPECT_THAT(play.events().deaths, ElementsAre(kDummy));
  EXPECT_EQ(play.run().position(kP1).x, 204);
}

TEST(Tick, AWallMovedBetweenTicksStopsAWalkerWhereItNowStands) {
  Play play = Play::practice(UnitClass::Striker);
  play.state().arena.state.obstacles = {{.x = 250, .y = 0, .width = 20, .height = 500}};
  play.place(kP1, {330, 100}).move(kP1, -1, 0).run(30);
  EXPECT_GT(play.position(kP1).x, 270.0);
  EXPECT_LT(play.position(kP1).x, 280.0) << "a step is a few units";

  play.state().arena.state.obstacles[0].x = 100;
  play.run(50);
  EXPECT_GT(play.position(kP1).x, 120.0);
  EXPECT_LT(play.position(kP1).x, 130.0);
  EXPECT_EQ(play.position(kP1).y, 100.0);
}

TEST(Timers, RunInSchedulingOrderOnceTheClockReachesThem) {
  Play play = Play::practice(UnitClass::Support);
  const auto blast_after = [&](double radius, double delay_ms) {
    play.battle().schedule(GrenadeDetonate{kP1, 0, 0, radius, 0, 0}, delay_ms);
  };
  blast_after(1, 32);
  blast_after(2, 20);
  blast_after(3, 32.001);
  blast_after(4, std::nan(""));
  EXPECT_THAT(play.run().events().explosions, IsEmpty());
  EXPECT_THAT(play.run().events().explosions, ElementsAre(ExplosionEvent{0, 0, 1}, ExplosionEvent{0, 0, 2}));
  EXPECT_THAT(play.forget_events().run(5).events().explosions, ElementsAre(ExplosionEvent{0, 0, 3}));
  ASSERT_EQ(play.state().timer_queue.timers.size(), 1U);
  EXPECT_EQ(play.state().timer_queue.timers[0].id, 3U);
}

TEST(Timers, DoNothingOnceTheirUnitHasLeftTheField) {
  Play play = Play::duel(UnitClass::Fighter, UnitClass::Heiress);
  play.place(kP2, {220, 250}).body(kP1).is_deployed = false;
  const GameSimulationState before = play.state();
  for (const TimerAction& action :
       std::vector<TimerAction>{DaggersFlurry{kP1},        DummyCounter{"nobody", kP1}, StompAoe{kP1, 100, 10},
                                SemtexWindup{kP1},         FistShockwave{kP1},          RushStrike{kP1},
                                FighterMirrorStart{kP1},   FighterMirrorSwing{kP1},     KarakusaResolve{kP1},
                                DictatorSliceResolve{kP1}, DictatorSliceTell{"nobody"}, WitchPantyFlashStart{"nobody"},
                                VampireFallingJump{kP1},   VampireHomeRunStart{kP1},    BloodlustEcho{kP1, "MA"},
                                HeiressLaserFire{kP1},     HeiressSniperEcho{kP1},      HeiressLaserSnipeEcho{kP1},
                                HeiressVolleyFire{kP1},    HeiressUncrowningStart{kP1}, HeiressUncrowningVolley{kP1},
                                StarRailBeam{kP1}}) {
    execute_timer_action(play.battle(), action);
    ASSERT_TRUE(play.state() == before && play.sim().tick_result() == SimTickResult{}) << action.tag();
  }
}

TEST(Timers, AFlurryStabJittersByOneDraw) {
  Play play = Play::practice(UnitClass::Phantom, 0);
  execute_timer_action(play.battle(), DaggersFlurry{kP1, 1, 200, 300, -1});
  const MeleeAttack& stab = play.state().melee.attacks.at(0);
  EXPECT_DOUBLE_EQ(stab.angle, kPi / 2 + 1144304738.0 / 4294967296.0 * 0.4 - 0.2);
  EXPECT_EQ(stab.damage, 8);
  EXPECT_EQ(stab.swing_direction, -1);
  EXPECT_EQ(play.state().rng.state, 0x6D2B79F5);
}

TEST(Tick, ASemtexSticksToAnyoneButItsOwnerAndBlowsUpLater) {
  Play play = Play::duel(UnitClass::Support, UnitClass::Support);
  play.state().pre_round_countdown = 325;  // nothing flies
  for (const double x : {200.0, 400.0 - 22.0, 400.0 - 22.1}) {
    spawn_round(play.battle(), kP1, {.at = {x, 250}, .speed = 100, .radius = 4}).is_semtex = true;
  }
  const std::vector<FriendlyProjectile>& charges = play.run().state().friendly_projectiles;
  EXPECT_EQ(charges[0].stuck_to_id, std::nullopt);
  EXPECT_EQ(charges[1].stuck_to_id, kP2);
  EXPECT_EQ(charges[1].vx, 0);
  EXPECT_EQ(charges[2].stuck_to_id, std::nullopt);
  EXPECT_EQ(play.run_until([&] { return play.hp_lost(kP2) > 0; }), 1200 / 16);
  EXPECT_EQ(play.hp_lost(kP2), 30);
}

TEST(BattleEnd, TheLastPlayerStandingWinsAndARestartFollows) {
  Play play = Play::duel(UnitClass::Support, UnitClass::Witch);
  play.body(kP1).hp = 0;
  play.run();
  EXPECT_THAT(play.events().deaths, ElementsAre(kP1));
  EXPECT_EQ(play.move(kP2, 1, 0).run_until([&] { return play.state().should_restart; }), 180);
  EXPECT_EQ(play.sim().tick_result().battle_result, (BattleEndResult{true, kP2}));
  EXPECT_EQ(play.position(kP2).x, 400);

  Play draw = Play::duel(UnitClass::Support, UnitClass::Witch);
  draw.body(kP1).hp = draw.body(kP2).hp = 0;
  EXPECT_EQ(draw.run().events().battle_result, (BattleEndResult{false}));
}

TEST(BattleEnd, AgainstFightersItIsWonAfterTheLastWaveOrLostWithTheLastUnit) {
  Play play = Play::practice(UnitClass::Support);
  play.state().pending_waves = {{dummy_def("second")}};
  hurt_fighter(play.battle(), kDummy, 500);
  EXPECT_EQ(play.run_until([&] { return play.state().enemies.fighters.size() == 2; }), 2000 / 16);
  EXPECT_EQ(play.position("second"), (Point{420, 150}));
  EXPECT_FALSE(play.run().state().battle_ended);

  Play lost = play;
  lost.body(kP1).hp = 0;
  EXPECT_EQ(lost.run().events().battle_result, (BattleEndResult{false}));

  hurt_fighter(play.battle(), "second", 500);
  Play dungeon = play;
  dungeon.battle().dungeon_mode = true;
  EXPECT_FALSE(dungeon.run().state().battle_ended);
  EXPECT_EQ(play.run().events().battle_result, (BattleEndResult{true}));
  EXPECT_FALSE(play.run(200).state().should_restart);
}

TEST(Deployment, FightersTakeTheSpawnPointsInTurn) {
  Battle battle;
  const std::vector defs{dummy_def("a"), dummy_def("b"), dummy_def("c")};
  add_enemies(battle, defs, {});
  EXPECT_THAT(battle.state.enemies.fighters, IsEmpty());
  add_enemies(battle, defs, std::vector<Point>{{1, 1}, {2, 2}});
  EXPECT_EQ(entity_pos(battle, "b"), (Point{2, 2}));
  EXPECT_EQ(entity_pos(battle, "c"), (Point{1, 1}));
}

TEST(Deployment, ARedeployedAssassinKeepsHerChipsAndLosesHerHand) {
  Play play = Play::practice(UnitClass::Assassin);
  play.state().assassin_poker[kP1] = {.tier = 3, .drawn = 2, .chips = 777};
  play.join(kP1, UnitClass::Assassin, {10, 10});
  EXPECT_EQ(play.state().assassin_poker[kP1], (AssassinPoker{.chips = 777}));
  EXPECT_EQ(play.position(kP1), (Point{10, 10}));
}

TEST(Targets, AFighterInRangeComesBeforeANearerPlayerAndTeammatesNever) {
  Play play = Play::duel(UnitClass::Support, UnitClass::Support);
  play.join("mate", UnitClass::Support, {210, 250}).make_pvp().add_fighter(dummy_def(), {500, 250});
  play.battle().unit_teams = {{kP1, TeamId::A}, {"mate", TeamId::A}, {kP2, TeamId::B}};
  const auto nearest = [&](double range) {
    return nearest_opposing(play.battle(), kP1, {200, 250}, range).value_or(Target{"none"}).id;
  };
  EXPECT_EQ(nearest(300), kDummy);
  EXPECT_EQ(nearest(200), kP2);
  EXPECT_EQ(nearest(199), "none");
}

TEST(Targets, TheFirstOfEqualsWinsAndAnInactiveFighterIsPassedOver) {
  Play play = Play::duel(UnitClass::Support, UnitClass::Support);
  play.join("r", UnitClass::Support, {200, 150}).make_pvp().place(kP2, {200, 350});
  play.add_fighter(dummy_def(), {190, 250}).add_fighter(dummy_def(), {300, 250}).add_fighter(dummy_def(), {100, 250});
  std::vector<Fighter>& fighters = play.state().enemies.fighters;
  fighters[0].active = false;
  const auto nearest = [&] { return nearest_opposing(play.battle(), kP1, {200, 250}, 150); };

  // The two fighters 100 away tie: the one listed first is taken.
  ASSERT_TRUE(nearest());
  EXPECT_EQ(nearest()->at, (Point{300, 250}));
  EXPECT_FALSE(nearest()->is_unit());

  // With no fighter left, the two players 100 away tie in the same way, in the order of their bodies.
  for (Fighter& fighter : fighters) fighter.active = false;
  ASSERT_TRUE(nearest());
  EXPECT_EQ(nearest()->id, kP2);
  EXPECT_EQ(nearest()->at, (Point{200, 350}));
}

}  // namespace
}  // namespace game::test
