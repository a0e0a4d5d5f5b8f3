#include <gmock/gmock.h>

#include "game/tests/support/play.hpp"

namespace game::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr double kStep = 250.0 * 0.016;  // one tick of plain walking

double step_taken(Play& play) {
  const double before = play.position(kP1).y;
  return play.move(kP1, 0, 1).run().position(kP1).y - before;
}

TEST(Walking, SpeedFollowsTheStickAndEveryStateThatBearsOnIt) {
  Play diagonal = Play::practice(UnitClass::Support);
  EXPECT_NEAR(distance(diagonal.move(kP1, 1, 1).run().position(kP1), {200, 250}), kStep, 1e-9);
  EXPECT_NEAR(Play::practice(UnitClass::Support).move(kP1, 0.5, 0).run().position(kP1).x, 200 + kStep / 2, 1e-9);

  using State = GameSimulationState;
  const struct {
    const char* name;
    UnitClass unit_class;
    void (*arrange)(State&);
    double factor;
  } cases[] = {
      {"super", UnitClass::Agent, [](State& s) { s.super_buffs[kP1] = 100; }, 1.25},
      {"chained", UnitClass::Support, [](State& s) { s.vampire_chain_slow[kP1] = 100; }, 0.25},
      {"gou", UnitClass::Fighter, [](State& s) { s.fighter_stance[kP1] = FighterStance::Gou; }, 0.35},
      {"install", UnitClass::Fighter, [](State& s) { s.fighter_install[kP1] = {}; }, 1.25},
      {"iron resolve", UnitClass::Fighter, [](State& s) { s.iron_resolve_slow[kP1] = 100; }, 0.3},
      {"dictator", UnitClass::Dictator, [](State&) {}, 0.8},
      {"whip", UnitClass::Dictator, [](State& s) { s.dictator_whip_form[kP1] = true; }, 0.8 * 1.55},
      {"recoil", UnitClass::Dictator, [](State& s) { s.ak_recoil[kP1] = {1, 16 - 259}; }, 0.8 * 0.45},
      {"recoil over", UnitClass::Dictator, [](State& s) { s.ak_recoil[kP1] = {1, 16 - 260}; }, 0.8},
      {"strip 2", UnitClass::Assassin, [](State& s) { s.assassin_poker[kP1].strip_stage = 2; }, 1.1},
      {"strip 3", UnitClass::Assassin, [](State& s) { s.assassin_poker[kP1].strip_stage = 3; }, 1.32},
      {"burst", UnitClass::Assassin, [](State& s) { s.assassin_poker[kP1].rooted_ms = 50; }, 0},
      {"staggered", UnitClass::Support, [](State& s) { s.projections.apply_stagger(kP1, 50); }, 0},
      {"parrying", UnitClass::Support, [](State& s) { s.parry.activate_parry(kP1); }, 0},
      {"form root", UnitClass::Operator, [](State& s) { s.maid_form_root_until[kP1] = 17; }, 0},
  };
  for (const auto& it : cases) {
    Play play = Play::practice(it.unit_class);
    it.arrange(play.state());
    EXPECT_NEAR(step_taken(play), kStep * it.factor, 1e-9) << it.name;
  }
}

TEST(Walking, WaitsForTheSwingToEndAndThenBreaksTheChain) {
  Play play = Play::practice(UnitClass::Operator);
  play.press(kP1, MeleeA).run();
  EXPECT_EQ(step_taken(play), 0);
  EXPECT_TRUE(play.state().weapons.is_in_chain(kP1));
  play.run_until([&] { return play.position(kP1).y != 250; }, 35);
  EXPECT_FALSE(play.state().weapons.is_in_chain(kP1));
}

