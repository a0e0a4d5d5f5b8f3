#include "game/src/simulation/classes/vampire/vampire.hpp"

#include "game/tests/classes/second_player.hpp"

namespace game::test {
namespace {

Play vampire(double gap) { return facing_striker(UnitClass::Vampire, gap); }

Play girl(double gap) {
  Play play = vampire(gap);
  debug_break_vampire_form(play.battle(), kP2);
  return play.forget_events();
}

const MeleeAttack& newest_swing(Play& play) {
  const std::vector<MeleeAttack>& swings = play.state().melee.attacks;
  return swings.at(swings.size() - 1);
}

TEST(Vampire, TheFormToggleTurnsHealthAboveHalfIntoSuperMeter) {
  struct Case {
    bool starts_true;
    double hp, hp_after;
    bool ends_true;
  };
  // Her maximum is 140.
  for (const Case& c :
       {Case{true, 98, 70, false}, Case{false, 85, 71, true}, Case{false, 71, 71, true}, Case{false, 70, 70, false}}) {
    Play play = c.starts_true ? vampire(200.0) : girl(200.0);
    play.body(kP2).hp = c.hp;
    play.press(kP2, Form).run(2);
    EXPECT_EQ(is_vampire_true_form(play.battle(), kP2), c.ends_true) << c.hp;
    EXPECT_EQ(play.hp(kP2), c.hp_after);
    EXPECT_DOUBLE_EQ(play.body(kP2).super_meter, (c.hp - c.hp_after) / 1.4);
  }
}

TEST(Vampire, HalfHealthThrowsHerOutOfEachTrueForm) {
  Play play = girl(200.0).press(kP2, Form).run(2);
  play.state().unit_ammo.insert(kP2, 1);
  play.body(kP2).hp = 70.0;
  EXPECT_EQ(play.run().flashes(), (Texts{"True Form", "Revert"}));
  EXPECT_EQ(get_vampire_meter(play.battle(), kP2), 0.0);
  EXPECT_TRUE(play.state().unit_ammo.empty());
}

TEST(Vampire, AGirlsComboFillsHerMeterFromTheThirdHitUntilItLapses) {
  Play play = girl(200.0);
  for (const double meter : {0.0, 0.0, 8.0, 20.0, 38.0}) {
    vampire_note_hit(play.battle(), kP2);
    EXPECT_EQ(get_vampire_meter(play.run(75).battle(), kP2), meter);  // 1200 ms
  }
  vampire_note_hit(play.run().battle(), kP2);
  EXPECT_EQ(get_vampire_meter(play.battle(), kP2), 38.0);
}

TEST(Vampire, ChargingNearEnemiesFillsTheMeterForRage) {
  Play play = girl(180.0).add_fighter(dummy_def(), {400.0, 100.0}).add_fighter(dummy_def("far"), {400.0, 431.0});
  play.hold(kP2, SpecialC).run();
  // Two enemies give 0.448 a tick.
  EXPECT_EQ(play.run_until([&] { return play.state().witch_pending_button.empty(); }), 224);
  play.release(kP2, SpecialC).forget_events().press(kP2, SpecialC).run(2);
  EXPECT_EQ(play.flashes(), (Texts{"Rage", "Home-Run Launcher"}));
  EXPECT_EQ(get_vampire_meter(play.battle(), kP2), 0.0);
}

TEST(Vampire, RushSwingIsAStringOfThreeWithTheNumbersOfItsFormAndCharge) {
  struct Case {
    bool true_form;
    int held_ticks;
    double damage, lunge, last_damage;
  };
  for (const Case& c : {Case{false, 0, 8, 28, 14}, Case{false, 25, 13, 42, 20}, Case{true, 0, 18, 150, 14}}) {
    SCOPED_TRACE(c.damage);
    Play play = (c.true_form ? vampire(200.0) : girl(200.0)).aim(kP2, {400.0, -1000.0}).place(kP2, {400.0, 490.0});
    hold_for(play, kP2, SpecialA, c.held_ticks);
    EXPECT_EQ(newest_swing(play).damage, c.damage);
    EXPECT_EQ(newest_swing(play).lunge_distance, c.lunge);
    EXPECT_EQ(play.timers(kP2).invuln_timer > 0.0, c.held_ticks > 0);

    play.forget_events().press(kP2, SpecialA).run().press(kP2, SpecialA);  // both early: one is kept
    ticks_until_flash(play, "Rush Swing");
    EXPECT_EQ(newest_swing(play).swing_direction, 1);
    EXPECT_EQ(last_flash(play.run(20), "Rush Swing").anim, "A_R2");

    play.press(kP2, SpecialA).run();
    EXPECT_EQ(last_flash(play, "Rush Swing").duration_ms, 680.0);
    EXPECT_EQ(newest_swing(play).damage, c.last_damage);
    EXPECT_EQ(newest_swing(play).knockback_override, 48.0);
    EXPECT_EQ(newest_swing(play).charged, c.held_ticks > 0);
    EXPECT_TRUE(play.state().vampire_rekka.empty());
  }
}

TEST(Vampire, RendingChargeStopsShortOfItsVictim) {
  Play play = vampire(60.0).press(kP2, SpecialA).run();
  EXPECT_EQ(newest_swing(play).lunge_distance, 18.0);  // found 36 out
  EXPECT_EQ(play.run(15).hp_lost(kP1), 18.0);
}

TEST(Vampire, TrueFormBRendsWhenTappedAndPullsWhenHeld) {
  Play tapped = vampire(50.0);
  EXPECT_EQ(hold_for(tapped, kP2, SpecialB, 24).run(20).hp_lost(kP1), 24.0);

  for (const auto& [victim, taken] : {std::pair{Point{281, 273}, true}, {{279, 250}, false}, {{300, 275}, false}}) {
    Play play = vampire(200.0).place(kP1, victim);
    hold_for(play, kP2, SpecialB, 25);
    EXPECT_EQ(play.hp_lost(kP1), taken ? 5.0 : 0.0) << victim.x;
    EXPECT_TRUE(is_near(play.position(kP1), taken ? Point{370.0, 250.0} : victim));
  }
}

TEST(Vampire, AHeldPullTakesTheFighterAndNotTheUnitThatSharesItsId) {
  Play play = vampire(100.0).add_fighter(dummy_def(kP1), {330.0, 250.0});
  hold_for(play, kP2, SpecialB, 25);
  EXPECT_EQ(play.fighter(kP1).hp, 500.0 - 5.0);
  EXPECT_TRUE(is_near(play.fighter(kP1).position(), {370.0, 250.0}));
  EXPECT_TRUE(is_near(position_of(play.body(kP1)), {300.0, 250.0}));
}

TEST(Vampire, FallingJumpNeverStartsSoonerThan400MsAfterThePress) {
  for (const auto& [held_ticks, wait] : {std::pair{0, 25}, {20, 5}, {25, 0}, {81, 0}}) {
    Play play = girl(120.0);
    EXPECT_EQ(ticks_until_flash(hold_for(play, kP2, SpecialB, held_ticks), "Falling Jump"), wait) << held_ticks;
    EXPECT_EQ(play.run(20).hp_lost(kP1), 20.0);
  }
}

TEST(Vampire, ButtSlamLeapsOverTheNearAndLandsEarlyOnTheNext) {
  Play play = girl(55.0).add_fighter(dummy_def(), {360.0, 265.0});
  play.hold(kP1, Guard).hold(kP2, SpecialB).run();
  EXPECT_EQ(ticks_until_flash(play, "Butt Slam"), 82);  // 1312 ms
  EXPECT_DOUBLE_EQ(newest_swing(play).elapsed, 0.45 * 380.0);
  play.run(25);
  EXPECT_EQ(play.hp_lost(kP1), 55.0) << "through the block";
  EXPECT_EQ(play.hp_lost(kDummy), 0.0);
}

Play after_elbow_dash() {
  Play play = vampire(90.0);
  play.press(kP2, SpecialC).run_until([&] { return play.hp_lost(kP1) > 0.0; });
  EXPECT_EQ(play.hp_lost(kP1), 16.0);
  // The follow-up is still arming through this press.
  play.forget_events().run(7).press(kP2, SpecialA).run();
  EXPECT_EQ(play.flashes(), Texts{});
  return play;
}

TEST(Vampire, ElbowDashOpensOneOfThreeFollowUps) {
  Play claw = after_elbow_dash().press(kP2, SpecialA).run(12);
  EXPECT_EQ(claw.damage_numbers(), Amounts{26.0});
  EXPECT_TRUE(claw.state().juggles.contains(kP1));

  Play pull = after_elbow_dash().place(kP1, {100.0, 250.0}).press(kP2, SpecialB).run();
  EXPECT_EQ(pull.flashes(), (Texts{"Blood Pull", "Crimson Break"}));
  EXPECT_NEAR(last_flash(pull, "Blood Pull").x, last_flash(pull, "Crimson Break").x - 30.0, 1e-9);
  EXPECT_EQ(pull.run(16).damage_numbers(), Amounts{30.0});

  Play warp = after_elbow_dash().place(kP1, {100.0, 250.0}).press(kP2, SpecialC).run();
  EXPECT_NEAR(last_flash(warp, "Blood Warp").x, 75.0, 1e-9);
  EXPECT_LT(warp.position(kP2).x, warp.position(kP1).x);
  EXPECT_TRUE(warp.state().vampire_followup.empty());
}

TEST(Vampire, AMicrowalkedComboEarnsOneBloodCancel) {
  for (const auto& [steps, earned] : {std::pair{2, false}, {3, true}}) {  // 4 units each
    Play play = vampire(300.0).run();
    vampire_note_hit(play.battle(), kP2);
    play.move(kP2, -1.0, 0.0).run(steps).move(kP2, 0.0, 0.0).press(kP2, SpecialA).run(2).press(kP2, SpecialC).run();
    EXPECT_EQ(play.flashed("Blood Cancel"), earned);
    EXPECT_EQ(play.timers(kP2).stagger_timer == 0.0, earned);
    EXPECT_EQ(play.state().vampire_form[kP2].blood_cancel_used, earned);
  }
}

Play at_bat(double elapsed_ms) {
  Play play = girl(100.0);
  play.body(kP2).super_meter = 100.0;
  play.press(kP2, Super).run().skip_freeze().forget_events();
  return play.run_ms(elapsed_ms);
}

TEST(Vampire, TheHomeRunSwingIsJudgedAgainstTheBallsArrival) {
  struct Case {
    double at_ms;
    const char* verdict;
    double damage;
  };
  for (const Case& c : {Case{640, "Whiff", 0}, Case{656, "Home-Run Launcher", 55}, Case{736, "Home-Run Launcher", 55},
                        Case{752, "PERFECT! Home Run", 82.5}, Case{848, "PERFECT! Home Run", 82.5},
                        Case{944, "Home-Run Launcher", 55}}) {
    Play play = at_bat(c.at_ms).press(kP2, MeleeA).run();
    EXPECT_EQ(last_flash(play, c.verdict).anim, "SUPER") << c.at_ms;
    EXPECT_EQ(play.state().melee.attacks.empty() ? 0.0 : newest_swing(play).damage, c.damage);
    EXPECT_EQ(live_rounds_of(play, "baseball_drive").size(), c.damage > 55.0 ? 1U : 0U);
  }
}

TEST(Vampire, AWhiffLeavesHerToWatchTheBallGoBy) {
  Play play = at_bat(384.0).press(kP2, MeleeA).run();
  const IncomingBall ball = get_vampire_baseball(play.battle(), kP2).value();
  EXPECT_TRUE(is_near(ball.position, {560.0, 250.0}));
  EXPECT_EQ(ball.ms_to_contact, 400.0);
  play.run(25).press(kP2, MeleeA).run(10);
  EXPECT_EQ(play.flashes(), (Texts{"Whiff", "Strike Out"}));
  EXPECT_EQ(play.timers(kP2).recovery_timer, 500.0);
}

TEST(Vampire, CrimsonChainsSendTwentyFourLinksThroughHerOpponentsInTurn) {
  Play play = vampire(200.0).add_fighter(dummy_def(), {300.0, 100.0}).fill_meters(kP2);
  play.press(kP2, Super).run();
  EXPECT_TRUE(is_near(position_of(live_rounds_of(play, "vamp_chain").at(0)), {4.8, 250.0}));

  const FriendlyProjectile second = live_rounds_of(play.skip_freeze().run(15), "vamp_chain").at(1);
  EXPECT_NEAR(second.y, 0.0, 1e-9);
  EXPECT_NEAR(angle_to(position_of(second), {300.0, 100.0}), kPi * (3.0 - std::sqrt(5.0)), 1e-9);

  // The first link is 31 from its victim after 36 steps of 4.8.
  EXPECT_EQ(play.run_until([&] { return play.state().vampire_chain_slow.contains(kP1); }), 36 - 16);
  EXPECT_EQ(play.run(374 - 36).state().crimson_chains[kP2].links_spawned, 24U);
  EXPECT_FALSE(play.state().vampire_chain_slow.contains(kP2));
  EXPECT_TRUE(play.run().state().crimson_chains.empty());
}

TEST(Vampire, LoadedChainsCatchUp64LinksATickAndNeedSomeoneToAimAt) {
  Play play;
  play.join(kP1, UnitClass::Vampire, {200.0, 250.0});
  for (const std::string& owner : {kP1, std::string("nobody")}) {
    play.state().crimson_chains.insert(owner, {.remaining_ms = 1000.0, .spawn_timer_ms = -1e300});
  }
  play.run();
  EXPECT_EQ(play.state().crimson_chains[kP1].links_spawned, 64U);
  EXPECT_EQ(live_rounds_of(play, "vamp_chain").size(), 64U);
}

}  // namespace
}  // namespace game::test
