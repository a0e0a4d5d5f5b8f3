#include "game/tests/combat/armed_play.hpp"

namespace game::test {
namespace {

// A level A swing of 40 damage and range 100 that hits all around in the next tick, and costs its swinger no heat.
MeleeAttack& ready_blow(Play& play, const std::string& swinger = kP1) {
  const Point at = play.position(resolve_clone_id(swinger));
  MeleeAttack& swing =
      play.state().melee.start_swing({.source_id = swinger,
                                      .stats = {.damage = 40, .range = 100, .arc_width = kPi, .swing_duration = 160},
                                      .chain_level = ChainLevel::A,
                                      .x = at.x,
                                      .y = at.y});
  swing.instant = true;
  return swing;
}

struct HitCase {
  const char* name;
  void (*prepare)(Play&, MeleeAttack&);
  double damage;
  double push;
  double stun_ms;
};

void expect_outcomes(const Play& start, const std::string& victim, std::initializer_list<HitCase> cases) {
  for (const auto& [name, prepare, damage, push, stun_ms] : cases) {
    SCOPED_TRACE(name);
    Play play = start;
    prepare(play, ready_blow(play));
    const double from = play.position(victim).x;
    play.run();
    EXPECT_EQ(play.hp_lost(victim), damage);
    EXPECT_NEAR(play.position(victim).x - from, push, 1e-9);
    const double left = victim == kDummy ? play.fighter().stagger_timer : play.timers(victim).stagger_timer;
    EXPECT_EQ(left, std::fmax(stun_ms - kTickMs, 0));
  }
}

TEST(HitOnAFighter, DamagePushAndStun) {
  expect_outcomes(
      sparring(), kDummy,
      {
          {"plain", [](Play&, MeleeAttack&) {}, 40, 15, 300},
          {"level C", [](Play&, MeleeAttack& swing) { swing.chain_level = ChainLevel::C; }, 40, 15, 400},
          {"hammer", [](Play& play, MeleeAttack&) { arm(play, MeleeWeaponType::Hammer); }, 40, 30, 600},
          {"a special's stun", [](Play& play, MeleeAttack&) { play.state().pending_special_stun[kP1] = 500; }, 40, 15,
           800},
          {"in its last tick", [](Play&, MeleeAttack& swing) { swing.elapsed = 150; }, 40, 0, 0},
          {"invulnerable", [](Play& play, MeleeAttack&) { play.fighter().invuln_timer = 100; }, 0, 15, 300},
          {"glass cannon in a last stand",
           [](Play& play, MeleeAttack&) {
             hero_config(play).upgrades = {UpgradeId::GlassCannon, UpgradeId::LastStand};
             hero_config(play).max_hp = 200;
             play.body(kP1).hp = 49;
           },
           78, 15, 300},
          {"ether blade", [](Play& play, MeleeAttack&) { hero_config(play).upgrades = {UpgradeId::EtherBlade}; }, 48,
           15, 300},
          {"saber, at its edge",
           [](Play& play, MeleeAttack& swing) {
             swing.weapon_type = "saber";
             play.place(kDummy, {275, 250});
           },
           56, 15, 420},
          {"whip, short of its edge",
           [](Play& play, MeleeAttack& swing) {
             swing.weapon_type = "whip";
             play.place(kDummy, {285, 250});
           },
           40, 15, 300},
          {"whip, at its edge",
           [](Play& play, MeleeAttack& swing) {
             swing.weapon_type = "whip";
             play.place(kDummy, {287, 250});
           },
           72, 15, 440},
          {"greatsword, at its edge",
           [](Play& play, MeleeAttack& swing) {
             swing.weapon_type = "greatsword";
             play.place(kDummy, {283, 250});
           },
           80, 15, 300},
      });
}

TEST(HitOnAFighter, FrontalArmourCoversSixtyDegreesToEitherSide) {
  for (const auto& [facing, damage] : {std::pair{kPi, 10.0}, {1.0 - kPi, 10.0}, {kPi - 1.1, 40.0}}) {
    Play play = sparring();
    play.fighter().def.frontal_dr = 0.75;
    play.fighter().facing_angle = facing;
    play.fighter().stagger_timer = 100;  // so that it does not turn
    ready_blow(play);
    EXPECT_EQ(play.run().hp_lost(kDummy), damage) << facing;
  }
}

TEST(HitOnAFighter, DaggersDoubleEveryThirdHitAndAChainsawBurstsOnTheFourth) {
  Play daggers = sparring();
  arm(daggers, MeleeWeaponType::Daggers);
  for (int hit = 0; hit < 4; ++hit) ready_blow(daggers);
  daggers.run();
  EXPECT_EQ(daggers.damage_numbers(), (std::vector<double>{40, 40, 80, 40}));
  EXPECT_EQ(daggers.events().damage_numbers.at(1).is_combo_finisher, false);
  EXPECT_EQ(daggers.events().damage_numbers.at(2).is_combo_finisher, true);

  Play chainsaw = sparring();
  arm(chainsaw, MeleeWeaponType::Chainsaw);
  chainsaw.fighter().hp = 200;
  for (int hit = 0; hit < 4; ++hit) ready_blow(chainsaw);
  EXPECT_EQ(chainsaw.run().damage_numbers(), (std::vector<double>{40, 40, 40, 125, 40}));
  EXPECT_FALSE(chainsaw.fighter().active);
  EXPECT_EQ(chainsaw.state().score, 100);
}

TEST(TrainingDummy, GuardsAsItsModeSays) {
  expect_outcomes(sparring(), kDummy,
                  {
                      {"block",
                       [](Play& play, MeleeAttack& swing) {
                         play.battle().dummy_mode = DummyMode::Block;
                         swing.block_advantage_ms = 50;
                       },
                       6, 8, 250},
                      {"block, but staggered",
                       [](Play& play, MeleeAttack&) {
                         play.battle().dummy_mode = DummyMode::Block;
                         play.fighter().stagger_timer = 100;
                       },
                       40, 15, 300},
                      {"parry", [](Play& play, MeleeAttack&) { play.battle().dummy_mode = DummyMode::Parry; }, 0, 0, 0},
                  });

  Play late = sparring();
  late.battle().dummy_mode = DummyMode::BlockAfter;
  for (const int pause : {25, 60, 1}) {
    ready_blow(late);
    late.place(kDummy, kSwordReach).run(pause);
  }
  EXPECT_EQ(late.damage_numbers(), (std::vector<double>{40, 6, 40}));
}

TEST(TrainingDummy, PunishesOnceItsBlockstunIsOver) {
  Play play = sparring();
  play.battle().dummy_mode = DummyMode::AutoPunish;
  ready_blow(play);
  play.run();
  EXPECT_EQ(play.run_until([&] { return play.state().melee.is_swinging(kDummy); }), 16);  // 200 + 50 ms
}

TEST(HitOnAPlayer, DamagePushAndStun) {
  expect_outcomes(
      close_duel(), kP2,
      {
          {"plain", [](Play&, MeleeAttack&) {}, 40, 20, 300},
          {"overheated victim", [](Play& play, MeleeAttack&) { play.timers(kP2).heat = 100; }, 60, 20, 300},
          {"charged jab", [](Play&, MeleeAttack& swing) { swing.charged = true; }, 40, 20, 450},
          {"a special's stun", [](Play& play, MeleeAttack&) { play.state().pending_special_stun[kP1] = 500; }, 40, 20,
           500},
          {"armoured", [](Play& play, MeleeAttack&) { play.state().dictator_armor[kP2] = 100; }, 40, 0, 0},
          {"invulnerable", [](Play& play, MeleeAttack&) { play.timers(kP2).invuln_timer = 100; }, 0, 0, 0},
          {"behind a shadow", [](Play& play, MeleeAttack&) { play.state().maid_shadows[kP2].count = 1; }, 0, 20, 300},
          {"a faint clone's", [](Play&, MeleeAttack& swing) { swing.source_id = "clone_p1_0"; }, 40, 0, 0},
          {"a teammate's",
           [](Play& play, MeleeAttack&) { play.battle().unit_teams = {{kP1, TeamId::A}, {kP2, TeamId::A}}; }, 0, 0, 0},
      });
}

TEST(HitOnAPlayer, ABlockCostsChipEtherAndGround) {
  Play guarding = close_duel();
  guarding.hold(kP2, Guard).run(20);
  expect_outcomes(guarding, kP2,
                  {
                      {"plain", [](Play&, MeleeAttack&) {}, 6, 8, 200},
                      {"unsafe",
                       [](Play&, MeleeAttack& swing) {
                         swing.chain_level = ChainLevel::C;
                         swing.block_advantage_ms = -300;
                       },
                       6, 18, 0},
                      {"unblockable", [](Play&, MeleeAttack& swing) { swing.unblockable = true; }, 40, 20, 300},
                      {"twice in a tick", [](Play& play, MeleeAttack&) { ready_blow(play); }, 46, 28, 300},
                      {"the heiress's guard break",
                       [](Play& play, MeleeAttack& swing) {
                         play.battle().roster[0].unit_class = UnitClass::Heiress;
                         swing.chain_level = ChainLevel::B;
                         swing.charged = true;
                       },
                       6, 12, 900},
                  });

  const double ether = guarding.body(kP2).ether;
  ready_blow(guarding);
  EXPECT_NEAR(guarding.run().body(kP2).ether, ether - 0.24 - 16, 1e-9);
}

TEST(HitOnAPlayer, AParryTurnsTheExchangeAround) {
  Play play = close_duel();
  play.body(kP2).ether = 100;
  play.press(kP1, MeleeA).press(kP2, Guard).run_until([&] { return !play.events().parry_flashes.empty(); }, 8);
  EXPECT_EQ(play.hp_lost(kP2), 0);
  EXPECT_EQ(play.body(kP2).ether, 115);
  EXPECT_EQ(play.body(kP2).super_meter, 8);
  EXPECT_EQ(play.timers(kP1).stagger_timer, 1200 - kTickMs);
  EXPECT_NEAR(play.position(kP1).x, 180, 1e-9);
  EXPECT_FALSE(play.state().weapons.is_in_chain(kP1));
  EXPECT_FALSE(play.state().melee.is_swinging(kP2));
}

TEST(HitOnAPlayer, AnEnhancedParryStrikesBack) {
  Play play = close_duel();
  play.state().parry.activate_enhanced_parry(kP2, 300);
  ready_blow(play).unblockable = true;
  const MeleeAttack* riposte = play.run().state().melee.first_active(kP2);
  ASSERT_NE(riposte, nullptr);
  EXPECT_DOUBLE_EQ(std::fabs(riposte->angle), kPi);
}

TEST(HitOnAPlayer, AnEnemysHitGrantsMercyYetFeedsItsLifestealEveryTime) {
  Play play = sparring();
  play.fighter().hp = 100;
  play.fighter().lifesteal = 0.5;
  play.fighter().damage_multiplier = 2;
  ready_blow(play, kDummy);
  ready_blow(play, kDummy);
  play.run();
  EXPECT_EQ(play.hp_lost(kP1), 80);
  EXPECT_EQ(play.timers(kP1).invuln_timer, 500 - kTickMs);
  EXPECT_EQ(play.hp(kDummy), 140);
  EXPECT_TRUE(play.state().combo.combos.empty());
}

TEST(Juggle, ALauncherHoldsItsVictimUpForSuperStrikes) {
  Play play = sparring();
  ready_blow(play, "clone_p1_7").hit_after_progress = 0;
  play.run();
  EXPECT_TRUE(play.flashed("LAUNCHED"));
  EXPECT_EQ(play.state().juggles[kDummy].juggler_id, kP1);

  ready_blow(play).super_strike = true;
  play.run();
  EXPECT_EQ(play.damage_numbers(), (std::vector<double>{40, 80}));
  EXPECT_NEAR(play.position(kDummy).x, 250 + 15 / 4.0, 1e-9);
  EXPECT_EQ(play.state().juggles[kDummy].remaining_ms, 1500 + 250 - 2 * kTickMs);
}

TEST(Juggle, RefreshesAreCappedByHeightAndBudget) {
  Play play = sparring();
  launch_victim(play.battle(), kDummy, kP1);
  JuggleEntry& juggle = play.state().juggles[kDummy];
  for (int hit = 0; hit < 3; ++hit) refresh_juggle_on_hit(play.battle(), kDummy);
  EXPECT_EQ(play.fighter().stagger_timer, 1800);
  EXPECT_EQ(juggle.refresh_budget_ms, 950);

  juggle.remaining_ms = 100;
  for (int hit = 0; hit < 6; ++hit) refresh_juggle_on_hit(play.battle(), kDummy);
  EXPECT_EQ(juggle.remaining_ms, 1050);
}

TEST(Juggle, TheNearestOpponentIsNeverOneselfOrOnesOwnSide) {
  Play play = close_duel();
  play.add_fighter(dummy_def("guard"), {300, 250}).add_fighter(dummy_def(), {400, 250});
  for (const std::string& id : {kDummy, kP1, kP2, std::string("guard")}) launch_victim(play.battle(), id, kP1);
  EXPECT_EQ(nearest_juggled_opponent(play.battle(), kP1, {200, 250}), kSwordReach);

  play.battle().unit_teams = {{kP1, TeamId::B}, {kP2, TeamId::B}};
  play.battle().campaign().garrison_team["guard"] = "B";
  EXPECT_EQ(nearest_juggled_opponent(play.battle(), kP1, {200, 250}), (Point{400, 250}));
}

TEST(CloneId, NamesItsOwner) {
  for (const auto& [id, owner] :
       {std::pair{"clone_unit_7_2", "unit_7"}, {"clone_x", ""}, {"clone_", ""}, {"clonex_1", "clonex_1"}}) {
    EXPECT_EQ(resolve_clone_id(id), owner);
  }
}

}  // namespace
}  // namespace game::test