TEST(Input, OnlyTheActiveUnitIsSteeredAndTabPassesThatOn) {
  Play play;
  play.join(kP1, UnitClass::Support, {100, 100}).join(kP2, UnitClass::Support, {300, 300});
  play.press(kP2, Guard).run();
  EXPECT_FALSE(play.state().player_space_held.contains(kP2));
  EXPECT_EQ(play.press(kP1, SwitchUnit).run().state().projections.active_id, kP2);
  EXPECT_EQ(play.press(kP2, SwitchUnit).run().state().projections.active_id, kP1);

  play.make_pvp().press(kP1, SwitchUnit).press(kP2, Guard).run();
  EXPECT_EQ(play.state().projections.active_id, kP1);
  EXPECT_TRUE(play.state().parry.is_parrying(kP2));
}

TEST(Input, ATechRollLeavesTheOpponentAndSwallowsTheRestOfTheInput) {
  Play play = Play::duel(UnitClass::Support, UnitClass::Support);
  play.state().combo.tech_windows[kP1] = {.distinct = 3, .until = 1000};
  play.press(kP1, Guard).press(kP1, MeleeA).run();
  EXPECT_THAT(play.events().combo_techs, ElementsAre(ComboTechEvent{kP1, 10, 250, kPi}));
  EXPECT_EQ(play.timers(kP1),
            (CombatState{.stagger_timer = 240 - 16, .recovery_timer = 240 - 16, .invuln_timer = 180 - 16}));
  EXPECT_FALSE(play.state().parry.is_parrying(kP1));
  EXPECT_THAT(play.state().melee.attacks, IsEmpty());
}

TEST(Input, ARefusedSwingIsRetriedFor180Ms) {
  const auto ticks_until_swing = [](UnitClass unit_class, double recovery_ms) {
    Play play = Play::practice(unit_class);
    play.state().projections.apply_recovery(kP1, recovery_ms);
    play.press(kP1, MeleeA).run();
    for (int tick = 1; tick < 30; ++tick) {
      if (play.run().state().melee.is_swinging(kP1)) return tick;
    }
    return -1;
  };
  EXPECT_EQ(ticks_until_swing(UnitClass::Operator, 16), 1);
  EXPECT_EQ(ticks_until_swing(UnitClass::Operator, 176), 11);
  EXPECT_EQ(ticks_until_swing(UnitClass::Operator, 177), -1);
  EXPECT_EQ(ticks_until_swing(UnitClass::Vampire, 16), 6) << "she waits 90 ms";
}

TEST(Input, ASlotPressSwingsOrWithSpaceCasts) {
  Play play = Play::practice(UnitClass::Operator);
  Play with_space = play;
  play.next_input(kP1).special_slot = SpecialSlot::B;
  EXPECT_EQ(play.run().state().weapons.current_level(kP1), ChainLevel::B);

  with_space.next_input(kP1).special_slot = SpecialSlot::B;
  with_space.next_input(kP1).space_held = true;
  EXPECT_GT(with_space.run().state().class_specials.get_cooldown(kP1, SpecialSlot::B), 0);
}

TEST(Holds, AChargedSwingWindsUpChargesAndLetsGoByItself) {
  Play play = Play::practice(UnitClass::Witch);
  play.hold(kP1, MeleeA).run();
  const double wound_ms = play.state().melee.frozen_elapsed(kP1).value();
  const int wind_up_ticks = static_cast<int>(std::ceil((70 - wound_ms) / 16));
  Play early = play;

  EXPECT_EQ(play.run_until([&] { return play.state().witch_pending_button.empty(); }), wind_up_ticks + 400 / 16);
  EXPECT_EQ(std::ranges::count(play.flashes(), "Witch Charging"), 3) << "at 192, 272 and 368 ms";
  EXPECT_TRUE(play.flashed("Charge Break"));

  early.run(wind_up_ticks + 24).release(kP1, MeleeA).run();
  EXPECT_FALSE(early.flashed("Charge Break"));
  EXPECT_FALSE(early.state().melee.attacks.at(0).frozen);
}

