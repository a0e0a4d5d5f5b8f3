#include "game/tests/combat/armed_play.hpp"

namespace game::test {
namespace {

// kP1's, flying east at 16 units a tick, with 20 damage and a radius of 3.
FriendlyProjectile& shoot_from(Play& play, Point at, std::optional<std::string> kind = std::nullopt) {
  return spawn_round(play.battle(), kP1, {.at = at, .speed = 1000, .damage = 20, .radius = 3, .kind = std::move(kind)});
}

// The dummy stands at (400, 250), and a wall covers x 300 to 320 and y 50 to 150.
Play range() {
  Play play = Play::practice(UnitClass::Striker);
  play.state().arena.state.obstacles.push_back({.x = 300, .y = 50, .width = 20, .height = 100});
  return play;
}

TEST(Round, EndsAtAWallTheEdgeOrItsAge) {
  const struct {
    const char* kind;
    Point from;
    int ticks;
  } cases[] = {
      {"plain", {201, 100}, 6},         // touches the wall at 297
      {"star_snake", {202, 100}, 29},   // passes the wall, and stands on 650 a tick before it is gone
      {"vamp_chain", {200, 100}, 126},  // leaves the field too, and outlives 2000 ms
      {"laser_beam", {310, 100}, 126},  // stands in the wall
  };
  for (const auto& [kind, from, ticks] : cases) {
    Play play = range();
    shoot_from(play, from, kind);
    EXPECT_EQ(play.run_until([&] { return rounds(play).empty(); }), ticks) << kind;
  }
}

TEST(Round, AnSmgRoundShrinksTowardTheEndOfItsRange) {
  Play play = Play::practice(UnitClass::Operator);
  play.aim(kP1, {200, 0}).press(kP1, Trigger).run(8);
  EXPECT_EQ(rounds(play).at(0).radius, 4);
  EXPECT_NEAR(rounds(play.run(3)).at(0).radius, 4 * (1 - (176 * 0.9 / 230 - 0.55) / 0.45), 1e-12);
  EXPECT_EQ(play.run_until([&] { return rounds(play).empty(); }), 5);
}

TEST(Round, AGrenadeReboundsFromWallsEdgesAndFightersAndHurtsNobody) {
  for (const auto& [from, rest_x] : {std::pair<Point, double>{{290, 100}, 297}, {{590, 100}, 600}, {{370, 250}, 381}}) {
    Play play = range();
    shoot_from(play, from).bouncy = true;
    const FriendlyProjectile& grenade = rounds(play.run()).at(0);
    EXPECT_DOUBLE_EQ(grenade.x, rest_x);
    EXPECT_NEAR(grenade.vx, -971.1825, 1e-4);
    EXPECT_EQ(play.hp_lost(kDummy), 0);
  }
}

TEST(Round, AStuckRoundRidesItsFighterWithoutAgeing) {
  Play play = range();
  shoot_from(play, {0, 0}).stuck_to_id = kDummy;
  EXPECT_EQ(position_of(rounds(play.run(200)).at(0)), play.position(kDummy));
  EXPECT_EQ(play.hp_lost(kDummy), 0);
}

TEST(Round, ARocketBurstsOnAWallAndHurtsFightersOnly) {
  Play play = range();
  play.place(kDummy, {270, 130}).join(kP2, UnitClass::Striker, {270, 70}).make_pvp();
  shoot_from(play, {290, 100}).aoe_radius = 60;
  play.run();
  EXPECT_EQ(play.hp_lost(kDummy), 20);
  EXPECT_EQ(play.hp_lost(kP2), 0);
  EXPECT_EQ(play.events().explosions, (std::vector<ExplosionEvent>{{306, 100, 60}}));
}

TEST(RoundHit, GoesThroughAsManyFightersAsItsKindAllows) {
  for (const auto& [kind, victims] : {std::pair{"plain", 1U}, {"saber_spear", 2U}, {"blood_donut", 3U}}) {
    Play play = range();
    play.add_fighter(dummy_def("second"), {450, 250}).add_fighter(dummy_def("third"), {500, 250});
    play.body(kP1).ether = 0;
    shoot_from(play, {350, 250}, kind);
    EXPECT_EQ(play.run(20).damage_numbers(), std::vector<double>(victims, 20)) << kind;
    EXPECT_EQ(play.body(kP1).ether, 3 * victims);
  }
}

TEST(RoundHit, ReachesABodyAsFarAsBothRadiiTogether) {
  // The round's radius of 3 and a unit's of 18 reach 21 in any direction, and not a hair farther.
  const struct {
    Point offset;
    std::vector<double> damage;
  } cases[] = {{{21, 0}, {20}}, {{-21, 0}, {20}}, {{0, 21}, {20}}, {{21.001, 0}, {}}, {{15, 15}, {}}};
  for (const auto& [offset, damage] : cases) {
    Play play = Play::duel(UnitClass::Striker, UnitClass::Striker);
    play.place(kP1, {100, 100}).place(kP2, {300 + offset.x, 300 + offset.y});
    spawn_round(play.battle(), kP1, {.at = {300, 300}, .speed = 0, .damage = 20, .radius = 3});
    EXPECT_EQ(play.run().damage_numbers(), damage) << offset.x << ", " << offset.y;
  }
}

TEST(RoundHit, ASniperRoundThroughTheMiddleIsCritical) {
  const struct {
    const char* kind;
    double off_line, damage;
  } cases[] = {{"sniper", 5, 35}, {"sniper", 5.5, 20}, {"sniper_mega", 10, 35}, {"plain", 0, 20}};
  for (const auto& [kind, off_line, damage] : cases) {
    Play play = range();
    shoot_from(play, {380, 250 + off_line}, kind);
    EXPECT_EQ(play.run().hp_lost(kDummy), damage) << kind << off_line;
    EXPECT_EQ(play.fighter().stagger_timer > 0, damage == 35);
    EXPECT_EQ(play.flashed("CRITICAL"), damage == 35);
  }
}

TEST(RoundHit, AHeavyBarrettRoundHitsAlongItsPathAndLaunchesFromAFlush) {
  for (const auto& [kind, damage] : {std::pair{"sniper_barrett", 40}, {"sniper_barrett_light", 0}}) {
    Play play = Play::practice(UnitClass::Assassin);
    play.state().assassin_poker[kP1].tier = 3;
    shoot_from(play, {360, 250}, kind).vx = 5000;
    EXPECT_EQ(play.run().hp_lost(kDummy), damage);
    EXPECT_EQ(is_juggled(play.battle(), kDummy), damage > 0);
  }
}

TEST(RoundHit, HeatUpgradesAndPoisonCountAgainstFightersOnly) {
  Play play = range();
  play.join(kP2, UnitClass::Striker, {400, 400}).make_pvp();
  hero_config(play).upgrades = {UpgradeId::GlassCannon};
  play.timers(kP1).heat = 100.8;
  for (const double y : {250, 400}) {
    FriendlyProjectile& dart = shoot_from(play, {380, y});
    dart.dot_damage = 1;
    dart.dot_duration_ms = dart.dot_tick_ms = 500;
  }
  play.run();
  EXPECT_EQ(play.hp_lost(kDummy), 15);
  EXPECT_EQ(play.hp_lost(kP2), 2);
  EXPECT_EQ(play.body(kP2).bleed_hp, 10);
  ASSERT_EQ(play.state().class_specials.dots.size(), 1U);
  EXPECT_EQ(play.state().class_specials.dots[0].target_id, kDummy);
}

TEST(RoundHit, SparesTeammatesAndIsSwallowedByAShadow) {
  Play allies = Play::duel(UnitClass::Striker, UnitClass::Operator);
  shoot_from(allies, {380, 250});
  Play shadowed = allies;
  allies.battle().unit_teams = {{kP1, TeamId::A}, {kP2, TeamId::A}};
  EXPECT_EQ(rounds(allies.run()).size(), 1U);

  shadowed.state().maid_shadows[kP2].count = 1;
  EXPECT_TRUE(rounds(shadowed.run()).empty());
  EXPECT_EQ(shadowed.hp_lost(kP2), 0);
  EXPECT_TRUE(shadowed.damage_numbers().empty());
}

TEST(RoundHit, AParrySendsOnlyAShockwaveBackAtItsOwner) {
  for (const auto& [kind, victim] : {std::pair{"shockwave_a", kP1}, {"plain", kP2}}) {
    Play play = Play::duel(UnitClass::Striker, UnitClass::Striker);
    shoot_from(play, {380, 250}, kind);
    play.press(kP2, Guard).run(20);
    ASSERT_EQ(play.events().damage_numbers.size(), 1U);
    EXPECT_EQ(play.events().damage_numbers[0].victim_id, victim);
  }
}

}  // namespace
}  // namespace game::test
