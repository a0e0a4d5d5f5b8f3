#include <gmock/gmock.h>

#include "game/src/simulation/combat/verbs.hpp"
#include "game/src/simulation/modes.hpp"
#include "game/tests/support/play.hpp"

namespace game::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr MeleeStats kJab{.damage = 10, .range = 60, .arc_width = kPi / 4, .swing_duration = 96};

void jab(Play& play, const std::string& id, Point from, double angle = 0.0) {
  const bool by_player = !active_fighter(play.battle(), id);
  play.state().melee.start_swing(
      {.source_id = id, .source_is_player = by_player, .stats = kJab, .x = from.x, .y = from.y, .angle = angle});
}

void drop_bullet(Play& play, Point at) { play.state().bullets.spawn_single_bullet("ring", at.x, at.y, 0, 0, 4); }

TEST(Guard, AHeldParryTurnsIntoABlockThatBurnsEther) {
  Play play = Play::practice(UnitClass::Support);
  play.body(kP1).ether = 1.0;
  EXPECT_EQ(play.hold(kP1, Guard).run_until([&] { return play.state().parry.is_blocking(kP1); }), 16)
      << "250 ms of parry";
  EXPECT_DOUBLE_EQ(play.body(kP1).ether, 0.76);
  EXPECT_EQ(play.run_until([&] { return !play.state().parry.is_blocking(kP1); }), 4);
  EXPECT_EQ(play.run(5).body(kP1).ether, 0);
}

TEST(Chains, TimeOutLaterForAVampire) {
  for (const auto& [unit_class, ticks] : {std::pair{UnitClass::Support, 38}, std::pair{UnitClass::Vampire, 57}}) {
    Play play = Play::practice(unit_class);
    play.state().weapons.advance_chain(kP1, ChainLevel::A, ChainStep::Forward, 0);
    play.state().chain_damage_accum[kP1] = 5;
    EXPECT_EQ(play.run_until([&] { return play.state().chain_damage_accum.empty(); }), ticks);
  }
}

TEST(Sides, DecideWhomASwingHurts) {
  Play field;
  field.join(kP1, UnitClass::Support, {200, 250}).join(kP2, UnitClass::Support, {240, 250});
  field.add_fighter(dummy_def("guard"), {240, 290}).add_fighter(dummy_def(), {280, 290});
  field.state().projections.set_active(kP1);
  field.timers(kP2).melee_cooldown = 1000;  // as a companion, it would join in
  const auto hurts = [](Play play, const std::string& source, const std::string& target) {
    const Point from = entity_pos(play.battle(), source).value_or(Point{170, 250});
    jab(play, source, from, angle_to(from, play.position(target)));
    return play.run(6).hp_lost(target) > 0;
  };
  EXPECT_FALSE(hurts(field, kP1, kP2));

  field.make_pvp();
  EXPECT_TRUE(hurts(field, kP1, kP2));
  EXPECT_FALSE(hurts(field, "guard", kDummy));
  EXPECT_TRUE(hurts(field, "clone_p2_22", kP1));
  EXPECT_FALSE(hurts(field, "clone_p1_22", kP1));
  EXPECT_TRUE(hurts(field, "guard", kP2));

  field.battle().unit_teams[kP2] = TeamId::B;
  for (const auto& [entry, spares] : {std::pair{"B", true}, {"A", false}, {"C", false}, {"BB", false}, {"", false}}) {
    field.battle().campaign().garrison_team["guard"] = entry;
    EXPECT_EQ(hurts(field, "guard", kP2), !spares) << entry;
  }

  setup_arena(field.battle(), {{.x = 218, .y = 200, .width = 4, .height = 100}}, {}, 600, 500);
  EXPECT_FALSE(hurts(field, kP1, kP2));
}

TEST(Melee, AFightersSwingPunishesAWhiffFromBeyondItsReach) {
  Play play = Play::practice(UnitClass::Support);
  play.place(kDummy, {300, 250});
  Play clean = play;
  jab(clean, kDummy, {300, 250}, kPi);
  EXPECT_EQ(clean.run(6).hp_lost(kP1), 0);

  play.state().melee.whiff_extensions.push_back({.source_id = kP1, .arc_width = 0.2, .range = 100, .duration_ms = 500});
  jab(play, kDummy, {300, 250}, kPi);
  EXPECT_EQ(play.run(6).hp_lost(kP1), 10);
}

TEST(Melee, AWhiffOfFightersSharingAnIdHangsOnTheLastOfThem) {
  Play play = Play::practice(UnitClass::Support);
  play.place(kDummy, {550, 50});
  const FighterDef twin = play.fighter().def;
  play.state().enemies.add_fighter(twin, {300, 250});
  play.state().melee.whiff_extensions.push_back(
      {.source_id = kDummy, .angle = kPi, .arc_width = 0.2, .range = 100, .duration_ms = 500});
  jab(play, kP1, {200, 250}, 0);
  EXPECT_EQ(play.run(6).events().damage_numbers.size(), 1U);
}