TEST(Holds, AStaggerCancelsAHeldSpecial) {
  Play play = Play::practice(UnitClass::Dictator);
  play.hold(kP1, SpecialA).run(10);
  ASSERT_TRUE(play.state().witch_pending_button.contains(kP1));
  play.timers(kP1).stagger_timer = 100;
  play.run(60);
  EXPECT_TRUE(play.state().witch_pending_button.empty() && play.state().witch_charge.empty());
  EXPECT_EQ(play.state().melee.next_id, 0U) << "nothing was swung";
}

// A pistol: 8 rounds, 300 ms apart, 5 ether each, 1100 ms to reload.
TEST(Trigger, FiresAtTheWeaponsRateUntilTheMagazineIsEmptyAndReloads) {
  Play play = Play::practice(UnitClass::Support);
  const double ether = play.body(kP1).ether;
  play.aim(kP1, {0, 250}).hold(kP1, Trigger).run(19);
  EXPECT_EQ(play.state().unit_ammo[kP1], 7U);
  EXPECT_EQ(play.run().state().unit_ammo[kP1], 6U);
  EXPECT_EQ(play.run_until([&] { return play.state().unit_reload_remaining.contains(kP1); }), 6 * 19);
  EXPECT_EQ(play.state().unit_reload_remaining[kP1], 1100 - 16);
  EXPECT_EQ(play.run(60).body(kP1).ether, ether - 8 * 5);
}

TEST(Trigger, RestingOnAQuarterMagazineReloadsAfter600Ms) {
  Play play = Play::practice(UnitClass::Dictator);
  play.state().unit_ammo[kP1] = 8;  // of 30
  EXPECT_TRUE(play.run(50).state().unit_reload_remaining.empty());
  play.state().unit_ammo[kP1] = 7;
  EXPECT_EQ(play.run_until([&] { return play.state().unit_reload_remaining.contains(kP1); }), 38);
}

TEST(Trigger, NeedsEtherOrBloodAndAFilledSocket) {
  const auto shots = [](Play& play) { return play.press(kP1, Trigger).run().state().friendly_projectiles.size(); };
  Play drained = Play::practice(UnitClass::Support);
  drained.body(kP1).ether = 4;
  Play bleeding = drained;
  EXPECT_EQ(shots(drained), 0U);

  bleeding.battle().unit_configs[kP1].upgrades = {UpgradeId::BloodMagic};
  EXPECT_EQ(shots(bleeding), 1U);
  EXPECT_EQ(bleeding.hp_lost(kP1), 5);

  Play unsocketed = Play::practice(UnitClass::Support);
  set_unit_skill_build(unsocketed.battle(), kP1, SkillBuild{});
  EXPECT_EQ(shots(unsocketed), 0U);
  EXPECT_THAT(unsocketed.fill_meters(kP1).press(kP1, Super).run().events().super_activations, IsEmpty());
}

TEST(Trigger, AnAssassinFiresOncePerPress) {
  Play play = Play::practice(UnitClass::Assassin);
  play.aim(kP1, {0, 250}).hold(kP1, Trigger).run();
  const std::uint32_t left = play.state().unit_ammo[kP1];
  EXPECT_EQ(play.run(200).state().unit_ammo[kP1], left);
  EXPECT_EQ(play.release(kP1, Trigger).run().press(kP1, Trigger).run().state().unit_ammo[kP1], left - 1);
}

TEST(Commands, OrdersStayInTheTeamAndATeammatesOrderOutranksOnesOwn) {
  Play play = Play::duel(UnitClass::Support, UnitClass::Support);
  play.join("mate", UnitClass::Support, {100, 100}).state().pre_round_countdown = 325;
  play.battle().campaign_mode = true;
  play.battle().unit_teams = {{kP1, TeamId::A}, {"mate", TeamId::A}, {kP2, TeamId::B}};
  play.next_input(kP1).order_cmd = {"mate", order::Retreat{}};
  play.next_input(kP2).order_cmd = {"mate", order::Split{}};
  play.next_input("mate").order_cmd = {"mate", order::Stall{}};
  EXPECT_EQ(play.run().battle().campaign().ai_orders["mate"], (AiOrderState{order::Retreat{}, true, 1}));
}

}  // namespace
}  // namespace game::test
