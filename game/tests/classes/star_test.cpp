#include "game/src/simulation/classes/star/star.hpp"

#include "game/tests/classes/second_player.hpp"

namespace game::test {
namespace {

Play star() { return facing_striker(UnitClass::Star).aim(kP2, {200.0, 250.0}); }

TEST(Star, SidestepFollowsHerWalkElseHerAim) {
  EXPECT_TRUE(is_near(star().press(kP2, SpecialA).run(12).position(kP2), {250.0, 250.0}));
  Play walking = star().move(kP2, 0.0, 0.5).press(kP2, SpecialA).run();
  EXPECT_EQ(walking.timers(kP2).recovery_timer, 130.0 + 150.0 - 16.0);
  EXPECT_TRUE(is_near(walking.run(11).position(kP2), {400.0, 400.0}));
}

TEST(Star, SidestepCancelsASwingAtAPriceEvenWhenSheCannotPay) {
  Play play = star().press(kP2, MeleeA).run(2);
  Play broke = play;
  play.press(kP2, SpecialA).run();
  EXPECT_EQ(play.flashes(), Texts{"Sidestep Cancel"});
  EXPECT_EQ(play.timers(kP2).recovery_timer, 520.0 + 150.0 - 16.0);

  broke.body(kP2).ether = 5.0;
  broke.press(kP2, SpecialA).run();
  EXPECT_EQ(broke.flashes(), Texts{});
  EXPECT_TRUE(broke.state().melee.attacks.empty());
}

TEST(Star, SeismicCrashEruptsAfterItsFuseUnlessFeintedInTime) {
  for (const auto& [second_press_after, feints] : {std::pair{16, true}, {17, false}}) {
    Play play = star().press(kP2, SpecialB).run(second_press_after).press(kP2, SpecialB).run(23 - second_press_after);
    EXPECT_EQ(play.hp_lost(kP1), 0.0);
    EXPECT_EQ(play.run().hp_lost(kP1), feints ? 0.0 : 46.0);
    EXPECT_EQ(play.flashed("Seismic Feint"), feints);
    EXPECT_EQ(play.timers(kP2).recovery_timer, feints ? 200.0 - 8 * 16.0 : 1000.0 - 24 * 16.0);
    EXPECT_EQ(play.body(kP2).ether, 110.0 - 15.0);
  }
}

Play afterimage_of(Key key) {
  Play play = star().fill_meters(kP2).aim(kP2, {500.0, 250.0}).press(kP2, key).run(260);
  play.place(kP2, {400.0, 250.0}).place(kP1, {200.0, 250.0}).aim(kP2, {200.0, 250.0});
  play.forget_events().press(kP2, SpecialC).run();
  EXPECT_EQ(play.hp(kP2), 80.0);
  return play;
}

TEST(Star, AfterimageReplaysHerLastActionForHalfHerHealth) {
  EXPECT_EQ(afterimage_of(SpecialA).flashes(), (Texts{"Afterimage", "Sidestep"}));
  EXPECT_EQ(afterimage_of(SpecialB).damage_numbers(), Amounts{46.0}) << "with no fuse";
  EXPECT_EQ(afterimage_of(MeleeB).state().melee.attacks.at(0).chain_level, ChainLevel::B);
  EXPECT_EQ(afterimage_of(Super).state().star_snakes[kP2].base_angle, kPi);
  EXPECT_EQ(star().press(kP2, SpecialC).run().hp_lost(kP2), 0.0) << "nothing to replay";
}

TEST(Star, TheRailgunWaitsForAFullChargeAndHealsHerByTheUnitsItHits) {
  Play play = star().add_fighter(dummy_def(), {100.0, 275.0}).add_fighter(dummy_def("wide"), {100.0, 223.0});
  play.place(kP1, {50.0, 222.0}).body(kP2).hp = 50.0;
  star_add_railgun_charge(play.battle(), kP2, 99.5);
  EXPECT_EQ(ticks_until_flash(play.hold(kP2, Trigger), "Railgun Charge"), 4);
  EXPECT_DOUBLE_EQ(get_star_railgun_charge(play.battle(), kP2), 0.2);

  play.place(kP2, {400.0, 50.0});  // the beam stays where it was aimed from
  EXPECT_EQ(play.run(26).damage_numbers(), Amounts{});
  play.run();
  EXPECT_EQ(play.hp_lost(kDummy), 70.0);
  EXPECT_EQ(play.hp_lost("wide"), 0.0);
  EXPECT_EQ(play.hp_lost(kP1), 70.0);
  EXPECT_EQ(play.hp(kP2), 120.0);
}

TEST(Star, HerSuperSpiralsFifteenSnakesByTheGoldenAngle) {
  Play play = star().fill_meters(kP2).aim(kP2, {500.0, 250.0}).press(kP2, Super).run().skip_freeze().run(7);
  const std::vector<FriendlyProjectile> snakes = live_rounds_of(play, "star_snake");
  ASSERT_EQ(snakes.size(), 2U);
  EXPECT_EQ(snakes[0].vx, 330.0);
  EXPECT_NEAR(std::atan2(snakes[1].vy, snakes[1].vx), kPi * (3.0 - std::sqrt(5.0)), 1e-9);
  EXPECT_EQ(play.run(112 - 8).state().star_snakes[kP2].snakes_spawned, 15U);
  EXPECT_TRUE(play.run().state().star_snakes.empty());
}

}  // namespace
}  // namespace game::test
