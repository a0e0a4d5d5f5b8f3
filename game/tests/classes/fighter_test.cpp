#include "game/src/simulation/classes/fighter/fighter.hpp"

#include <gtest/gtest.h>

#include "game/tests/support/play.hpp"

namespace game::test {
namespace {

constexpr UnitClass kFighter = UnitClass::Fighter;

Play as_second_player() { return Play::duel(UnitClass::Striker, kFighter); }

double walk_a_tick(Play& play, const std::string& id) {
  const double from = play.position(id).y;
  return play.move(id, 0.0, 1.0).run().move(id, 0.0, 0.0).position(id).y - from;
}

// She has rushed away from her opponent and stands at (400, 250) again, with her mirror formed.
Play installed_duel() {
  Play play = as_second_player();
  play.fill_meters(kP2).aim(kP2, {400.0, 1000.0}).press(kP2, Super).run().skip_freeze().run(70);
  return play.place(kP2, {400.0, 250.0}).aim(kP2, {0.0, 250.0}).run().forget_events();
}

TEST(FighterClass, SwitchesStanceOnFreshPressesHalfASecondApart) {
  Play play = as_second_player();
  const auto in_gou = [&] { return is_iron_charger(play.battle(), kP2); };
  play.hold(kP2, Trigger).run(60).release(kP2, Trigger).run();
  EXPECT_TRUE(in_gou());
  EXPECT_NEAR(walk_a_tick(play, kP2), 4.0 * 0.35, 1e-9);

  play.press(kP2, Trigger).run(30);
  EXPECT_FALSE(in_gou());
  play.press(kP2, Trigger).run(2);  // 480 ms later
  EXPECT_FALSE(in_gou());
  play.press(kP2, Trigger).run();
  EXPECT_TRUE(in_gou());
}

TEST(FighterClass, KataSwingsThrowShockwaves) {
  for (const auto& [key, kind, damage] :
       {std::tuple{MeleeA, "shockwave_a", 4.0}, {MeleeB, "shockwave_b", 6.0}, {MeleeC, "shockwave_c", 9.0}}) {
    Play play = as_second_player();
    play.press(kP2, key).run(10);
    EXPECT_EQ(play.state().friendly_projectiles.at(0).kind, kind);
    EXPECT_EQ(play.run(40).damage_numbers(), std::vector{damage});
  }
}

TEST(FighterClass, GouSwingsCostTwiceAsMuchEachTimeWithoutTrippingIronResolve) {
  Play play = as_second_player();
  play.state().unit_special_skills.insert(kP2, {"fighter_iron_resolve"});
  play.aim(kP2, {400.0, 0.0}).press(kP2, Trigger).run();
  for (const double lost : {3.0, 9.0, 21.0}) EXPECT_EQ(play.press(kP2, MeleeA).run(6).hp_lost(kP2), lost);
  EXPECT_TRUE(play.run(40).state().friendly_projectiles.empty());
  EXPECT_NEAR(walk_a_tick(play, kP2), 4.0, 1e-9);

  play.body(kP2).hp -= 1.0;
  play.run();
  EXPECT_EQ(play.state().iron_resolve_slow.get(kP2), 5000.0);
  EXPECT_NEAR(walk_a_tick(play, kP2), 4.0 * 0.3, 1e-9);
}

TEST(FighterClass, FukiageStunsAndCancelsHerRecoveryWhileSheJuggles) {
  Play play = Play::practice(kFighter);
  play.place(kDummy, {250.0, 250.0}).press(kP1, SpecialA);
  play.run_until([&] { return play.hp_lost(kDummy) > 0.0; });
  EXPECT_EQ(play.hp_lost(kDummy), 28.0);
  EXPECT_EQ(play.fighter().stagger_timer, 300.0 + 500.0 - 16.0);  // on top of a swing's hitstun

  EXPECT_FALSE(play.forget_events().press(kP1, SpecialA).run().flashed("Fukiage"));
  play.state().juggles.insert(kDummy, {.remaining_ms = 1000.0, .juggler_id = kP1});
  EXPECT_TRUE(play.press(kP1, SpecialA).run().flashed("Fukiage"));
}

TEST(FighterClass, HerStanceChoosesHerSpecials) {
  Play kata = as_second_player();
  EXPECT_NEAR(kata.press(kP2, SpecialB).run(14).position(kP2).x, 400.0 - 140.0, 1e-9);

  Play gou = as_second_player();
  gou.place(kP1, {100.0, 250.0}).press(kP2, Trigger).run().press(kP2, SpecialB).run(12);
  EXPECT_NEAR(gou.position(kP2).x, 400.0 - 180.0, 1e-9);
  EXPECT_EQ(gou.events().special_flashes.back().duration_ms, 220.0);
  gou.run(10).press(kP2, SpecialA).run(8);
  EXPECT_EQ(gou.flashes(), (std::vector<std::string>{"Shukuchi", "Hayate Step", "LAUNCHED"}));
  EXPECT_EQ(gou.hp_lost(kP1), 30.0);
  EXPECT_NEAR(gou.position(kP1).x, 100.0 - 15.0 / 4.0, 1e-9);
}

TEST(FighterClass, KarakusaTakesTheNearestAndPrefersAFighter) {
  const struct {
    double player_gap;
    double dummy_gap;
    double player_invuln_ms;
    std::string victim;
  } cases[] = {{40.0, 40.0, 0.0, kDummy}, {39.9, 40.0, 0.0, kP1}, {41.0, 41.0, 0.0, ""}, {39.9, 40.0, 9000.0, ""}};
  for (const auto& it : cases) {
    Play play = as_second_player();
    play.place(kP1, {400.0 - it.player_gap, 250.0}).add_fighter(dummy_def(), {400.0 + it.dummy_gap, 250.0});
    play.timers(kP1).invuln_timer = it.player_invuln_ms;
    play.body(kP2).hp = 50.0;
    EXPECT_TRUE(play.press(kP2, SpecialC).run(29).damage_numbers().empty());
    play.run();
    for (const std::string& id : {kP1, kDummy}) EXPECT_EQ(play.hp_lost(id), id == it.victim ? 20.0 : 0.0) << id;
    EXPECT_EQ(play.hp(kP2), it.victim.empty() ? 50.0 : 75.0);
  }
}

TEST(FighterClass, HerSuperRushesFiveTimesAfterTheFreeze) {
  Play play = as_second_player();
  play.fill_meters(kP2).place(kP1, {50.0, 50.0}).aim(kP2, {0.0, 250.0}).press(kP2, Super).run(72);
  EXPECT_EQ(play.position(kP2).x, 400.0);
  EXPECT_EQ(play.run().position(kP2).x, 345.0);
  EXPECT_TRUE(play.flashed("The Mirror"));

  play.run(45);
  EXPECT_NEAR(play.position(kP2).x, 400.0 - 5 * 55.0, 1e-9);
  const MeleeAttack& finisher = play.state().melee.attacks.back();
  EXPECT_EQ(finisher.damage, 30.0);
  EXPECT_TRUE(finisher.super_strike);
}

TEST(FighterClass, TheMirrorStandsBehindHerNearestOpponent) {
  Play play = installed_duel();
  const auto mirror = [&] {
    const FighterInstall install = play.run().state().fighter_install.get(kP2).value();
    return Point{std::round(install.mirror_x), std::round(install.mirror_y)};
  };
  EXPECT_EQ(mirror(), (Point{60.0, 250.0}));  // at most 140 behind
  play.place(kP1, {300.0, 250.0}).add_fighter(dummy_def("a"), {400.0, 150.0});
  EXPECT_EQ(mirror(), (Point{400.0, 50.0}));  // the smaller id wins a tie
  play.place(kP2, {590.0, 250.0}).place(kP1, {10.0, 250.0}).place("a", {10.0, 10.0});
  EXPECT_EQ(mirror(), (Point{160.0, 250.0}));  // nobody in sight: the arena's centre
}

TEST(FighterClass, SheAndHerMirrorFillTheStunBar) {
  Play play = installed_duel();
  play.body(kP1).hp = play.body(kP1).max_hp = 1000.0;
  const auto jab = [&] { play.place(kP1, {330.0, 250.0}).place(kP2, {400.0, 250.0}).press(kP2, MeleeA).run(45); };

  jab();
  EXPECT_EQ(play.damage_numbers().size(), 2U);
  EXPECT_EQ(play.state().fighter_stun.get(kP1)->points, 30.0);
  EXPECT_EQ(play.hp_lost(kP2), 0.0);
  EXPECT_EQ(play.body(kP2).super_meter, 0.0);

  jab();
  jab();
  EXPECT_FALSE(play.flashed("STUN"));
  jab();
  EXPECT_TRUE(play.flashed("STUN"));
  jab();
  EXPECT_EQ(play.state().fighter_stun.get(kP1)->points, 0.0);
  EXPECT_TRUE(play.run_ms(5000.0).state().fighter_stun.empty());
}

TEST(FighterClass, TheInstallLocksHerStanceUntilItEnds) {
  Play play = installed_duel();
  play.press(kP2, Trigger).run();
  EXPECT_NEAR(walk_a_tick(play, kP2), 4.0 * 1.25, 1e-9);

  Play cut_short = play;
  EXPECT_TRUE(cut_short.press(kP2, Super).run().flashed("Reform"));
  EXPECT_TRUE(cut_short.state().fighter_install.empty());
  EXPECT_TRUE(is_iron_charger(cut_short.battle(), kP2));

  EXPECT_EQ(play.run_until([&] { return play.state().fighter_install.empty(); }), 30000 / 16 - 73);
}

}  // namespace
}  // namespace game::test
