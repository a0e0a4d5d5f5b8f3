#include "game/src/simulation/classes/assassin/assassin.hpp"

#include <gtest/gtest.h>

#include "game/tests/support/play.hpp"

namespace game::test {
namespace {

// She is the second player, 200 east of a striker who can take anything.
class Assassin : public testing::Test {
 protected:
  Assassin() { play.body(kP1).hp = play.body(kP1).max_hp = 5000.0; }

  AssassinPoker& table() { return play.state().assassin_poker[kP2]; }
  std::vector<std::string> table_flashes() const {
    std::vector<std::string> texts = play.flashes();
    std::erase(texts, "Bolt Ready");
    return texts;
  }
  void hold_for(Key key, int ticks) { play.hold(kP2, key).run(1 + ticks).release(kP2, key).run(); }
  // A shot through the middle of its target is a critical.
  void shoot(Point aim) { play.aim(kP2, aim).press(kP2, Trigger).run(130); }
  void hit_squarely() { shoot(play.position(kP1)); }
  void graze() { shoot({play.position(kP1).x, play.position(kP1).y + 12.0}); }
  void miss() { shoot({400.0, 0.0}); }

  Play play = Play::duel(UnitClass::Striker, UnitClass::Assassin);
};

TEST_F(Assassin, TheKnifeCostsChipsLandsAndVanishes) {
  table().chips = 3999.99;
  EXPECT_TRUE(play.aim(kP2, {0.0, 450.0}).press(kP2, SpecialA).run().flashes().empty());

  table().chips = 4000.0;
  play.press(kP2, SpecialA).run(25);
  EXPECT_EQ(table().chips, 0.0);
  EXPECT_EQ(play.state().friendly_projectiles.at(0).kind, "assassin_knife_grounded");
  EXPECT_NEAR(distance(position_of(play.state().assassin_knife.get(kP2).value()), play.position(kP2)), 260.0, 1e-9);
  EXPECT_EQ(play.run_until([&] { return play.state().assassin_knife.empty(); }), 375);
}

TEST_F(Assassin, ARecallStrikesWithinFiftyOfTheKnifeOrLeavesHerOpen) {
  const Play start = play.aim(kP2, {0.0, 250.0}).place(kP1, {50.0, 50.0}).press(kP2, SpecialA).run(30);
  for (const auto& [gap, invuln_ms, strikes] :
       {std::tuple{49.9, 0.0, true}, {50.1, 0.0, false}, {49.9, 100.0, false}}) {
    play = start;
    play.timers(kP1).invuln_timer = invuln_ms;
    play.place(kP1, {140.0, 250.0 + gap}).press(kP2, SpecialA).run();
    EXPECT_NEAR(play.position(kP2).x, 140.0, 1e-9);
    EXPECT_EQ(play.hp_lost(kP1), strikes ? 60.0 : 0.0);
    EXPECT_EQ(table().chips, strikes ? 12000.0 : 6000.0);
    EXPECT_EQ(play.timers(kP2).recovery_timer, strikes ? 0.0 : 700.0 - 16.0);
    EXPECT_TRUE(play.state().friendly_projectiles.empty());
  }
}

TEST_F(Assassin, APullIsRefundedInPartWhenItHits) {
  graze();
  EXPECT_EQ(play.damage_numbers(), std::vector{18.0});
  EXPECT_EQ(table().chips, 10000.0 - 1500.0 + 1125.0);
  miss();
  EXPECT_EQ(table().chips, 9625.0 - 1500.0);
  EXPECT_EQ(table().drawn, 0);

  table().chips = 1499.0;
  graze();
  EXPECT_EQ(play.damage_numbers().size(), 1U);
}

TEST_F(Assassin, EachTierFiresItsOwnBurst) {
  const std::vector<double> bursts[] = {{18.0}, {22.0, 22.0}, std::vector(5, 26.0), {34.0}, {40.0}};
  const Play start = play;
  for (std::uint8_t tier = 0; tier < 5; ++tier) {
    play = start;
    table().tier = tier;
    play.aim(kP2, {200.0, 262.0}).press(kP2, Trigger).run().move(kP2, 0.0, 0.001).run(28);
    EXPECT_EQ(play.position(kP2).y == 250.0, tier == 2) << "only the rapid burst roots her";
    EXPECT_EQ(play.run(10).damage_numbers(), bursts[tier]);
  }
}

TEST_F(Assassin, ATapWagersOnOneBuffedShot) {
  const struct {
    std::uint8_t tier;
    const char* flash;
    double stake;
    std::vector<double> damage;
  } cases[] = {
      {0, "ACE UP THE SLEEVE $2000", 2000.0, {18.0, 18.0, 18.0}},
      {1, "SUITED PAIR $3500", 3500.0, {44.0, 44.0}},
      {2, "RUNNING STRAIGHT $5000", 5000.0, std::vector(5, 39.0)},
      {3, "ONE-CARD DRAW $7500", 7500.0, {34.0}},
  };
  const Play start = play;
  for (const auto& it : cases) {
    play = start;
    table().tier = it.tier;
    hold_for(SpecialB, 21);
    EXPECT_EQ(play.flashes(), std::vector<std::string>{it.flash});
    graze();
    EXPECT_EQ(play.damage_numbers(), it.damage);
    EXPECT_EQ(table().chips, 10000.0 + it.stake);
    EXPECT_EQ(table().drawn, 1);
    EXPECT_EQ(table().shot_buff, ShotBuff::None);
  }
}

TEST_F(Assassin, DeadMansStepLaunchesAndClosesIn) {
  table().tier = 4;
  table().chips = 12000.0;
  hold_for(SpecialB, 0);
  hit_squarely();
  EXPECT_EQ(play.damage_numbers(), std::vector{88.0});
  EXPECT_TRUE(play.flashed("LAUNCHED"));
  EXPECT_NEAR(play.position(kP2).x, 374.0, 1e-9);
  EXPECT_TRUE(play.flashed("PAID $24000"));
}

TEST_F(Assassin, DeadMansStepPinsItsVictimForWhatIsLeftOfTheJuggle) {
  play.add_fighter(dummy_def(), {300.0, 250.0});
  const struct {
    const std::string& victim;
    std::optional<double> remaining_ms;  // none: not juggled
    FighterAIState ai_state;
    double remaining_after_ms;
    double budget_after_ms;
    double stagger_ms;
  } cases[] = {
      {kP1, 1700.0, FighterAIState::Idle, 1800.0, 400.0, 1800.0},
      {kDummy, 1700.0, FighterAIState::Idle, 1800.0, 400.0, 1800.0},
      {kP1, 1900.0, FighterAIState::Idle, 1900.0, 500.0, 1900.0},
      {kDummy, 1900.0, FighterAIState::Idle, 1900.0, 500.0, 1900.0},
      {kDummy, 1700.0, FighterAIState::ExecutingSequence, 1800.0, 400.0, 2500.0},
      {kP1, std::nullopt, FighterAIState::Idle, 0.0, 0.0, 2500.0},
  };
  const Play start = play;
  for (const auto& it : cases) {
    play = start;
    play.timers(kP1).stagger_timer = 2500.0;
    play.timers(kP1).recovery_timer = 300.0;
    play.fighter().stagger_timer = 2500.0;
    play.fighter().ai_state = it.ai_state;
    if (it.remaining_ms) {
      play.state().juggles.insert(it.victim, {.remaining_ms = *it.remaining_ms, .refresh_budget_ms = 500.0});
    }
    assassin_dead_mans_step(play.battle(), kP2, it.victim);

    const bool unit = it.victim == kP1;
    EXPECT_EQ(unit ? play.timers(kP1).stagger_timer : play.fighter().stagger_timer, it.stagger_ms) << it.victim;
    EXPECT_EQ(play.timers(kP1).recovery_timer, unit && it.remaining_ms ? 0.0 : 300.0);
    EXPECT_EQ(play.position(kP2).x, 374.0);
    EXPECT_EQ(
        std::ranges::count(play.sim().tick_result().special_flashes, "DEAD MAN'S STEP", &SpecialFlashEvent::move_name),
        1);
    const std::optional<JuggleEntry> juggle = play.state().juggles.get(it.victim);
    EXPECT_EQ(juggle.has_value(), it.remaining_ms.has_value());
    if (juggle) {
      EXPECT_EQ(std::pair(juggle->remaining_ms, juggle->refresh_budget_ms),
                std::pair(it.remaining_after_ms, it.budget_after_ms));
    }
  }
}

TEST_F(Assassin, AHeldWagerGrowsFromItsFloorUpToHerBank) {
  const struct {
    std::uint8_t tier;
    double chips;
    int ticks;
    std::vector<std::string> nodes;
    double stake;
  } cases[] = {
      {0, 7600.0, 22, {}, 7500.0},    {0, 7400.0, 22, {}, 0.0}, {0, 7400.0, 22, {"assassin_no_limit"}, 1000.0},
      {2, 30000.0, 272, {}, 23000.0},  // 4000 + 4002 x 4.75, to the hundred
      {2, 8123.0, 272, {}, 8123.0},
  };
  const Play start = play;
  for (const auto& it : cases) {
    play = start;
    table().tier = it.tier;
    table().chips = it.chips;
    play.give_nodes(kP2, it.nodes).hold(kP2, SpecialB).run(1 + it.ticks);
    EXPECT_EQ(get_assassin_stake_hold_amount(play.battle(), kP2), it.stake);
    play.release(kP2, SpecialB).run();
    EXPECT_EQ(table().stake_amount, it.stake);
    EXPECT_EQ(table().chips, it.chips - it.stake);
  }
}

TEST_F(Assassin, CriticalsWinAMagazineEarlyAndItsLastRoundsCannotBust) {
  hold_for(SpecialB, 22);
  hit_squarely();
  hit_squarely();
  EXPECT_EQ(table().chips, 2500.0);
  EXPECT_EQ(table().drawn, 4);

  hit_squarely();
  EXPECT_TRUE(play.flashed("DOUBLE SHOT UP"));
  EXPECT_TRUE(play.flashed("PAID $30000"));
  EXPECT_EQ(std::pair(+table().tier, +table().drawn), std::pair(1, 1));
  miss();
  EXPECT_EQ(table().chips, 32500.0);
  EXPECT_EQ(table().bust_ms, 0.0);
}

TEST_F(Assassin, AMissBustsTheWagerUnlessSheHasASecondDeal) {
  play.give_nodes(kP2, {"assassin_second_deal", "assassin_consolation"});
  hold_for(SpecialB, 22);
  miss();
  EXPECT_EQ(table().stake_rounds_total, 4U);
  miss();
  EXPECT_EQ(table_flashes(), (std::vector<std::string>{"STAKE $7500", "SECOND DEAL", "BUST $7500", "CONSOLATION"}));
  EXPECT_FALSE(table().wager_open());
  EXPECT_EQ(table().drawn, 1);
  EXPECT_EQ(table().chips, 2500.0);
}

TEST_F(Assassin, ADeflectPaysWhenItCatchesAndIsBilledWhenItDoesNot) {
  const Play start = play;
  table().chips = 900.0;
  hold_for(SpecialC, 0);
  EXPECT_EQ(play.run(15).flashes(), (std::vector<std::string>{"DEFLECT", "WHIFF -$900"}));
  EXPECT_EQ(table().chips, 0.0);

  play = start;
  play.give_nodes(kP2, {"assassin_house_rules"});
  hold_for(SpecialC, 0);
  EXPECT_EQ(play.run(15).flashes(), std::vector<std::string>{"DEFLECT (FREE)"});

  play = start;
  play.place(kP1, {340.0, 250.0}).give_nodes(kP2, {"assassin_marked_cards"});
  hold_for(SpecialC, 0);
  play.press(kP1, MeleeA).run(30);
  EXPECT_EQ(play.hp_lost(kP2), 0.0);
  EXPECT_EQ(table().chips, 14000.0);
  EXPECT_EQ(table().drawn, 1);
}

TEST(TwoAssassins, EveryWhiffOfATickIsBilledBeforeAnyWagerBusts) {
  Play play = Play::duel(UnitClass::Assassin, UnitClass::Assassin);
  play.state().assassin_poker[kP1] = {.stake_amount = 2000.0, .stake_rounds_total = 1, .stake_airborne = 1};
  play.state().assassin_poker[kP2] = {.deflect_ms = kTickMs};
  EXPECT_EQ(play.run().flashes(), (std::vector<std::string>{"WHIFF -$1500", "BUST $2000"}));
}

TEST_F(Assassin, AHitKnocksAHeldPressOutOfHerHand) {
  play.hold(kP2, SpecialB).run(30);
  play.state().projections.apply_stagger(kP2, 100.0);
  play.run().release(kP2, SpecialB).run();
  EXPECT_EQ(table().chips, 10000.0);
}

TEST_F(Assassin, ThreeStripsArmTheRoyalModeAndEachMagazineCostsOne) {
  table().chips = 30000.0;
  for (int stage = 0; stage < 4; ++stage) hold_for(SpecialC, 22);
  EXPECT_EQ(play.flashes(), (std::vector<std::string>{"STRIP 1", "STRIP 2", "ROYAL FLUSH"}));
  EXPECT_EQ(table().chips, 0.0);

  play.forget_events().aim(kP2, {200.0, 262.0}).hold(kP2, Trigger);
  play.run_until([&] { return !table().is_royal(); });
  EXPECT_EQ(table_flashes(), (std::vector<std::string>{"ROYAL -1 (2)", "ROYAL -1 (1)", "ROYAL SPENT"}));
  std::vector<double> rounds(14, 53.0);  // 46 x 1.15 from the second stage on
  rounds.resize(21, 46.0);
  EXPECT_EQ(play.run(10).damage_numbers(), rounds);
}

TEST_F(Assassin, AnUnbrokenTauntLocksHerStripStage) {
  table().strip_stage = 3;
  play.press(kP2, Taunt).run(100).move(kP2, 1.0, 0.0).run().move(kP2, 0.0, 0.0).run(100);
  EXPECT_FALSE(table().strip_locked);

  play.press(kP2, Taunt).run();
  EXPECT_EQ(play.run_until([&] { return table().strip_locked; }), 163);
  table().royal_armed = true;
  play.hold(kP2, Trigger).run(100);
  EXPECT_TRUE(play.flashed("ROYAL -1 (3)"));
}

TEST_F(Assassin, TheSuperTauntMakesEverySwingFireTheRifle) {
  table().strip_stage = 3;
  play.fill_meters(kP2).press(kP2, Taunt).run().skip_freeze();
  EXPECT_EQ(play.events().super_activations, (std::vector<SuperActivation>{{kP2, "assassin", "taunt"}}));
  EXPECT_EQ(play.body(kP2).super_meter, 0.0);

  play.move(kP2, 0.0, 0.001).run().move(kP2, 0.0, 0.0).aim(kP2, {200.0, 262.0}).press(kP2, MeleeA).run(10);
  EXPECT_EQ(play.damage_numbers(), std::vector{53.0});
  EXPECT_EQ(play.state().unit_ammo.get(kP2), 6U);
  EXPECT_EQ(table().chips, 10000.0 + 53.0 * 100.0 * 1.25);
}

TEST_F(Assassin, DeadMansHandThrowsFourFansOfCardsAfterTheFreeze) {
  table().drawn = 3;
  play.fill_meters(kP2).place(kP2, {100.0, 250.0}).place(kP1, {10.0, 10.0}).aim(kP2, {600.0, 250.0});
  play.press(kP2, Super).run().skip_freeze();
  EXPECT_EQ(table().chips, 25000.0);
  EXPECT_EQ(table().drawn, 0);

  const std::vector<FriendlyProjectile>& cards = play.state().friendly_projectiles;
  std::vector<std::size_t> thrown;
  for (int tick = 0; tick < 12; ++tick) thrown.push_back(play.run().state().friendly_projectiles.size());
  ASSERT_EQ(thrown, (std::vector<std::size_t>{6, 6, 6, 12, 12, 12, 18, 18, 18, 18, 24, 24}));
  for (const auto& [index, angle] :
       {std::pair{0U, -0.6}, {1U, -0.36}, {5U, 0.6}, {6U, -0.36}, {7U, -0.168}, {11U, 0.6}}) {
    EXPECT_NEAR(std::atan2(cards[index].vy, cards[index].vx), angle, 1e-9) << index;
  }
  EXPECT_EQ(cards[0].damage, 12.0);
  EXPECT_TRUE(play.state().assassin_card_storm.empty());
}

}  // namespace
}  // namespace game::test
