#include "game/src/simulation/combat/gunfire.hpp"

#include "game/src/simulation/deployment.hpp"
#include "game/src/simulation/queries.hpp"
#include "game/tests/combat/armed_play.hpp"

namespace game::test {
namespace {

using enum RangedWeaponType;

// Due east, bypassing the trigger's timer, magazine and price.
void pull(Play& play, RangedWeaponType gun) {
  fire_weapon(play.battle(), kP1, ranged_weapon(gun), {200, 250}, {300, 250});
}

Play& aim_and_release(Play& play, int ticks) { return play.hold(kP1, Trigger).run(ticks).release(kP1, Trigger).run(); }

TEST(Gunfire, APistolEmptiesItsMagazineAndReloads) {
  Play play = Play::practice(UnitClass::Striker);
  play.aim(kP1, {200, 0}).hold(kP1, Trigger).run(1 + 7 * 19);  // 300 ms between shots
  EXPECT_EQ(get_unit_ammo(play.battle(), kP1), 0U);
  EXPECT_EQ(play.body(kP1).ether, 180 - 8 * 5);

  play.release(kP1, Trigger);
  EXPECT_EQ(play.run_until([&] { return get_unit_ammo(play.battle(), kP1) == 8U; }), 68);  // 1100 ms, one tick gone
}

TEST(Gunfire, ACampaignCountsReserveMagazines) {
  Play play = Play::practice(UnitClass::Dictator);
  EXPECT_EQ(get_unit_reserve_mags(play.battle(), kP1), std::nullopt);
  play.battle().campaign_mode = true;
  for (const bool starts : {true, true, false}) {
    try_start_reload(play.battle(), kP1, 100);
    EXPECT_EQ(play.state().unit_reload_remaining.erase(kP1), starts);
  }
}

TEST(Gunfire, FormsAndTablesChangeTheGun) {
  Play vampire = Play::practice(UnitClass::Vampire);
  vampire.state().vampire_form[kP1].true_form = true;
  EXPECT_EQ(get_unit_magazine_size(vampire.battle(), kP1), 4U);
  vampire.state().vampire_form[kP1].true_form = false;
  EXPECT_EQ(effective_secondary(vampire.battle(), kP1), ranged_weapon(Uzi));

  Play assassin = Play::practice(UnitClass::Assassin);
  assassin.state().assassin_poker[kP1] = {.tier = 1, .strip_stage = 3};
  const RangedWeaponDef rifle = effective_secondary(assassin.battle(), kP1).value();
  EXPECT_EQ(rifle.type, Barrett);
  EXPECT_EQ(rifle.damage, 25);  // 22 x 1.15
  EXPECT_EQ(rifle.fire_rate, 1000 / 1.2);
  EXPECT_EQ(rifle.magazine_size, 6U);

  EXPECT_EQ(get_unit_ammo(Play::practice(UnitClass::Star).battle(), kP1), std::nullopt);
}

// The operator's SMG holds 30 rounds, and Deadeye Reserve adds 40%: 42.
SkillBuild deadeye_build() {
  SkillBuild build = skill_tree::default_build();
  build.purchased_nodes.emplace_back("maid_deadeye_reserve");
  return build;
}

// Each change comes after the magazine was asked for, so that a compiled build is there to go stale.
TEST(Gunfire, TheMagazineFollowsEveryChangeOfTheBuild) {
  using Change = std::function<Battle&(Play&, const std::optional<SkillBuild>&)>;
  const Change purchase = [](Play& play, const std::optional<SkillBuild>& build) -> Battle& {
    set_unit_skill_build(play.battle(), kP1, build);
    return play.battle();
  };
  const Change edit = [](Play& play, const std::optional<SkillBuild>& build) -> Battle& {
    hero_config(play).skill_build = build;
    return play.battle();
  };
  const Change edit_in_place = [](Play& play, const std::optional<SkillBuild>& build) -> Battle& {
    SkillBuild& held = hero_config(play).skill_build.emplace();
    held.purchased_nodes = build ? build->purchased_nodes : std::vector<std::string>{};
    held.slotted = build ? build->slotted : SlottedAugments{};
    return play.battle();
  };
  const Change load = [](Play& play, const std::optional<SkillBuild>& build) -> Battle& {
    Play other = play;
    other.battle().unit_configs[kP1].skill_build = build;
    play.sim().load_state(other.sim().save_state());
    return play.battle();
  };
  Battle copy;
  const Change copy_then_edit = [&](Play& play, const std::optional<SkillBuild>& build) -> Battle& {
    copy = play.battle();
    copy.unit_configs[kP1].skill_build = build;
    return copy;
  };
  for (const Change& change : {purchase, edit, edit_in_place, load, copy_then_edit}) {
    Play play = Play::practice(UnitClass::Operator);
    set_unit_skill_build(play.battle(), kP1, skill_tree::default_build());
    for (const auto& [build, size] : {std::pair{std::optional(deadeye_build()), 42U},
                                      {std::optional(skill_tree::default_build()), 30U},
                                      {std::nullopt, 30U}}) {
      get_unit_magazine_size(play.battle(), kP1);
      EXPECT_EQ(get_unit_magazine_size(change(play, build), kP1), size);
    }
  }
}

TEST(Gunfire, TheMagazineFollowsTheBuildFromOneTickToTheNext) {
  const auto edit = [](Play& play, const std::optional<SkillBuild>& build) { hero_config(play).skill_build = build; };
  const auto load = [](Play& play, const std::optional<SkillBuild>& build) {
    Play other = play;
    other.battle().unit_configs[kP1].skill_build = build;
    play.sim().load_state(other.sim().save_state());
  };
  for (const auto& change : {std::function(edit), std::function(load)}) {
    Play play = Play::practice(UnitClass::Operator);
    for (const auto& [build, size] : {std::pair{std::optional(deadeye_build()), 42U}, {std::nullopt, 30U}}) {
      play.run();
      change(play, build);
      EXPECT_EQ(get_unit_magazine_size(play.battle(), kP1), size);
      try_start_reload(play.battle(), kP1, kTickMs);  // done within the next tick
      EXPECT_EQ(play.run().state().unit_ammo.get(kP1), size);
    }
  }
}

TEST(Gunfire, EtherSacrificeTwinsEveryPelletNewestFirst) {
  Play play = Play::practice(UnitClass::Striker);
  hero_config(play).upgrades = {UpgradeId::EtherSacrifice};
  pull(play, Shotgun);
  const double headings[] = {-0.4, -0.2, 0, 0.2, 0.4, 0.55, 0.35, 0.15, -0.05, -0.25};
  ASSERT_EQ(rounds(play).size(), std::size(headings));
  for (std::size_t i = 0; i < std::size(headings); ++i) EXPECT_NEAR(heading(rounds(play)[i]), headings[i], 1e-12) << i;
}

TEST(Gunfire, ARifleChargesFromItsPreviousShot) {
  Play play = Play::practice(UnitClass::Striker);
  for (const auto& [now, damage] : {std::pair{5000, 9}, {5300, 14}, {9000, 30}}) {
    play.state().sim_time_ms = now;
    pull(play, Rifle);
    EXPECT_EQ(rounds(play).back().damage, damage);
  }
}

TEST(Gunfire, RecoilDrawsOnlyOnceTheFreeShotsAreSpentAndResetsAfterAPause) {
  Play play = Play::practice(UnitClass::Striker);
  SeededRng expected = play.state().rng;
  for (const double spread : {0.0, 0.0, 0.0, 0.0, 0.05, 0.1, 0.15, 0.2, 0.25, 0.28, 0.28}) {
    play.state().sim_time_ms += 300;
    pull(play, Ak);
    EXPECT_NEAR(heading(rounds(play).back()), spread > 0 ? spread * (2 * expected.next_fraction() - 1) : 0, 1e-12);
  }
  play.state().sim_time_ms += 301;
  pull(play, Ak);
  EXPECT_EQ(heading(rounds(play).back()), 0);
  EXPECT_EQ(play.state().rng, expected);
}

TEST(SniperScope, FiresOnlyAfterAQuarterSecondOfAim) {
  Play play = Play::practice(UnitClass::Heiress);
  EXPECT_TRUE(rounds(aim_and_release(play, 15)).empty());

  play.hold(kP1, Trigger).run(20).timers(kP1).stagger_timer = kTickMs;
  EXPECT_EQ(get_sniper_scope_angle(play.battle(), kP1), 0.0);
  EXPECT_EQ(get_sniper_scope_angle(play.run().battle(), kP1), std::nullopt);

  EXPECT_EQ(rounds(aim_and_release(play, 16)).size(), 1U);
  EXPECT_EQ(play.body(kP1).ether, 80);
  EXPECT_EQ(play.timers(kP1).recovery_timer, 450 - kTickMs);
  // The bolt is back after 1400 ms, but the one-round magazine takes thirty seconds.
  EXPECT_EQ(play.run_until([&] { return play.flashed("Bolt Ready"); }), 30000 / 16 - 1);
}

TEST(SniperScope, OneShotSpendsEveryDecree) {
  Play play = Play::practice(UnitClass::Heiress);
  play.state().heiress_decree_buffs[kP1] = kFullDecree;
  aim_and_release(play.aim(kP1, {0, 250}), 16).run(12);
  ASSERT_EQ(rounds(play).size(), 3U);
  for (const FriendlyProjectile& round : rounds(play)) {
    EXPECT_EQ(round.kind, "sniper_mega");
    EXPECT_EQ(round.radius, 10.5);
    EXPECT_EQ(round.damage, &round == &rounds(play).front() ? 34 : 24);
  }
  EXPECT_TRUE(play.state().heiress_decree_buffs.empty());
}

TEST(SniperScope, TheMegaDecreeFindsTheShotAmongTheTwinsOfOtherRounds) {
  Play play = Play::practice(UnitClass::Heiress);
  hero_config(play).upgrades = {UpgradeId::EtherSacrifice};
  play.state().heiress_decree_buffs[kP1] = kDecreeMega;
  play.aim(kP1, {0, 250}).hold(kP1, Trigger).run(16);
  spawn_round(play.battle(), kP1, {.at = {50, 50}, .kind = "volley_mark"});
  play.release(kP1, Trigger).run();

  std::vector<std::string> kinds;
  for (const FriendlyProjectile& round : rounds(play)) kinds.push_back(round.kind.value_or(""));
  EXPECT_EQ(kinds, (std::vector<std::string>{"volley_mark", "sniper", "sniper_mega", "volley_mark"}));
}

}  // namespace
}  // namespace game::test