TEST(Melee, AnOperatorIsShownHerLinkWindow) {
  Play play = Play::practice(UnitClass::Operator);
  // Her Quick Slash lasts 120 ms: the window opens after 60 + 30.
  EXPECT_EQ(play.press(kP1, MeleeA).run_until([&] { return play.flashed("Link Window"); }), 6);
  EXPECT_DOUBLE_EQ(play.events().special_flashes.back().x, 200 + 0.8 * 80);
}

TEST(Separation, PartsOverlappingBodiesButNeverMovesADummy) {
  Play play = Play::duel(UnitClass::Support, UnitClass::Support);
  play.place(kP2, {210, 250}).run();
  EXPECT_DOUBLE_EQ(play.position(kP1).x, 200 - 0.96);
  EXPECT_DOUBLE_EQ(play.position(kP2).x, 210 + 0.96);

  play.place(kP1, {0.5, 100}).add_fighter(dummy_def(), {10, 100}).run();
  EXPECT_EQ(play.position(kP1).x, 0);
  EXPECT_EQ(play.position(kDummy).x, 10);
}

TEST(Separation, PartsOnlyBodiesNearerThanTwentyFourUnits) {
  const struct {
    Point second;  // the first stands at (200, 250)
    double parted;
  } cases[] = {
      {{223.99, 250}, (24 - 23.99) / 2},
      {{200, 226.01}, (24 - 23.99) / 2},
      {{224, 250}, 0},
      {{176, 250}, 0},
      {{223, 240}, 0},  // 23 and 10 along the axes, over 25 apart
      {{200, 274.5}, 0},
  };
  for (const auto& [second, parted] : cases) {
    Play play = Play::duel(UnitClass::Support, UnitClass::Support);
    play.place(kP2, second).run();
    EXPECT_NEAR(distance(play.position(kP2), second), parted, 1e-9) << second.x << ", " << second.y;
    EXPECT_NEAR(distance(play.position(kP1), {200, 250}), parted, 1e-9) << second.x << ", " << second.y;
  }
}

TEST(Fighters, WalkUpAndStrikeWhileACompanionFightsBack) {
  Play play;
  play.join(kP1, UnitClass::Support, {100, 250}).add_fighter(brawler_def("thug"), {500, 250});
  play.run_until([&] { return play.hp_lost(kP1) > 0; });
  EXPECT_EQ(play.hp_lost(kP1), 10);

  play.join(kP2, UnitClass::Sentinel, {100, 400});
  play.run_until([&] { return play.hp_lost("thug") > 0; });
  EXPECT_EQ(play.events().melee_hits.back().source, kP2);
}

TEST(Fighters, SleepUntilTheirRoomWakesAndThenMakeForTheRightDoorway) {
  Play play;
  const DungeonRoomDef west{.id = "west", .width = 300, .height = 500};
  const DungeonRoomDef east{
      .id = "east",
      .world_x = 300,
      .width = 300,
      .height = 500,
      .doorways = {{.id = "near", .side = WallSide::North, .position = 0.5, .width = 60, .connects_to = {"attic"}},
                   {.id = "right", .side = WallSide::West, .position = 0.2, .width = 60, .connects_to = {"west"}}}};
  set_dungeon_mode(play.battle(), {.rooms = {west, east}});
  play.join(kP1, UnitClass::Support, {50, 450}).add_fighter(brawler_def("thug"), {450, 100});
  play.battle().campaign().active_enemy_room_ids["thug"] = "east";
  EXPECT_EQ(play.run(60).position("thug"), (Point{450, 100}));

  play.battle().campaign().activated_rooms = {"east"};
  play.run_until([&] { return play.position("thug").x < 400; });
  EXPECT_EQ(play.position("thug").y, 100) << "due west, where the doorway is";
}

TEST(Fighters, AHeavyOneShovesItsAttackersAwayAndNeedsOneMoreHitEachTime) {
  Play play = Play::practice(UnitClass::Support);
  const auto log_hits = [&](std::size_t count, double age_ms) {
    play.place(kP1, {220, 250}).forget_events();
    play.fighter().pushback_cooldown.reset();
    play.fighter().chain_hit_log.emplace(count, ChainHitEntry{play.battle().now() + 16 - age_ms, kP1});
    return play.run().position(kP1).x;
  };
  EXPECT_EQ(log_hits(4, 3000), 220);
  EXPECT_NEAR(log_hits(4, 2999), 70, 1e-9);
  EXPECT_THAT(play.events().explosions, ElementsAre(ExplosionEvent{400, 250, 180}));
  EXPECT_EQ(play.timers(kP1).stagger_timer, 800 - 16);
  EXPECT_EQ(log_hits(4, 0), 220);
  EXPECT_NEAR(log_hits(5, 0), 70, 1e-9);
}

