#include "game/src/simulation/classes/dictator/dictator.hpp"

#include "game/tests/classes/second_player.hpp"

namespace game::test {
namespace {

constexpr double kWhipDrain = 0.8 / 15.0;  // 3 1/3 a second

Play dictator(double gap, double bloodlust = 0.0) {
  Play play = facing_striker(UnitClass::Dictator, gap);
  add_dictator_bloodlust(play.battle(), kP2, bloodlust);
  return play;
}

Play whip_dictator(double gap, double bloodlust = 100.0) {
  Play play = dictator(gap, bloodlust);
  play.state().dictator_whip_form.insert(kP2, true);
  return play;
}

double bloodlust(Play& play) { return get_dictator_bloodlust(play.battle(), kP2); }

TEST(Dictator, RoundhouseLungesFurtherTheLongerItIsHeld) {
  for (const auto& [ticks, lunge] : {std::pair{0, 0.0}, {21, 336.0 / 700.0 * 130.0}, {44, 130.0}}) {
    Play play = dictator(390.0);
    hold_for(play, kP2, SpecialA, ticks);
    ASSERT_EQ(play.state().melee.attacks.size(), 1U) << ticks;
    EXPECT_DOUBLE_EQ(play.state().melee.attacks[0].lunge_distance, lunge);
  }
}

TEST(Dictator, DominationTellsSevenTimesUnderArmourThenCutsThroughABlock) {
  Play play = dictator(80.0);
  play.hold(kP1, Guard).press(kP2, SpecialB).run(59);
  EXPECT_EQ(std::ranges::count(play.flashes(), "Unblockable Tell"), 7);
  EXPECT_TRUE(play.state().dictator_armor.contains(kP2));
  EXPECT_TRUE(play.state().parry.is_blocking(kP1));
  EXPECT_EQ(play.hp_lost(kP1), 0.0);

  play.run(15);
  EXPECT_FALSE(play.state().dictator_armor.contains(kP2));
  EXPECT_EQ(play.hp_lost(kP1), 55.0);
  EXPECT_EQ(bloodlust(play), 10.0);
}

TEST(Dictator, NeckScissorEndsInWhipFormWheneverSheCanPay) {
  struct Case {
    double gap, bloodlust, damage, recovery_ms;
    bool whip_form, whiff;
  };
  // The lunge covers 110 and the grab reaches 45.
  for (const Case& c : {Case{150, 0, 42, 300, false, false}, Case{150, 120, 42, 300, true, false},
                        Case{160, 99, 0, 700, false, true}, Case{160, 120, 0, 700, true, false}}) {
    SCOPED_TRACE(testing::Message() << c.gap << " away with " << c.bloodlust);
    Play play = dictator(c.gap, c.bloodlust);
    play.press(kP2, SpecialC).run(2).run_until([&] {
      return !play.state().class_specials.is_in_special_movement(kP2);
    });
    EXPECT_EQ(play.hp_lost(kP1), c.damage);
    EXPECT_EQ(play.timers(kP2).recovery_timer, c.recovery_ms);
    EXPECT_EQ(dictator_in_whip_form(play.battle(), kP2), c.whip_form);
    EXPECT_EQ(last_flash(play, "Neck Scissor").anim == "C_WHIFF", c.whiff);
  }
}

TEST(Dictator, HoldingCTradesHalfHerHealthForWhipFormUntilTheBloodlustIsGone) {
  Play play = dictator(200.0);
  play.hold(kP2, SpecialC).run();
  EXPECT_EQ(ticks_until_flash(play, "TRANSFORM"), 22);  // 352 ms
  EXPECT_NEAR(bloodlust(play), 150.0 - 100.0 - kWhipDrain, 1e-9) << "the stab is not damage taken";
  EXPECT_NEAR(play.hp(kP2), 90.0 - 180.0 * 0.02 * 0.016, 1e-9);

  play.release(kP2, SpecialC);
  EXPECT_EQ(play.run_until([&] { return !dictator_in_whip_form(play.battle(), kP2); }), 937);  // 50 / kWhipDrain ticks
  EXPECT_FALSE(play.flashed("Neck Scissor"));
}

TEST(Dictator, BloodlustFeedsOnHerWoundsFadesWhenIdleAndBleedsHerWhenFull) {
  Play play = dictator(200.0);
  play.run().body(kP2).hp -= 50.0;
  EXPECT_EQ(bloodlust(play.run(187)), 20.0);
  EXPECT_DOUBLE_EQ(bloodlust(play.run()), 19.68);  // idle for 3008 ms

  Play full = dictator(200.0, 400.0);
  full.body(kP2).hp = 45.05;
  EXPECT_NEAR(full.run().hp(kP2), 45.05 - 180.0 * 0.015 * 0.016, 1e-9);
  EXPECT_NEAR(full.run(5).hp(kP2), 45.0, 1e-9) << "never below a quarter";
  EXPECT_EQ(bloodlust(full), 300.0);
}

TEST(Dictator, AQuickSecondPressBuysAnEcho) {
  struct Case {
    double bloodlust;
    int ticks_apart;
    bool echoes;
  };
  for (const Case& c : {Case{100, 16, true}, Case{100, 17, false}, Case{99, 5, false}}) {
    Play play = dictator(80.0, c.bloodlust);
    play.press(kP2, SpecialB).run(c.ticks_apart).press(kP2, SpecialB).run(10);
    EXPECT_FALSE(play.flashed("Bloodlust Echo"));
    EXPECT_EQ(play.run().flashed("Bloodlust Echo"), c.echoes) << c.ticks_apart;
    EXPECT_EQ(play.run(15).hp_lost(kP1), c.echoes ? 55.0 : 0.0) << "well before Domination itself";
    EXPECT_EQ(bloodlust(play), c.echoes ? 10.0 : c.bloodlust);
  }
}

TEST(Dictator, ARepeatedChainSwingEchoesWithoutRecoveryButNeverAtLevelA) {
  Play jabs = dictator(390.0, 100.0);
  jabs.press(kP2, MeleeA).run(8).press(kP2, MeleeA).run(20);
  EXPECT_EQ(bloodlust(jabs), 100.0);

  Play play = dictator(390.0, 100.0);
  play.press(kP2, MeleeB).run(8).press(kP2, MeleeB).run();
  EXPECT_EQ(bloodlust(play), 0.0);
  EXPECT_EQ(ticks_until_flash(play, "Bloodlust Echo"), 10);
  const MeleeAttack& echo = play.state().melee.attacks.back();
  EXPECT_EQ(echo.damage, 38.0) << "Draw Thrust";
  EXPECT_EQ(echo.recovery_timer, 0.0);
  EXPECT_EQ(echo.chain_level, std::nullopt);
  EXPECT_EQ(echo.swing_direction, 1) << "mirrored once for facing west and once for level B";
}

TEST(Dictator, IronHeelQueuesOneSecondKickAndRefundsOnce) {
  Play play = whip_dictator(70.0);
  play.press(kP2, SpecialA).run(3).press(kP2, SpecialA).run().press(kP2, SpecialA).run(6);
  EXPECT_EQ(last_flash(play, "Iron Heel").duration_ms, 350.0);
  EXPECT_EQ(last_flash(play.run(), "Iron Heel").anim, "A_R2");  // ready after 150 ms
  play.run(49);
  EXPECT_EQ(std::ranges::count(play.flashes(), "Iron Heel"), 2);
  EXPECT_EQ(play.damage_numbers(), (Amounts{22.0, 40.0}));
  EXPECT_NEAR(bloodlust(play), 100.0 + 26.0 - 60 * kWhipDrain, 1e-9);
}

TEST(Dictator, CoilSnareReachesFurtherWithChargeAndPullsItsVictimIn) {
  struct Case {
    int ticks;
    Point victim;
    bool taken;
  };
  for (const Case& c : {Case{0, {291, 275}, true}, Case{0, {289, 250}, false}, Case{0, {300, 277}, false},
                        Case{0, {440, 250}, false}, Case{32, {161, 250}, true}, Case{32, {159, 250}, false}}) {
    SCOPED_TRACE(testing::Message() << c.victim.x << ", " << c.victim.y);
    Play play = whip_dictator(200.0).place(kP1, c.victim);
    hold_for(play, kP2, SpecialB, c.ticks);
    EXPECT_EQ(play.hp_lost(kP1), c.taken ? 26.0 : 0.0);
    EXPECT_TRUE(is_near(play.position(kP1), c.taken ? Point{354.0, 250.0} : c.victim));
    EXPECT_EQ(last_flash(play, "Coil Snare").duration_ms, c.taken ? 220.0 : 460.0);
    EXPECT_EQ(bloodlust(play) > 100.0, c.taken);
  }
}

TEST(Dictator, CoilSnarePullsTheFighterItTookAndNotTheUnitThatSharesItsId) {
  Play play = whip_dictator(100.0).add_fighter(dummy_def(kP1), {330.0, 250.0});
  hold_for(play, kP2, SpecialB, 0);
  EXPECT_EQ(play.fighter(kP1).hp, 500.0 - 26.0);
  EXPECT_EQ(play.hp_lost(kP1), 0.0);
  EXPECT_TRUE(is_near(play.fighter(kP1).position(), {354.0, 250.0}));
  EXPECT_TRUE(is_near(position_of(play.body(kP1)), {300.0, 250.0}));
}

TEST(Dictator, BloodRiteSpraysEvery70MsAndChargesFromTheNinthVolley) {
  Play play = whip_dictator(200.0).aim(kP2, {400.0, 0.0});
  play.hold(kP2, SpecialC).run();
  const std::vector<FriendlyProjectile> pair = live_rounds_of(play, "whip_ak");
  ASSERT_EQ(pair.size(), 2U);
  EXPECT_EQ(pair[0].damage, 3.0);
  EXPECT_NEAR(pair[0].x - pair[0].vx * 0.016, 400.0 - 13.0, 1e-9) << "where it was a tick ago";
  EXPECT_NEAR(pair[1].x - pair[1].vx * 0.016, 400.0 + 13.0, 1e-9);

  play.run(34);  // 544 ms: seven more
  EXPECT_EQ(play.state().unit_ammo.get(kP2), 22U);
  EXPECT_NEAR(bloodlust(play), 100.0 - 16.0 - 35 * kWhipDrain, 1e-9);
  EXPECT_NEAR(bloodlust(play.run()), 100.0 - 16.0 - 2.0 - 36 * kWhipDrain, 1e-9);

  play.release(kP2, SpecialC).run();
  EXPECT_EQ(play.timers(kP2).recovery_timer, 140.0 - 16.0);
  EXPECT_TRUE(play.state().witch_pending_button.empty());
}

TEST(Dictator, BloodRiteEndsWithItsLastBullet) {
  Play play = whip_dictator(100.0);
  play.state().unit_ammo.insert(kP2, 2);
  play.aim(kP2, play.position(kP1)).hold(kP2, SpecialC).run(6);
  EXPECT_TRUE(play.state().dictator_whip_spray.empty());
  EXPECT_TRUE(play.state().unit_reload_remaining.contains(kP2));
  EXPECT_NEAR(bloodlust(play.run(34)), 100.0 - 16.0 + 26.0 - 40 * kWhipDrain, 1e-9) << "four hits, one refund";
}

TEST(Dictator, OrbitalMarksScatterByFiveDrawsInsideTheArena) {
  Play play = dictator(200.0).fill_meters(kP2).aim(kP2, {10.0, 250.0});
  SeededRng draws = play.state().rng;
  double u[5];
  for (double& draw : u) draw = draws.next_fraction();
  const auto scattered = [](double angle, double reach) {
    return Point{std::fmax(10.0 + reach * std::cos(angle), 24.0), 250.0 + reach * std::sin(angle)};
  };

  const std::vector<OrbitalMark> marks = play.press(kP2, Super).run().state().dictator_orbital_marks;
  ASSERT_EQ(marks.size(), 3U);
  EXPECT_TRUE(is_near(position_of(marks[0]), {24.0, 250.0}));
  EXPECT_TRUE(is_near(position_of(marks[1]), scattered(kTau * u[0] + u[1] - 0.5, 80.0 + 70.0 * u[2])));
  EXPECT_TRUE(is_near(position_of(marks[2]), scattered(kTau * u[0] + kPi + u[3] - 0.5, 80.0 + 70.0 * u[4])));
  EXPECT_EQ(play.state().rng.state, draws.state);
  EXPECT_EQ(play.body(kP2).super_meter, 0.0);
}

TEST(Dictator, OrbitalMarksWaitOutTheFreezeThenBlastAndPushInTurn) {
  Play play = dictator(200.0).add_fighter(dummy_def(), {200.0, 200.0}).fill_meters(kP2).aim(kP2, {200.0, 240.0});
  play.press(kP2, Super).run().skip_freeze();
  EXPECT_EQ(ticks_until_flash(play, "Orbital Impact"), 57);
  EXPECT_EQ(play.damage_numbers(), (Amounts{55.0, 55.0}));
  EXPECT_TRUE(is_near(play.position(kP1), {200.0, 320.0}));
  EXPECT_TRUE(is_near(play.position(kDummy), {200.0, 130.0}));
  EXPECT_EQ(ticks_until_flash(play.forget_events(), "Orbital Impact"), 72 - 57);
  EXPECT_EQ(ticks_until_flash(play.forget_events(), "Orbital Impact"), 88 - 72);
}

TEST(Dictator, AnOrbitalBlastPushesAFighterAndTheUnitThatSharesItsIdEachFromItsOwnPlace) {
  Play play = dictator(50.0).add_fighter(dummy_def(kP1), {300.0, 200.0});
  play.state().dictator_orbital_marks.push_back(
      {.owner_id = kP2, .x = 300.0, .y = 250.0, .remaining_ms = 16.0, .armed = true});
  play.run();
  EXPECT_TRUE(is_near(position_of(play.body(kP1)), {350.0 + 70.0, 250.0}));
  EXPECT_TRUE(is_near(play.fighter(kP1).position(), {300.0, 200.0 - 70.0}));
}

TEST(Dictator, RepressingTheSuperAsTheFreezeEndsStrikesAgain) {
  Play play = dictator(200.0, 100.0);
  play.body(kP2).super_meter = 100.0;
  play.press(kP2, Super).run().skip_freeze().press(kP2, Super).run(11);
  EXPECT_EQ(play.state().dictator_orbital_marks.size(), 6U);
  EXPECT_EQ(bloodlust(play), 0.0);
}

}  // namespace
}  // namespace game::test
