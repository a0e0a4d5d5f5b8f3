#include "game/src/simulation/classes/agent/agent.hpp"

#include "game/tests/classes/second_player.hpp"

namespace game::test {
namespace {

Play agent() { return facing_striker(UnitClass::Agent); }

TEST(Agent, RecallingHerKnifeStrikesThoseNearItAndPunishesAMiss) {
  // It lands after 25 steps of 10.4.
  for (const auto& [off, hits] : {std::pair{49.0, true}, {51.0, false}}) {
    Play play = agent().place(kP1, {140.0, 250.0 + off}).press(kP2, SpecialA).run(40);
    play.body(kP2).ether = 0.0;
    play.press(kP2, SpecialA).run();
    EXPECT_TRUE(is_near(play.position(kP2), {140.0, 250.0}));
    EXPECT_EQ(play.hp_lost(kP1), hits ? 60.0 : 0.0);
    EXPECT_EQ(play.timers(kP2).recovery_timer, hits ? 0.0 : 700.0 - 16.0);
    EXPECT_TRUE(play.state().friendly_projectiles.empty());
  }
}

TEST(Agent, HerBackstepOpensAFreeLungeFor31Ticks) {
  for (const auto& [wait, lunges] : {std::pair{31, true}, {32, false}}) {
    Play play = facing_striker(UnitClass::Agent, 60.0).press(kP2, SpecialB).run();
    EXPECT_TRUE(is_near(play.position(kP2), {520.0, 250.0}));
    EXPECT_EQ(play.timers(kP2).invuln_timer, 150.0 - 16.0);
    play.run(wait - 1).press(kP2, SpecialB).run(15);
    EXPECT_EQ(play.hp_lost(kP1), lunges ? 30.0 : 0.0);
  }
}

Play siphoning(std::vector<std::string> skills = {}) {
  Play play = agent();
  play.state().unit_special_skills.insert(kP2, std::move(skills));
  play.body(kP2).ether = 0.0;
  play.body(kP2).max_ether = 200.0;
  return play.hold(kP2, SpecialC).run();
}

TEST(Agent, AFullSiphonTradesHealthForEtherOver124Ticks) {
  Play plain = siphoning().release(kP2, SpecialC).run(130);
  EXPECT_NEAR(plain.body(kP2).ether, 99.2, 1e-9);
  EXPECT_NEAR(plain.hp_lost(kP2), 35.712, 1e-9);
  EXPECT_EQ(std::ranges::count(plain.events().special_flashes, true, &SpecialFlashEvent::refresh), 19);

  Play deep = siphoning({"agent_deep_siphon"}).release(kP2, SpecialC).run(130);
  EXPECT_NEAR(deep.body(kP2).ether, 138.88, 1e-9);
  EXPECT_NEAR(deep.hp_lost(kP2), 59.52, 1e-9);
}

TEST(Agent, TheSiphonOutlastsBleedingAndAHeldSpaceButNothingElse) {
  const auto survives = [](auto disturb) {
    Play play = siphoning();
    disturb(play);
    return play.run(3).state().agent_recharge.contains(kP2);
  };
  EXPECT_TRUE(survives([](Play& play) { play.body(kP2).bleed_hp = 20.0; }));
  EXPECT_FALSE(survives([](Play& play) { play.body(kP2).hp -= 1.0; }));
  EXPECT_FALSE(survives([](Play& play) { play.body(kP2).ether -= 0.5; }));
  EXPECT_FALSE(survives([](Play& play) { play.move(kP2, 1.0, 0.0); }));
  EXPECT_FALSE(survives([](Play& play) { play.press(kP2, SpecialC); }));
}

TEST(Agent, HerSuperLiftsCooldownsAndRecoveries) {
  for (const bool buffed : {true, false}) {
    Play play = agent().aim(kP2, {400.0, 0.0});
    if (buffed) play.fill_meters(kP2).press(kP2, Super).run().skip_freeze();
    play.press(kP2, SpecialA).run(2).press(kP2, SpecialA).run(2).press(kP2, SpecialA).run();
    EXPECT_EQ(play.state().agent_knife.contains(kP2), buffed);
    EXPECT_EQ(play.timers(kP2).recovery_timer == 0.0, buffed);
  }
}

}  // namespace
}  // namespace game::test
