#include "game/src/simulation/classes/witch/witch.hpp"

#include "game/src/simulation/combat/verbs.hpp"
#include "game/tests/classes/second_player.hpp"

namespace game::test {
namespace {

Play witch(double gap, double heat = 0.0) {
  Play play = facing_striker(UnitClass::Witch, gap);
  if (heat > 0.0) add_witch_overheat(play.battle(), kP2, heat);
  return play;
}

TEST(Witch, OnlyAHeldHatGoesThroughABlockAndKeepsHerInTheRedline) {
  struct Case {
    bool blocks;
    int held_ticks;
    double damage;
  };
  for (const Case& c : {Case{false, 0, 18}, Case{true, 21, 3}, Case{true, 22, 18}}) {
    Play play = witch(200.0);
    if (c.blocks) play.hold(kP1, Guard);
    hold_for(play, kP2, SpecialA, c.held_ticks).run(60);
    EXPECT_EQ(play.damage_numbers(), Amounts{c.damage}) << c.held_ticks;
    EXPECT_EQ(play.hp_lost(kP1), c.damage);
    EXPECT_EQ(witch_in_redline(play.battle(), kP2), c.held_ticks == 22);
  }
}

TEST(Witch, AHatShowsItsNumberOnAFighterAndDoesNotHurtIt) {
  Play play = Play::practice(UnitClass::Witch).press(kP1, SpecialA).run(40);
  EXPECT_EQ(play.damage_numbers(), Amounts{18.0});
  EXPECT_EQ(play.hp_lost(kDummy), 0.0);
}

TEST(Witch, ARedlineHatIsAFreeBoomerangThatHitsBothWays) {
  Play play = witch(120.0, 80.0);
  play.press(kP2, SpecialA).run(75);
  EXPECT_EQ(play.damage_numbers(), (Amounts{18.0, 18.0}));
  EXPECT_NEAR(get_witch_overheat(play.battle(), kP2), 80.0 - 75 * 0.128, 1e-9);
}

TEST(Witch, OverheatingHurtsHerAndLocksHerSpecialsFor2500Ms) {
  Play play = witch(390.0, 60.0).aim(kP2, {400.0, 0.0});
  play.press(kP2, SpecialB).run();
  EXPECT_EQ(play.flashes(), (Texts{"OVERHEAT", "Kiss of Death"}));
  EXPECT_EQ(play.hp_lost(kP2), 45.0);
  EXPECT_EQ(play.timers(kP2).stagger_timer, 1200.0 - 16.0);
  EXPECT_DOUBLE_EQ(get_witch_overheat(play.battle(), kP2), 100.0 - 0.96);

  play.run(155).forget_events();
  EXPECT_FALSE(play.press(kP2, SpecialB).run().flashed("Kiss of Death"));
  EXPECT_TRUE(play.press(kP2, SpecialB).run().flashed("Kiss of Death"));
}

TEST(Witch, AKissDragsItsVictimTowardHerUntilSheFalls) {
  Play play = witch(200.0);
  EXPECT_EQ(ticks_until_flash(play.press(kP2, SpecialB), "Kiss"), 51);  // 171 units at 3.36 a tick
  EXPECT_TRUE(is_near(play.run(10).position(kP1), {200.0 + 10 * 2.56, 250.0}));
  EXPECT_EQ(play.hp_lost(kP1), 0.0);
  play.body(kP2).hp = 0.0;
  EXPECT_TRUE(play.run(2).state().witch_pull.empty());
}

TEST(Witch, ThePantyVolleyWindsUpThenFiresAllSixAtTheAim) {
  Play play = witch(200.0).aim(kP2, {200.0, 250.0});
  play.press(kP2, SpecialC).run(5);
  const std::vector<FriendlyProjectile> markers = live_rounds_of(play, "witch_panty");
  ASSERT_EQ(markers.size(), 6U);
  EXPECT_TRUE(is_near(position_of(markers[3]), point_along({400.0, 250.0}, kPi + 5 * 0.056, 38.0)));

  play.body(kP2).ether = 0.0;
  play.press(kP2, SpecialC);
  for (const int wait : {16, 7, 7, 8, 7, 8}) EXPECT_EQ(ticks_until_flash(play.forget_events(), "Panty"), wait);
  EXPECT_TRUE(play.state().witch_panties.empty());
  EXPECT_TRUE(live_rounds_of(play, "witch_panty").empty());
  const FriendlyProjectile shot = live_rounds_of(play, "witch_panty_shot").back();
  EXPECT_NEAR(distance(position_of(shot), {400.0, 250.0}), 14.0, 1e-9);
  EXPECT_NEAR(std::atan2(shot.vy, shot.vx), angle_to(position_of(shot), {200.0, 250.0}), 1e-9);
  EXPECT_EQ(shot.damage, 14.0);
}

TEST(Witch, OrbitingPantiesStingOneAtATimeAndTheRestExpire) {
  Play play = Play::practice(UnitClass::Witch).place(kDummy, {238.0, 250.0});
  play.press(kP1, SpecialC).run(16);
  EXPECT_EQ(play.hp_lost(kDummy), 6.0);
  EXPECT_EQ(play.run().hp_lost(kDummy), 12.0);
  EXPECT_EQ(live_rounds_of(play, "witch_panty").size(), 4U);

  play.place(kDummy, {500.0, 250.0});
  EXPECT_EQ(play.run_until([&] { return play.state().witch_panties.empty(); }), 500 - 17);
  EXPECT_TRUE(live_rounds_of(play, "witch_panty").empty());
}

TEST(Witch, TheSupersWaveStunsEachTargetOnceAsItArrives) {
  Play play = witch(200.0).add_fighter(dummy_def(), {79.0, 250.0}).fill_meters(kP2);
  EXPECT_EQ(ticks_until_flash(play.press(kP2, Super).run(), "Panty Flash"), 72);
  // It grows by 5.12 a tick.
  EXPECT_EQ(play.run_until([&] { return play.timers(kP1).stagger_timer > 0.0; }), 40);
  EXPECT_EQ(play.run(23).timers(kP1).stagger_timer, 900.0 - 23 * 16.0);
  EXPECT_TRUE(play.state().witch_panty_flash.empty());
  EXPECT_EQ(play.fighter().stagger_timer, 0.0) << "321 away";
}

TEST(Witch, ALoadedHeatBurstShovesOnlyThoseInFront) {
  Play play = witch(100.0).add_fighter(dummy_def(), {500.0, 250.0});
  play.state().witch_heat_burst.insert(kP2, {.x = 400.0, .y = 250.0, .angle = -kPi, .push = 150.0});
  EXPECT_EQ(witch_heat_burst_power(play.battle(), kP2), 0.25);
  EXPECT_EQ(play.run_until([&] { return play.state().witch_heat_burst.empty(); }), 17);
  EXPECT_TRUE(is_near(play.position(kP1), {150.0, 250.0}));
  EXPECT_TRUE(is_near(play.position(kDummy), {500.0, 250.0}));
}

// A fighter may carry a unit's id. The burst strikes fighters first, and each id once.
TEST(Witch, AHeatBurstShovesAFighterRatherThanTheUnitThatSharesItsId) {
  struct Case {
    Point fighter;
    Point fighter_after;
    Point unit_after;
  };
  // The striker stands 100 in front of her; the burst faces him.
  for (const Case& c : {Case{{350, 250}, {200, 250}, {300, 250}}, Case{{450, 250}, {450, 250}, {150, 250}}}) {
    SCOPED_TRACE(testing::Message() << "fighter at " << c.fighter.x);
    Play play = witch(100.0).add_fighter(dummy_def(kP1), c.fighter);
    play.state().witch_heat_burst.insert(kP2, {.x = 400.0, .y = 250.0, .angle = kPi, .push = 150.0});
    play.run(17);
    EXPECT_TRUE(is_near(play.fighter(kP1).position(), c.fighter_after));
    EXPECT_TRUE(is_near(position_of(play.body(kP1)), c.unit_after));
  }
}

TEST(Witch, APullDragsAFighterBeforeTheUnitThatSharesItsId) {
  Play play = witch(200.0).add_fighter(dummy_def(kP1), {400.0, 150.0});
  play.state().witch_pull.insert(kP1, {.anchor_id = kP2, .remaining_ms = 2500.0});
  play.run(10);
  EXPECT_TRUE(is_near(play.fighter(kP1).position(), {400.0, 150.0 + 10 * 2.56}));
  EXPECT_TRUE(is_near(position_of(play.body(kP1)), {200.0, 250.0}));

  play.fighter(kP1).active = false;
  play.run();
  EXPECT_TRUE(is_near(position_of(play.body(kP1)), {200.0 + 2.56, 250.0}));
}

TEST(MaidRocket, BurstsAtTheEdgeWithFalloffAndTakesItsOwnersOtherRocketsAlong) {
  Play play = Play::duel(UnitClass::Striker, UnitClass::Operator).place(kP1, {52.0, 250.0});
  play.add_fighter(dummy_def(), {2.0, 350.0});
  for (const Point at : {Point{2.0, 250.0}, Point{300.0, 50.0}}) {
    spawn_round(play.battle(), kP2, {.at = at, .damage = 46.0, .kind = "maid_form_rocket"}).aoe_radius = 100.0;
  }
  play.run();
  EXPECT_EQ(play.hp_lost(kP1), 30.0);     // 46 x 0.65
  EXPECT_EQ(play.hp_lost(kDummy), 14.0);  // 46 x 0.3
  EXPECT_EQ(play.events().explosions.size(), 1U);
  EXPECT_TRUE(play.state().friendly_projectiles.empty());
}

}  // namespace
}  // namespace game::test
