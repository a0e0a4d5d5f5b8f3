#include "game/src/simulation/combat/swings.hpp"
#include "game/tests/combat/armed_play.hpp"

namespace game::test {
namespace {

using enum ChainLevel;

const MeleeAttack& last_swing(Play& play) {
  return play.state().melee.attacks.at(play.state().melee.attacks.size() - 1);
}
std::optional<ChainLevel> chain_level(Play& play) { return play.state().weapons.current_level(kP1); }

TEST(ChainSwing, AQuickSlashLandsOnItsThirdTickAndPaysItsSwinger) {
  Play play = sparring();
  play.body(kP1).ether = 100;
  play.press(kP1, MeleeA).run(2);
  EXPECT_EQ(play.hp_lost(kDummy), 0);

  play.run();
  EXPECT_EQ(play.hp_lost(kDummy), 18);  // 20, at a heat of 25 - 3 x 0.8
  EXPECT_NEAR(play.position(kDummy).x, 265, 1e-9);
  EXPECT_EQ(play.fighter().stagger_timer, 300 - kTickMs);
  EXPECT_EQ(play.body(kP1).ether, 108);
  EXPECT_EQ(play.body(kP1).super_meter, 12);
  EXPECT_EQ(play.state().chain_damage_accum[kP1], 18);
  EXPECT_EQ(play.events().melee_hits.at(0).weapon_type, "sword");
}

TEST(ChainSwing, CancelsPastItsHalfAndGrowsWithVariety) {
  Play play = Play::practice(UnitClass::Striker);
  play.press(kP1, MeleeA).run(3).press(kP1, MeleeB).run();
  EXPECT_EQ(chain_level(play), A);  // 48 of 120 ms was too early

  play.press(kP1, MeleeB).run();
  EXPECT_EQ(play.state().melee.attacks.size(), 1U);
  EXPECT_EQ(last_swing(play).damage, 29);  // 28 x 1.05
  EXPECT_EQ(last_swing(play).swing_direction, -1);

  play.run(10).press(kP1, MeleeB).run();
  EXPECT_TRUE(last_swing(play).recovering);  // B does not follow B
  play.press(kP1, MeleeC).run();
  EXPECT_EQ(last_swing(play).damage, 39);  // 35 x 1.1
}

TEST(ChainSwing, SteppingBackDownHasItsPrice) {
  const auto step_down = [](UnitClass unit_class, const std::vector<UpgradeId>& upgrades = {}) {
    Play play = Play::practice(unit_class);
    hero_config(play).upgrades = upgrades;
    play.state().weapons.advance_chain(kP1, C, ChainStep::Forward, 0);
    return play.press(kP1, MeleeA).run();
  };
  EXPECT_EQ(step_down(UnitClass::Striker).body(kP1).ether, 175);
  EXPECT_EQ(step_down(UnitClass::Striker, {UpgradeId::ChainMastery}).body(kP1).ether, 170);
  EXPECT_EQ(step_down(UnitClass::Assassin).state().assassin_poker[kP1].chips, 9500);
  EXPECT_TRUE(step_down(UnitClass::Star).state().melee.attacks.empty());
}

TEST(ChainSwing, ABlockedSwingRecoversIntoLowerLevelsOnly) {
  Play play = close_duel();
  play.hold(kP2, Guard).run(20).press(kP1, MeleeB).run(11);
  ASSERT_EQ(play.events().block_effects.size(), 1U);
  EXPECT_EQ(play.press(kP1, MeleeC).run().state().weapons.current_level(kP1), B);
  EXPECT_EQ(play.press(kP1, MeleeA).run().state().weapons.current_level(kP1), A);
}

TEST(ChainSwing, WaitsForItsGates) {
  const struct {
    const char* name;
    void (*prepare)(Play&);
    bool swings;
  } cases[] = {
      {"cooldown", [](Play& play) { play.timers(kP1).melee_cooldown = 100; }, false},
      {"cooldown, just after a parry",
       [](Play& play) {
         play.timers(kP1).melee_cooldown = 100;
         play.state().parry.states[kP1].counter_window = 100;
       },
       true},
      {"recovery", [](Play& play) { play.timers(kP1).recovery_timer = 100; }, false},
      {"blocking", [](Play& play) { play.state().parry.start_blocking(kP1); }, false},
      {"overheated", [](Play& play) { play.state().witch_overheat[kP1].lock_ms = 100; }, false},
      {"no ether", [](Play& play) { play.body(kP1).ether = 0; }, true},
      {"no ether, with blood magic",
       [](Play& play) {
         play.body(kP1).ether = 0;
         hero_config(play).upgrades = {UpgradeId::BloodMagic};
       },
       false},
  };
  for (const auto& [name, prepare, swings] : cases) {
    Play play = sparring();
    prepare(play);
    EXPECT_EQ(execute_chain_swing(play.battle(), kP1, A, kSwordReach), swings) << name;
  }
}

TEST(ChainSwing, TakesItsNumbersFromTheWeaponInHand) {
  const auto as_is = [](Play&) {};
  const struct {
    UnitClass unit_class;
    void (*prepare)(Play&);
    const char* weapon;
    double damage, range;
  } cases[] = {
      {UnitClass::Operator, as_is, "katana", 20, 80},  // with the sword's moves
      {UnitClass::Dictator, as_is, "katana", 28, 90},
      {UnitClass::Dictator, [](Play& play) { play.state().dictator_stance[kP1] = DictatorStance::Sheathe; },
       "sheathekatana", 30, 110},
      {UnitClass::Dictator, [](Play& play) { play.state().dictator_whip_form[kP1] = true; }, "whip", 18, 105},
      {UnitClass::Fighter, [](Play& play) { play.state().fighter_stance[kP1] = FighterStance::Gou; }, "ironfists", 24,
       80},
      {UnitClass::Fighter, [](Play& play) { play.state().fighter_install[kP1] = {}; }, "fists", 29, 72},
      {UnitClass::Agent, [](Play& play) { play.state().super_buffs[kP1] = 1000; }, "sword", 60, 80},
      {UnitClass::Assassin, [](Play& play) { play.state().assassin_poker[kP1].strip_stage = 2; }, "knife", 9, 48},
      {UnitClass::Vampire, [](Play& play) { play.state().vampire_form[kP1].true_form = false; }, "bat", 19, 72},
      {UnitClass::Striker, [](Play& play) { hero_config(play).loadout->primary.chain_moves.reset(); }, "", 25, 80},
      {UnitClass::Striker, [](Play& play) { hero_config(play).loadout.reset(); }, "", 45, 50},
  };
  for (const auto& [unit_class, prepare, weapon, damage, range] : cases) {
    SCOPED_TRACE(weapon);
    Play play = sparring(unit_class);
    prepare(play);
    ASSERT_TRUE(execute_chain_swing(play.battle(), kP1, A, kSwordReach));
    EXPECT_EQ(last_swing(play).weapon_type, weapon);
    EXPECT_EQ(last_swing(play).damage, damage);
    EXPECT_DOUBLE_EQ(last_swing(play).range, range);
  }
}

TEST(ChainSwing, TheDaggersFlurryAddsThreeSwingsFromAlternateSides) {
  Play play = Play::practice(UnitClass::Striker);
  arm(play, MeleeWeaponType::Daggers);
  play.battle().handedness.insert(kP1, Handedness::Left);
  play.press(kP1, MeleeC).run();
  std::vector<int> sides{last_swing(play).swing_direction};
  for (std::uint64_t id = 1; id <= 3; ++id) {
    play.run_until([&] { return last_swing(play).id == id; }, 4);
    sides.push_back(last_swing(play).swing_direction);
  }
  EXPECT_EQ(sides, (std::vector{-1, 1, -1, 1}));
}

TEST(ChargedSwing, HangsUntilItIsLetGo) {
  Play play = sparring(UnitClass::Witch);
  play.hold(kP1, MeleeA).run(10);
  EXPECT_EQ(play.hp_lost(kDummy), 0);
  play.release(kP1, MeleeA).run();
  EXPECT_FALSE(last_swing(play).unblockable);
  EXPECT_TRUE(play.state().witch_pending_button.empty());
  EXPECT_EQ(play.run(14).events().melee_hits.size(), 1U);
}

TEST(ChargedSwing, AFullChargeEarnsEachClassItsExtras) {
  const auto charged = [](UnitClass unit_class, ChainLevel level) {
    Play play = sparring(unit_class);
    play.state().fighter_stance[kP1] = FighterStance::Gou;
    play.state().vampire_form.clear();
    start_charge_swing(play.battle(), kP1, level, kSwordReach);
    release_charge_swing(play.battle(), kP1, Charge::Full);
    return play;
  };
  Play witch = charged(UnitClass::Witch, B);
  EXPECT_TRUE(last_swing(witch).unblockable);
  EXPECT_EQ(witch.state().witch_overheat[kP1].value, 25 + 25);

  Play lunge = charged(UnitClass::Heiress, A);
  EXPECT_FALSE(last_swing(lunge).unblockable);
  EXPECT_EQ(last_swing(lunge).block_advantage_ms, 240);
  EXPECT_EQ(charged(UnitClass::Heiress, B).timers(kP1).recovery_timer, 800);
  Play fleche = charged(UnitClass::Heiress, C);
  EXPECT_TRUE(last_swing(fleche).unblockable && last_swing(fleche).charged);

  Play drive = charged(UnitClass::Fighter, C);
  EXPECT_EQ(last_swing(drive).hit_after_progress, 0.55);
  EXPECT_EQ(last_swing(drive).duration, 216);

  Play girl = charged(UnitClass::Vampire, C);
  EXPECT_FALSE(last_swing(girl).unblockable);
  EXPECT_EQ(last_swing(girl).damage, 52);  // the bat's 40 x 1.3
}

// Swings, lets the swing end, and pulls the trigger with space held.
Play& throw_ender(Play& play, RangedWeaponType gun) {
  arm(play, gun);
  play.aim(kP1, {200, 0}).press(kP1, MeleeA).run(8).forget_events();
  return play.press(kP1, Guard).press(kP1, Trigger).run();
}

TEST(ComboEnder, BuckshotFansOutAndEndsTheChain) {
  Play play = Play::practice(UnitClass::Striker);
  throw_ender(play, RangedWeaponType::Shotgun);
  ASSERT_EQ(rounds(play).size(), 7U);
  EXPECT_NEAR(heading(rounds(play).front()), -kPi / 2 - 0.35, 1e-12);
  EXPECT_NEAR(heading(rounds(play).back()), -kPi / 2 + 0.35, 1e-12);
  EXPECT_EQ(play.body(kP1).ether, 165);
  EXPECT_EQ(play.timers(kP1).recovery_timer, 800 - kTickMs);
  EXPECT_EQ(chain_level(play), std::nullopt);
}

TEST(ComboEnder, ThePointBlankBlastHurtsEveryoneNearAndItsUser) {
  Play play = close_duel();
  play.add_fighter(dummy_def(), {200, 320}).add_fighter(dummy_def("far"), {129, 250});
  throw_ender(play, RangedWeaponType::Launcher);
  EXPECT_EQ(play.hp_lost(kDummy), 45);
  EXPECT_EQ(play.hp_lost("far"), 0);
  EXPECT_EQ(play.hp_lost(kP2), 45);
  EXPECT_EQ(play.hp_lost(kP1), 15);
  EXPECT_EQ(play.events().damage_numbers.at(1).source_id, kP1);
}

TEST(ComboEnder, APistolBashIsASwingAndAnUnpaidOneIsNothing) {
  Play play = Play::practice(UnitClass::Striker);
  Play poor = play;
  throw_ender(play, RangedWeaponType::Pistol);
  EXPECT_EQ(last_swing(play).damage, 30);
  EXPECT_EQ(last_swing(play).chain_level, std::nullopt);

  poor.body(kP1).ether = 7;
  throw_ender(poor, RangedWeaponType::Pistol);
  EXPECT_TRUE(poor.state().melee.attacks.empty());
  EXPECT_EQ(chain_level(poor), A);
}

}  // namespace
}  // namespace game::test
