#include "game/src/simulation/classes/heiress/heiress.hpp"

#include "game/tests/classes/second_player.hpp"

namespace game::test {
namespace {

Play heiress(double gap) { return facing_striker(UnitClass::Heiress, gap); }

std::uint8_t decrees(Play& play) { return get_heiress_decree_buffs(play.battle(), kP2); }

// Past the opening pose, with the volleys held off so that only her sabers hit.
Play uncrowned(double gap) {
  Play play = heiress(gap);
  play.body(kP2).super_meter = 100.0;
  play.state().heiress_uncrowning.insert(kP2, {.elapsed_ms = 900.0, .next_volley_ms = 1e9});
  return play;
}

TEST(Heiress, JudgmentGazeFiresTwoLasersFromHerEyesAfterItsWarning) {
  // Her eyes are at y = 236, the lasers 5 to either side, and each reaches 24 for a fighter.
  for (const auto& [y, damage] : {std::pair{239.0, 52.0}, {264.0, 26.0}, {266.0, 0.0}}) {
    Play play = Play::practice(UnitClass::Heiress).place(kDummy, {590.0, y}).aim(kP1, {300.0, 236.0});
    play.give_nodes(kP1, {"heiress_appraisal"}).press(kP1, SpecialA).run();
    EXPECT_EQ(ticks_until_flash(play, "Judgment Fire"), 29);
    EXPECT_EQ(play.hp_lost(kDummy), damage) << y;
    EXPECT_EQ(get_heiress_decree_buffs(play.battle(), kP1), damage > 0.0 ? kDecreeMega : 0);
  }
}

TEST(Heiress, PiercingShotSpendsItsBoltAndEveryDecree) {
  struct Case {
    std::uint8_t decrees;
    double off_line;
    Amounts hits;
  };
  for (const Case& c : {Case{0, 4, {60}}, Case{kDecreeRefill, 6, {34}}, Case{0, 27, {}}, Case{kDecreeMega, 41, {34}},
                        Case{kDecreeEcho, 25, {34, 24, 24}}, Case{kFullDecree, 9, {60, 42, 42}}}) {
    Play play = heiress(200.0).place(kP1, {50.0, 250.0 + c.off_line});
    grant_decree_buff(play.battle(), kP2, c.decrees);
    play.press(kP2, SpecialC).run(40).press(kP2, SpecialC).run();
    EXPECT_EQ(play.damage_numbers(), c.hits) << c.off_line;
    EXPECT_EQ(decrees(play), 0);
    EXPECT_EQ(std::ranges::count(play.flashes(), "Piercing Shot"), 1) << "she is reloading";
  }
}

TEST(Heiress, LongBoltsEchoSurvivesOnlyAShotThatSpentNoDecree) {
  for (const auto& [held, left] : {std::pair<std::uint8_t, std::uint8_t>{0, kDecreeEcho}, {kDecreeRefill, 0}}) {
    Play play = heiress(200.0).give_nodes(kP2, {"heiress_long_bolt"});
    grant_decree_buff(play.battle(), kP2, held);
    play.press(kP2, SpecialC).run(15);
    EXPECT_EQ(play.damage_numbers(), Amounts{60});
    EXPECT_EQ(decrees(play), left);
  }
}

TEST(Heiress, HerBeamsSpareHerTeamAndItsGarrison) {
  Play play = heiress(200.0).join("ally", UnitClass::Striker, {300.0, 250.0}).make_pvp();
  play.add_fighter(dummy_def("ours"), {100.0, 250.0}).add_fighter(brawler_def("theirs"), {50.0, 250.0});
  play.fighter("theirs").hp = 60.0;
  play.battle().unit_teams = {{kP1, TeamId::A}, {kP2, TeamId::B}, {"ally", TeamId::B}};
  play.battle().campaign().garrison_team = {{"ours", "B"}, {"theirs", "A"}};
  play.press(kP2, SpecialC).run();
  EXPECT_EQ(play.hp_lost("ally") + play.hp_lost("ours"), 0.0);
  EXPECT_EQ(play.hp_lost(kP1), 60.0);
  EXPECT_EQ(play.state().score, 100.0);
}

TEST(Heiress, PassataSottoIsPerfectJustPastTheMiddleOfHerOwnSwing) {
  struct Case {
    ChainLevel level;
    double past_middle_ms;
    bool measure, perfect;
  };
  using enum ChainLevel;
  for (const Case& c : {Case{B, 0, false, false}, Case{B, 1, false, true}, Case{B, 51, false, false},
                        Case{B, 75, true, true}, Case{A, 29, false, false}, Case{A, 80, false, true}}) {
    Play play = heiress(390.0);
    if (c.measure) play.give_nodes(kP2, {"heiress_measure"});
    play.state()
        .melee.start_swing({.source_id = kP2, .stats = {.swing_duration = 200.0}, .chain_level = c.level})
        .elapsed = 100.0 + c.past_middle_ms;
    play.press(kP2, SpecialB).run();
    EXPECT_EQ(play.state().active_ray_specials.at(0).perfect, c.perfect) << c.past_middle_ms;
    EXPECT_EQ(live_rounds_of(play, "saber_spear").size(), c.perfect ? 1U : 0U);
    EXPECT_EQ(decrees(play), c.perfect ? kDecreeEcho : 0);
  }
}

TEST(Heiress, ASecondBWithinTheWindowIsAFreeCounterStance) {
  Play play = heiress(390.0).press(kP2, SpecialB).run(3);
  EXPECT_EQ(get_heiress_counter_ms(play.battle(), kP2), 960.0 - 3 * 16.0);
  const Point from = play.position(kP2);
  play.body(kP2).ether = 0.0;
  play.press(kP2, SpecialB).run();
  EXPECT_EQ(play.timers(kP2).invuln_timer, 350.0 - 16.0);
  EXPECT_TRUE(play.state().class_specials.movements[kP2].counter_on_hit);
  EXPECT_TRUE(is_near(play.run(25).position(kP2), {from.x + 15.0, from.y})) << "the lunge has stopped";

  Play late = heiress(390.0).press(kP2, SpecialB).run(60).press(kP2, SpecialB).run();
  EXPECT_EQ(late.flashes(), (Texts{"Passata-Sotto", "Passata-Sotto"}));
}

TEST(Heiress, TheUncrowningKeepsItsMeterAtFirstAndSendsVolleysFromTheEdge) {
  Play play = heiress(200.0).fill_meters(kP2).press(kP2, Super).run().skip_freeze();
  EXPECT_EQ(play.body(kP2).super_meter, 100.0);
  EXPECT_EQ(play.timers(kP2).invuln_timer, 900.0);
  EXPECT_EQ(play.run_until([&] { return !live_rounds_of(play, "volley_mark").empty(); }), 57);
  EXPECT_NEAR(play.body(kP2).super_meter, 100.0 - 57 * 0.2, 1e-9);

  // It began on frame 73: 73 mod 4 is the east edge, 31 x 73 mod 97 is 32 and 13 x 73 mod 9 is 4, which is no tilt.
  const double y = 500.0 * (32.0 * 0.9 / 96.0 + 0.05);
  EXPECT_TRUE(is_near(position_of(live_rounds_of(play, "volley_mark")[0]), {600.0, y}));
  EXPECT_EQ(play.place(kP1, {100.0, y + 22.0}).run(21).hp_lost(kP1), 0.0);
  EXPECT_EQ(play.run().hp_lost(kP1), 18.0);

  play.press(kP2, Super).run(30);
  EXPECT_EQ(last_flash(play, "Reform").anim, "SUPER_REV");
  EXPECT_EQ(play.body(kP2).super_meter, 0.0);
  EXPECT_TRUE(play.state().friendly_projectiles.empty()) << "the volley already marked never fires";
}

TEST(Heiress, AnEmptyMeterBurnsHerHealthUnlessSheAbdicates) {
  Play burning = uncrowned(200.0);
  burning.body(kP2).super_meter = 0.0;
  Play abdicating = burning;
  burning.press(kP2, SpecialA).run(10);
  EXPECT_NEAR(burning.hp_lost(kP2), 6.0 + 10 * 150.0 * 0.03 * 0.016, 1e-9);

  abdicating.give_nodes(kP2, {"heiress_abdication"}).run(10);
  EXPECT_EQ(abdicating.flashes(), Texts{"Reform"});
  EXPECT_EQ(abdicating.hp_lost(kP2), 0.0);
}

TEST(Heiress, UncrownedSpecialsAreFansOfSabersPaidInMeter) {
  Play play = uncrowned(200.0).aim(kP2, {600.0, 250.0}).press(kP2, SpecialB).run();
  const std::vector<FriendlyProjectile> sabers = live_rounds_of(play, "heiress_saber_toss");
  ASSERT_EQ(sabers.size(), 8U);
  for (int k = 0; k < 8; ++k) EXPECT_NEAR(std::atan2(sabers[k].vy, sabers[k].vx), -0.7 + 0.2 * k, 1e-9);
  EXPECT_EQ(sabers[0].max_age_ms, 600.0);
  EXPECT_DOUBLE_EQ(play.body(kP2).super_meter, 100.0 - 12.0 - 0.2);
  EXPECT_EQ(play.body(kP2).ether, 100.0);
}

TEST(Heiress, ChargingAnUncrownedSwingThrowsItFurther) {
  for (const auto& [ticks, range] : {std::pair{14, 200.0 * (1.0 + 0.6 * 240.0 / 600.0)}, {60, 320.0}}) {
    Play play = uncrowned(390.0);
    hold_for(play, kP2, MeleeA, ticks);
    EXPECT_NEAR(live_rounds_of(play, "heiress_saber_toss").at(0).max_age_ms.value(), range / 0.42, 1e-9);
    EXPECT_EQ(get_heiress_uncrowning_swing_seq(play.battle(), kP2), 1U);
    EXPECT_EQ(play.state().weapons.current_level(kP2), ChainLevel::A);
  }
}

TEST(Heiress, SabersThatHitLateRefillHerRifleAndTheThirdIsAFullDecree) {
  // Sovereign Saber, tapped, flies about 200.
  for (const auto& [gap, critical] : {std::pair{120.0, false}, {200.0, true}}) {
    Play play = uncrowned(gap);
    play.state().unit_ammo.insert(kP2, 0);
    for (int toss = 1; toss <= 3; ++toss) {
      play.place(kP1, {400.0 - gap, 250.0}).press(kP2, MeleeA).run(60);
      EXPECT_EQ(decrees(play), !critical ? 0 : toss < 3 ? kDecreeRefill : kFullDecree) << gap << ", toss " << toss;
    }
    EXPECT_EQ(play.damage_numbers().size(), 3U);
    EXPECT_EQ(play.state().unit_ammo.get(kP2), critical ? 1U : 0U);
  }
}

TEST(Heiress, LongMeasureWidensTheEdgeAndEmberTitheRefillsWithoutOne) {
  struct Case {
    Texts nodes;
    bool critical, refilled;
  };
  // The saber meets its victim about two thirds into its flight.
  for (const Case& c : {Case{{}, false, false}, Case{{"heiress_long_measure"}, true, true},
                        Case{{"heiress_ember_tithe"}, false, true}}) {
    Play play = uncrowned(160.0).give_nodes(kP2, c.nodes);
    play.press(kP2, MeleeA).run(40);
    EXPECT_EQ(play.damage_numbers().size(), 1U);
    EXPECT_EQ(play.flashed("Critical Edge!"), c.critical);
    EXPECT_EQ(decrees(play), c.refilled ? kDecreeRefill : 0);
  }
}

TEST(Heiress, AnAbsurdBacklogOfVolleysIsWorkedOff64ATick) {
  Play play = uncrowned(200.0);
  play.state().heiress_uncrowning[kP2].next_volley_ms = -1e300;
  EXPECT_EQ(live_rounds_of(play.run(), "volley_mark").size(), 64U);
}

TEST(Heiress, ALoadedEyeBeamFollowsHerAimAndHitsEvery256MsWhileHerMeterLasts) {
  Play play = Play::practice(UnitClass::Heiress).fill_meters(kP1);
  play.state().heiress_eye_beam.insert(kP1, {.angle = kPi, .next_volley_ms = 1e9});
  EXPECT_EQ(play.run_until([&] { return play.state().heiress_eye_beam.empty(); }), 219);
  EXPECT_EQ(play.hp_lost(kDummy), 14 * 7.0);
}

}  // namespace
}  // namespace game::test
