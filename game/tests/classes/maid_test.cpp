#include "game/src/simulation/classes/maid/maid.hpp"

#include <gtest/gtest.h>

#include "game/tests/classes/second_player.hpp"
#include "game/tests/support/random_play.hpp"

namespace game::test {
namespace {

using enum UnitClass;

void slot_augment(Play& play, const std::string& id, SocketId socket, std::optional<std::string> augment) {
  SkillBuild build = skill_tree::default_build();
  build.slotted[socket] = std::move(augment);
  set_unit_skill_build(play.battle(), id, build);
}

// The second player, with two standing shadows.
Play shadowed_duel() {
  Play play = Play::duel(Striker, Operator);
  play.state().maid_shadow_halves.insert(kP2, 5);
  return play.press(kP2, Super).run().press(kP2, Super).run().forget_events();
}

TEST(Maid, ElbowStrikeReachesAsFarAsItsLungeAndItsRay) {
  // Six ticks of 9.6, then 50 of ray and 15 of margin: 122.6.
  for (const auto& [gap, damage] : {std::pair{122.0, 25.0}, {123.0, 0.0}}) {
    Play play = Play::practice(Operator);
    play.place(kDummy, {200.0 + gap, 250.0}).press(kP1, SpecialA).run(19);
    EXPECT_NEAR(play.position(kP1).x, 257.6, 1e-9);
    EXPECT_EQ(play.hp_lost(kDummy), damage);
    EXPECT_EQ(play.position(kDummy).x, 200.0 + gap + (damage > 0.0 ? 12.0 : 0.0));
    EXPECT_EQ(play.body(kP1).ether, damage > 0.0 ? 180.0 : 172.0);
    EXPECT_EQ(play.body(kP1).super_meter, damage > 0.0 ? 5.0 : 0.0);
    EXPECT_TRUE(play.state().active_ray_specials.empty());
  }
}

TEST(Maid, TetsuzankoStopsOnItsVictimAndLeavesHerAhead) {
  Play play = Play::duel(Striker, Operator);
  play.place(kP1, {300.0, 250.0}).press(kP2, SpecialB).run(7);  // 112 / 180 x 16 a tick, until 40 are left
  EXPECT_EQ(play.hp_lost(kP1), 30.0);
  EXPECT_NEAR(play.position(kP1).x, 240.0, 1e-9);
  EXPECT_EQ(play.timers(kP1).stagger_timer, play.timers(kP2).recovery_timer + 50.0);
  const SpecialFlashEvent& impact = play.events().special_flashes.back();
  EXPECT_TRUE(impact.refresh);
  EXPECT_EQ(impact.duration_ms, 180.0 - 112.0 + 600.0);
  EXPECT_NEAR(play.run(10).position(kP2).x, 400.0 - 7 * 112.0 / 180.0 * 16.0, 1e-9);
}

TEST(Maid, TetsuzankoHomesOnlyWithItsBaseAugment) {
  for (const auto& [augment, damage] : {std::pair{"maid_tetsuzanko", 30.0}, {"maid_kanetsu_tetsuzanko", 0.0}}) {
    Play play = Play::practice(Operator);
    slot_augment(play, kP1, SocketId::SpecialB, augment);
    play.place(kDummy, {300.0, 320.0}).aim(kP1, {400.0, 250.0}).press(kP1, SpecialB).run(12);
    EXPECT_EQ(play.hp_lost(kDummy), damage) << augment;
  }
}

TEST(Maid, ARayIsBlockedOrParriedByPlayerAndDummyAlike) {
  for (const bool against_player : {true, false}) {
    const std::string& foe = against_player ? kP2 : kDummy;
    const auto attack = [&](DummyMode mode, int guard_ticks) {
      Play play = against_player ? Play::duel(Operator, Striker) : Play::practice(Operator);
      play.battle().dummy_mode = mode;
      if (against_player) play.hold(kP2, Guard);
      return play.place(foe, {245.0, 250.0}).run(guard_ticks).press(kP1, SpecialB).run();
    };
    const double after_first_step = 200.0 + 112.0 / 180.0 * 16.0;

    Play blocked = attack(DummyMode::Block, 30);
    EXPECT_EQ(blocked.hp_lost(foe), 5.0);  // 4.5 rounds up
    EXPECT_EQ(blocked.position(foe).x, 257.0);
    EXPECT_NEAR(blocked.run(5).position(kP1).x, after_first_step, 1e-9);

    Play parried = attack(DummyMode::Parry, 1);
    EXPECT_EQ(parried.hp_lost(foe), 0.0);
    EXPECT_EQ(parried.timers(kP1).stagger_timer, 1200.0);
    EXPECT_NEAR(parried.position(kP1).x, after_first_step - 20.0, 1e-9);
    if (against_player) {
      EXPECT_EQ(parried.body(kP2).super_meter, 8.0);
    }
  }
}

// Elbow Strike lunges 9.6 a tick. In its second its ray reaches 24 + 15, and meets a target 36.8 ahead that it
// knocks 12 further.
TEST(Maid, ARaysNumberShowsWhereItHitAndItsImpactWhereTheKnockbackLeftTheTarget) {
  for (const bool against_player : {true, false}) {
    SCOPED_TRACE(against_player ? "player" : "dummy");
    const std::string& foe = against_player ? kP2 : kDummy;
    Play play = against_player ? Play::duel(Operator, Striker) : Play::practice(Operator);
    play.place(foe, {256.0, 250.0}).press(kP1, SpecialA);
    play.run_until([&] { return !play.events().directional_impacts.empty(); });

    const SimTickResult& seen = play.events();
    ASSERT_EQ(seen.damage_numbers.size(), 1U);
    EXPECT_EQ(seen.damage_numbers[0].amount, 25.0);
    EXPECT_TRUE(is_near({seen.damage_numbers[0].x, seen.damage_numbers[0].y}, {256.0, 250.0}));
    EXPECT_TRUE(is_near(play.position(foe), {268.0, 250.0}));
    ASSERT_EQ(seen.directional_impacts.size(), 1U);
    EXPECT_TRUE(is_near({seen.directional_impacts[0].x, seen.directional_impacts[0].y}, {268.0, 250.0}));
    EXPECT_EQ(seen.directional_impacts[0].angle, 0.0);
    ASSERT_EQ(seen.melee_hits.size(), 1U);
    EXPECT_TRUE(is_near({seen.melee_hits[0].x, seen.melee_hits[0].y}, {253.0, 250.0}));
    EXPECT_EQ(seen.melee_hits[0].knockback_angle, 0.0);
  }
}

TEST(Maid, ArmourTakesARaysDamageButNotItsStun) {
  Play play = Play::duel(Operator, Dictator);
  play.place(kP2, {310.0, 250.0}).press(kP2, SpecialB).press(kP1, SpecialA).run(6);
  EXPECT_EQ(play.hp_lost(kP2), 25.0);
  EXPECT_EQ(play.position(kP2).x, 310.0);
  EXPECT_TRUE(play.state().projections.is_recovering(kP2));
}

TEST(Maid, AReceivedRayLosesItsBuildEditsAndAnUnknownOneIsDropped) {
  Play play = Play::practice(Operator);
  play.give_nodes(kP1, {"maid_iron_shoulder"}).place(kDummy, {320.0, 250.0}).press(kP1, SpecialB).run();
  const GameSimulationState saved = play.sim().save_state();
  EXPECT_EQ(play.run(11).hp_lost(kDummy), 36.0);
  play.sim().load_state(saved);
  EXPECT_EQ(play.run(11).hp_lost(kDummy), 36.0);

  GameSimulationState received = received_state(state_text(saved));
  received.active_ray_specials.push_back({.unit_id = kP1, .def_id = "nonsense"});
  received.active_ray_specials.push_back({.unit_id = kP1, .def_id = "striker_A"});
  play.sim().load_state(received);
  EXPECT_EQ(play.state().active_ray_specials.size(), 1U);
  EXPECT_EQ(play.run(11).hp_lost(kDummy), 30.0);
}

TEST(Maid, LaunchDynamicsWantsAFullChargeAndAllowsTwoFollowUps) {
  Play play = Play::practice(Operator);
  play.give_nodes(kP1, {"maid_launch_dynamics"}).place(kDummy, {260.0, 250.0});
  const auto charge = [&](int ticks) {
    play.forget_events().hold(kP1, SpecialB).run(1 + ticks).release(kP1, SpecialB).run(5);
  };

  charge(26);  // 416 ms
  EXPECT_FALSE(play.flashed("Tetsuzanko"));
  charge(27);
  EXPECT_TRUE(play.flashed("LAUNCHED"));
  for (int follow_up = 1; follow_up <= 3; ++follow_up) {
    play.state().juggles.find(kDummy)->remaining_ms = 1500.0;
    charge(27);  // begun while she is still recovering
    EXPECT_EQ(play.flashed("Tetsuzanko"), follow_up <= 2) << follow_up;
  }
}

TEST(Maid, RecklessDriveCostsHalfHerHealthButNeverTheLastPoint) {
  for (const auto& [before, after] : {std::pair{120.0, 60.0}, {3.0, 1.0}, {1.0, 1.0}}) {
    Play play = Play::practice(Operator);
    play.state().unit_special_skills.insert(kP1, {"maid_reckless_drive"});
    play.body(kP1).hp = before;
    play.press(kP1, SpecialB).run();
    EXPECT_EQ(play.hp(kP1), after);
    EXPECT_EQ(play.timers(kP1).invuln_timer, 580.0 - 16.0);
  }
}

TEST(Maid, TheStompLaunchesInItsCoreAndStunsBeyond) {
  Play play = Play::duel(Striker, Operator);
  play.add_fighter(dummy_def(), {460.0, 250.0}).add_fighter(dummy_def("outside"), {400.0, 311.0});
  play.press(kP2, SpecialC).run(22);
  EXPECT_TRUE(play.damage_numbers().empty());

  play.place(kP1, {376.0, 250.0}).run();
  EXPECT_EQ(play.hp_lost(kP1), 35.0);
  EXPECT_EQ(play.state().juggles.keys(), std::vector{kP1});
  EXPECT_EQ(play.hp_lost(kDummy), 35.0);
  EXPECT_EQ(play.fighter().stagger_timer, 600.0 - 16.0);
  EXPECT_EQ(play.hp_lost("outside"), 0.0);
  EXPECT_EQ(play.body(kP2).ether, 180.0 - 18.0 + 8.0);  // only a player pays her back
}

TEST(Maid, OnlyACancelInsideTheWindowIsAPerfectLink) {
  // Her A lasts 120 ms, so its window opens at 90; her B lasts 160, so its window is 80 to 130, or 155 with Metronome.
  const struct {
    Key first;
    int ticks;
    std::vector<std::string> nodes;
    bool perfect;
  } cases[] = {
      {MeleeA, 5, {}, false}, {MeleeA, 6, {}, true},  {MeleeB, 6, {}, true},
      {MeleeB, 8, {}, true},  {MeleeB, 9, {}, false}, {MeleeB, 9, {"maid_metronome"}, true},
  };
  for (const auto& it : cases) {
    Play play = Play::practice(Operator);
    play.give_nodes(kP1, it.nodes).press(kP1, it.first).run(it.ticks).press(kP1, MeleeC).run();
    EXPECT_EQ(play.flashed("Perfect Link"), it.perfect) << it.first << " after " << it.ticks;
    EXPECT_EQ(play.state().maid_shadow_halves.value_or(kP1, 0), it.perfect ? 1U : 0U);
  }
}

TEST(Maid, TwoLinksBankAShadowIfHerBuildHasTheBank) {
  const auto link_twice = [](Play& play) {
    play.press(kP2, MeleeA).run(6).press(kP2, MeleeB).run(6).press(kP2, MeleeC).run();
    std::vector<std::string> texts = play.flashes();
    std::erase(texts, "Link Window");
    return texts;
  };
  Play banking = Play::duel(Striker, Operator);
  EXPECT_EQ(link_twice(banking), (std::vector<std::string>{"Perfect Link", "Perfect Link", "Shadow Gained"}));

  Play bankless = Play::duel(Striker, Operator);
  slot_augment(bankless, kP2, SocketId::ShadowBank, std::nullopt);
  EXPECT_EQ(link_twice(bankless).size(), 2U);
  EXPECT_TRUE(bankless.state().maid_shadow_halves.empty());
}

TEST(Maid, EachShadowEchoesASwingFromItsPost) {
  Play play = shadowed_duel();
  EXPECT_EQ(play.state().maid_shadow_halves.get(kP2), 1U);
  play.press(kP2, MeleeA);
  for (const auto& [id, ticks, y] : {std::tuple{"clone_p2_-22", 10, 228.0}, {"clone_p2_22", 9, 272.0}}) {
    EXPECT_EQ(play.run_until([&] { return play.state().melee.is_swinging(id); }), ticks);
    const MeleeAttack& echo = *play.state().melee.first_active(id);
    EXPECT_EQ(position_of(echo), (Point{370.0, y}));
    EXPECT_EQ(echo.damage, 21.0);  // 60% of the katana's 35
  }
  EXPECT_EQ(play.run(30).hp_lost(kP2), 0.0);
}

TEST(Maid, EchoedSpecialsOnlyStunDuringGeneiJin) {
  for (const bool genei_jin : {false, true}) {
    Play play = shadowed_duel();
    if (genei_jin) play.fill_meters(kP2).press(kP2, Super).run().skip_freeze();
    // She ends at 342.4 and misses; an echo reaches 125 from 30 to her west.
    play.press(kP2, SpecialA).run(11);
    EXPECT_EQ(play.damage_numbers(), std::vector{15.0});
    EXPECT_EQ(play.state().projections.is_staggered(kP1), genei_jin);
    EXPECT_EQ(play.position(kP1).x < 200.0, genei_jin);
  }
}

TEST(Maid, EachShadowTakesOneHitForHer) {
  Play play = shadowed_duel();
  for (const double lost : {0.0, 0.0, 25.0}) {
    play.battle().schedule(GrenadeDetonate{kP1, 400.0, 250.0, 60.0, 25.0, 300.0}, 0.0);
    EXPECT_EQ(play.run().hp_lost(kP2), lost);
    EXPECT_EQ(play.timers(kP2).stagger_timer, 300.0 - 16.0);
  }
  EXPECT_EQ(play.events().special_flashes.at(0).y, 272.0);
  EXPECT_TRUE(play.state().maid_shadows.empty());
}

TEST(Maid, GeneiJinBanksHerShadowsAndRunsOnTheMeter) {
  Play play = shadowed_duel();
  play.body(kP2).super_meter = 100.0;
  play.press(kP2, Super).run().skip_freeze();
  EXPECT_EQ(play.state().maid_shadow_halves.get(kP2), 5U);
  EXPECT_FALSE(maid_shadow_absorbs(play.battle(), kP2));
  EXPECT_EQ(1 + play.run_until([&] { return play.state().genei_jin_state.empty(); }), 438);
  EXPECT_EQ(play.body(kP2).super_meter, 0.0);
  EXPECT_TRUE(maid_shadow_absorbs(play.battle(), kP2));
}

TEST(Maid, SilentEncoreIsCheaperShorterAndFreezesNobody) {
  Play play = Play::practice(Operator);
  slot_augment(play, kP1, SocketId::Super, "maid_silent_encore");
  play.body(kP1).super_meter = 75.0;
  play.press(kP1, Super).run();
  EXPECT_EQ(play.state().super_freeze_frames, 0U);
  EXPECT_NEAR(play.body(kP1).super_meter, 50.0 - 16.0 / 70.0, 1e-9);
  EXPECT_EQ(1 + play.run_until([&] { return play.state().genei_jin_state.empty(); }), 219);
}

TEST(Maid, HerFormIsPaidWithShadowsAndCannotBeLeftAtOnce) {
  Play play = Play::duel(Striker, Operator);
  play.state().maid_shadow_halves.insert(kP2, 5);
  EXPECT_EQ(play.press(kP2, Form).run().flashes(), std::vector<std::string>{"Need Super or 3 Shadows"});

  play.state().maid_shadow_halves.insert(kP2, 6);
  play.press(kP2, Form).run(56);
  EXPECT_EQ(play.state().maid_shadow_halves.get(kP2), 0U);
  EXPECT_NEAR(play.body(kP2).super_meter, 100.0 - 56 * 0.2, 1e-9);
  EXPECT_FALSE(play.press(kP2, Form).run().flashed("Reform"));  // 896 ms
  EXPECT_TRUE(play.press(kP2, Form).run().flashed("Reform"));
  EXPECT_EQ(play.body(kP2).super_meter, 0.0);
  EXPECT_TRUE(play.state().maid_form.empty());
}

class MaidInForm : public testing::Test {
 protected:
  MaidInForm() { play.fill_meters(kP1).press(kP1, Form).run(60).forget_events(); }
  Play play = Play::practice(Operator);
};

TEST_F(MaidInForm, BurnsHealthOnceTheMeterIsGone) {
  play.run_until([&] { return play.body(kP1).super_meter == 0.0; });
  EXPECT_EQ(play.hp_lost(kP1), 0.0);
  EXPECT_NEAR(play.run_ms(2000.0).hp_lost(kP1), 2 * 0.03 * 120.0, 1e-9);
}

TEST_F(MaidInForm, SwingsTwoBlades) {
  const std::vector<MeleeAttack>& swings = play.state().melee.attacks;
  play.press(kP1, MeleeB).run();
  ASSERT_EQ(swings.size(), 2U);
  EXPECT_EQ(std::pair(swings[0].angle, swings[1].angle), std::pair(0.85, -0.85));  // B starts from her left
  EXPECT_EQ(swings[0].swing_direction, -swings[1].swing_direction);
  EXPECT_EQ(swings[1].arc_width, 1.3);
  EXPECT_EQ(swings[1].duration, swings[0].duration);

  play.run(60).press(kP1, MeleeC).run(6);
  ASSERT_EQ(swings.size(), 1U);
  EXPECT_EQ(play.run().state().melee.attacks.size(), 2U);
  EXPECT_NEAR(play.run(20).position(kP1).y, 250.0, 1e-9);  // the lunge follows the aim, not the blade
  EXPECT_GT(play.position(kP1).x, 280.0);
}

TEST_F(MaidInForm, TradesHerSpecialsForHeavyWeapons) {
  play.press(kP1, SpecialC).run().move(kP1, 0.0, 1.0).run();
  EXPECT_NEAR(play.position(kP1).y, 250.0 + 4.0 * 0.45, 1e-9);
  EXPECT_EQ(play.move(kP1, 0.0, 0.0).run(40).damage_numbers(), std::vector{14.0});

  const Point stood = play.position(kP1);
  play.press(kP1, SpecialB).run().move(kP1, 0.0, 1.0).run(39);  // rooted for 630 ms
  EXPECT_EQ(play.position(kP1), stood);
  EXPECT_NE(play.run().position(kP1), stood);
  EXPECT_NEAR(play.hp_lost(kDummy), 14.0 + 37.0, 1.0);  // its 46 fall off over the 21 to 26 at which it bursts

  play.forget_events().press(kP1, SpecialA).run(70);
  EXPECT_EQ(play.events().explosions.at(0).radius, 70.0);
}

}  // namespace
}  // namespace game::test