TEST(Juggles, ThatNeedASuperDropTheirVictimWhenItEnds) {
  Play play = Play::duel(UnitClass::Agent, UnitClass::Support);
  Play lasting = play.fill_meters(kP1);
  play.state().super_buffs[kP1] = 32;
  launch_victim(play.battle(), kP2, kP1, JuggleHold::RequiresSuper);
  EXPECT_TRUE(is_juggled(play.run().battle(), kP2));
  EXPECT_FALSE(is_juggled(play.run().battle(), kP2));
  EXPECT_EQ(play.timers(kP2).stagger_timer, 1200 - 16);

  lasting.state().super_buffs[kP1] = 10000;
  EXPECT_EQ(lasting.run_until([&] { return lasting.state().super_buffs.empty(); }), 313) << "the meter runs out first";
}

TEST(EnemyBullets, HitGrazeAreDeflectedOrStopAtWalls) {
  Play fresh = Play::practice(UnitClass::Support);
  fresh.body(kP1).ether = 0;

  Play hit = fresh;
  drop_bullet(hit, {200, 250});
  EXPECT_NEAR(hit.run(600).hp_lost(kP1), 12 * 0.1 + 12 * 0.5, 1e-9) << "a tenth at once and half by bleeding";

  Play grazed = fresh;
  grazed.join(kP2, UnitClass::Support, {240, 250}).make_pvp();
  drop_bullet(grazed, {220, 250});
  EXPECT_THAT(grazed.run().events().graze_flashes, ElementsAre(PositionEvent{200, 250}));
  EXPECT_EQ(grazed.state().score, 5);
  EXPECT_EQ(grazed.body(kP1).ether, 2);

  Play deflected = fresh;
  drop_bullet(deflected, {200, 250});
  deflected.press(kP1, Guard).run(40);
  EXPECT_EQ(deflected.hp_lost(kP1), 0);
  EXPECT_EQ(deflected.hp_lost(kDummy), 15);
  EXPECT_EQ(deflected.events().parry_flashes.size(), 1U);

  Play walled = fresh;
  setup_arena(walled.battle(), {{.x = 208, .y = 240, .width = 10, .height = 20}}, {}, 600, 500);
  drop_bullet(walled, {204, 250});
  EXPECT_EQ(walled.run(49).hp_lost(kP1), 0);
  EXPECT_EQ(walled.state().bullets.bullets.size(), 1U);
  EXPECT_THAT(walled.run().state().bullets.bullets, IsEmpty()) << "swept away in every 50th tick";
}

TEST(SpecialEffects, APoisonsKillingTickScoresAndShowsNoNumber) {
  Play play = Play::practice(UnitClass::Support);
  play.fighter().hp = 15;
  play.state().class_specials.add_dot(kDummy, 10, 1000, 160);
  play.run(25);
  EXPECT_THAT(play.damage_numbers(), ElementsAre(10));
  EXPECT_THAT(play.events().deaths, ElementsAre(kDummy));
  EXPECT_EQ(play.state().score, 100);
}

TEST(SpecialEffects, ABarrierTakesItsObstacleAwayWhenItExpires) {
  Play play = Play::practice(UnitClass::Sentinel);
  play.state().class_specials.placements.push_back({.id = "7", .type = PlacementType::Barrier, .remaining_ms = 32});
  play.state().arena.add_temporary_obstacle("barrier_7", 0, 0, 10, 10);
  EXPECT_EQ(play.run_until([&] { return play.state().arena.temp_obstacles.empty(); }), 2);
}

TEST(SpecialEffects, AMovementCarriesItsUnitAndCountersOnlyWhenHit) {
  for (const bool was_hit : {false, true}) {
    Play play = Play::duel(UnitClass::Support, UnitClass::Heiress);
    play.state().class_specials.start_movement({.unit_id = kP2,
                                                .start_x = 400,
                                                .start_y = 250,
                                                .target_x = 480,
                                                .target_y = 250,
                                                .duration_ms = 64,
                                                .counter_on_hit = true,
                                                .was_hit = was_hit,
                                                .counter_stats = kJab});
    EXPECT_EQ(play.run().position(kP2).x, 420);
    EXPECT_EQ(play.run(3).position(kP2).x, 480);
    EXPECT_EQ(play.state().melee.is_swinging(kP2), was_hit);
    EXPECT_EQ(play.timers(kP2).recovery_timer, was_hit ? 220 : 700);
  }
}

TEST(Dummy, SetToTechItRollsAwayAsSoonAsItMay) {
  Play play = Play::practice(UnitClass::Support);
  play.state().combo.tech_windows[kDummy] = {.distinct = 3, .until = 1000};
  EXPECT_THAT(play.run().events().combo_techs, IsEmpty());
  play.battle().dummy_mode = DummyMode::Tech;
  EXPECT_NEAR(play.run(1).position(kDummy).x, 590, 1e-9);
  EXPECT_EQ(play.fighter().stagger_timer, 240);
  EXPECT_EQ(play.run().events().combo_techs.size(), 1U);
}

}  // namespace
}  // namespace game::test
