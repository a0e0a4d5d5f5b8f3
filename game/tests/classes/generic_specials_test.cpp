// The road of a special press, and the four classes that have nothing but generic moves.
#include <gtest/gtest.h>

#include "game/src/simulation/classes/maid/maid.hpp"
#include "game/src/simulation/specials/dispatch.hpp"
#include "game/src/simulation/specials/kinds.hpp"
#include "game/src/simulation/specials/knife.hpp"
#include "game/src/systems/special_moves.hpp"
#include "game/tests/support/play.hpp"

namespace game::test {
namespace {

using enum UnitClass;

double ether_spent(Play& play, const std::string& id) { return play.body(id).max_ether - play.body(id).ether; }

// The move as the table has it, with its swing but none of its optional numbers.
SpecialMoveDef bare(const SpecialMoveDef& def) {
  return {.id = def.id,
          .name = def.name,
          .special_type = def.special_type,
          .ether_cost = def.ether_cost,
          .recovery_ms = def.recovery_ms,
          .cooldown_ms = def.cooldown_ms,
          .block_advantage_ms = def.block_advantage_ms,
          .melee_stats = def.melee_stats};
}

// kP1 casts from where it stands at (200, 250), aiming east.
SpecialCast cast_east(const SpecialMoveDef& def) { return {kP1, def, {200.0, 250.0}, {400.0, 250.0}}; }

TEST(SpecialPress, ARefusedPressChangesNothing) {
  const std::pair<const char*, std::function<void(Play&)>> obstacles[] = {
      {"staggered", [](Play& play) { play.timers(kP1).stagger_timer = 100.0; }},
      {"short of ether", [](Play& play) { play.body(kP1).ether = 14.9; }},
      {"cooling down", [](Play& play) { play.state().class_specials.start_cooldown_ms(kP1, SpecialSlot::A, 1.0); }},
      {"empty socket", [](Play& play) { set_unit_skill_build(play.battle(), kP1, SkillBuild{}); }},
  };
  for (const auto& [why, obstruct] : obstacles) {
    Play play = Play::practice(Striker);
    obstruct(play);
    const double ether = play.body(kP1).ether;
    play.press(kP1, SpecialA).run();
    EXPECT_TRUE(play.flashes().empty()) << why;
    EXPECT_TRUE(play.state().friendly_projectiles.empty()) << why;
    EXPECT_EQ(play.state().class_specials.get_cooldown(kP1, SpecialSlot::A), 0.0) << why;
    EXPECT_NEAR(play.body(kP1).ether, ether, 0.25) << why;  // the held space bar pays for a tick of blocking
  }
}

TEST(SpecialPress, AnnouncesTheMoveForAsLongAsItShows) {
  const struct {
    UnitClass unit_class;
    Key key;
    const char* name;
    const char* anim;
    double duration_ms;
  } cases[] = {
      {Striker, SpecialB, "C4 Plant", "B", 300.0},
      {Sentinel, SpecialB, "Slide Tackle", "B", 250.0 + 500.0},
      {Operator, SpecialB, "Tetsuzanko", "B", 180.0 + 600.0},
      {Dictator, SpecialB, "Domination", "B", 200.0 + 950.0 + 700.0},
      {Operator, SpecialC, "Howling Stomp", "C", 350.0 + 400.0},
  };
  for (const auto& it : cases) {
    Play play = Play::practice(it.unit_class);
    const SpecialFlashEvent flash = play.press(kP1, it.key).run().events().special_flashes.at(0);
    EXPECT_EQ(flash.move_name, it.name);
    EXPECT_EQ(flash.anim, it.anim);
    EXPECT_EQ(flash.duration_ms, it.duration_ms) << it.name;
    EXPECT_EQ(flash.unit_class, it.unit_class);
  }
}

TEST(SpecialPress, HomingPicksTheNearestOpponentInsideTheCone) {
  const Point origin{100.0, 250.0};
  const Point aim{500.0, 250.0};
  Play play;
  play.join(kP1, Operator, origin)
      .add_fighter(dummy_def("far"), point_along(origin, 0.0, 241.0))
      .add_fighter(dummy_def("wide"), point_along(origin, -0.75, 60.0));
  EXPECT_EQ(homing_aim(play.battle(), kP1, origin, aim), aim);

  play.add_fighter(dummy_def("second"), point_along(origin, 0.1, 150.0))
      .add_fighter(dummy_def("first"), point_along(origin, -0.65, 100.0));
  EXPECT_EQ(homing_aim(play.battle(), kP1, origin, aim), play.position("first"));
}

TEST(Striker, AGrenadeGoesOffWhereItHasRolled) {
  Play play = Play::practice(Striker);
  play.press(kP1, SpecialA).run(94);  // its fuse of 1500 ms is due on the 94th tick after the throw
  EXPECT_TRUE(play.events().explosions.empty());
  const Point rolled = position_of(play.state().friendly_projectiles.at(0));
  ASSERT_GT(rolled.x, 300.0);

  play.place(kDummy, {rolled.x, rolled.y + 60.0}).run();
  EXPECT_EQ(play.events().explosions, (std::vector<ExplosionEvent>{{rolled.x, rolled.y, 60.0}}));
  EXPECT_EQ(play.hp_lost(kDummy), 25.0);
  EXPECT_EQ(play.fighter().stagger_timer, 300.0 - 16.0);
  EXPECT_TRUE(play.state().friendly_projectiles.empty());
}

TEST(Striker, SemtexSticksToAPlayerAndBlastsOnce) {
  Play play = Play::duel(Sentinel, Striker);
  play.press(kP2, SpecialC).run();
  EXPECT_EQ(ether_spent(play, kP2), 18.0);
  play.run_until([&] { return !play.events().explosions.empty(); });
  EXPECT_EQ(play.hp_lost(kP1), 30.0);
  EXPECT_EQ(play.hp_lost(kP2), 0.0);
  EXPECT_TRUE(play.state().friendly_projectiles.empty());
}

TEST(Striker, C4HitsTeammatesWhomAGrenadeSpares) {
  Play play = Play::duel(Striker, Support);
  play.battle().unit_teams = {{kP1, TeamId::A}, {kP2, TeamId::A}};
  play.press(kP1, SpecialB).run().place(kP1, {50.0, 50.0}).place(kP2, {280.0, 250.0});
  play.battle().schedule(GrenadeDetonate{kP1, 280.0, 250.0, 60.0, 25.0, 300.0}, 0.0);
  play.run(2);
  EXPECT_EQ(play.hp_lost(kP2), 0.0);

  play.press(kP1, SpecialB).run();
  EXPECT_EQ(play.events().explosions.back(), (ExplosionEvent{200.0, 250.0, 80.0}));
  EXPECT_EQ(
      play.events().damage_numbers,
      (std::vector<DamageNumberEvent>{{.x = 280.0, .y = 250.0, .amount = 50.0, .victim_id = kP2, .source_id = kP1}}));
  EXPECT_EQ(play.hp_lost(kP2), 50.0);
}

TEST(Striker, HerSuperScattersEightGrenadesWithThreeDrawsEach) {
  Play play = Play::duel(Sentinel, Striker, 77);
  SeededRng rng = play.state().rng;
  play.fill_meters(kP2).press(kP2, Super).run();
  EXPECT_EQ(play.body(kP2).super_meter, 0.0);
  EXPECT_EQ(play.state().super_freeze_frames, 72U);

  play.run_ms(1560.0);
  ASSERT_EQ(play.events().explosions.size(), 8U);
  for (int i = 0; i < 8; ++i) {
    const double angle = (rng.next_fraction() - 0.5) * 0.5 + i * kPi / 4.0;
    const double reach = rng.next_fraction() * 100.0 + 30.0;
    rng.next_fraction();
    EXPECT_LT(distance(position_of(play.events().explosions.begin()[i]), point_along({400.0, 250.0}, angle, reach)),
              1e-9);
  }
  EXPECT_EQ(play.state().rng, rng);
}

TEST(Sentinel, BackstepsAwayFromTheAimWhileInvulnerable) {
  Play play = Play::duel(Striker, Sentinel);
  play.press(kP2, SpecialA).run(5);
  EXPECT_NEAR(play.position(kP2).x, 400.0 + 80.0 * 80.0 / 200.0, 1e-9);
  EXPECT_EQ(play.timers(kP2).invuln_timer, 200.0 - 80.0);
  play.run(8);
  EXPECT_NEAR(play.position(kP2).x, 480.0, 1e-9);
  EXPECT_EQ(play.timers(kP2).recovery_timer, 300.0);
}

TEST(Sentinel, SlidesIntoASwing) {
  Play play = Play::practice(Sentinel);
  play.place(kDummy, {360.0, 250.0}).press(kP1, SpecialB).run(40);
  EXPECT_EQ(play.position(kP1), (Point{320.0, 250.0}));
  EXPECT_EQ(play.damage_numbers(), std::vector{20.0});
}

TEST(Sentinel, HerRiposteOpensALongerParry) {
  Play play = Play::duel(Striker, Sentinel);
  play.press(kP2, SpecialC).run(24);
  EXPECT_TRUE(play.state().parry.is_parrying(kP2));
  EXPECT_TRUE(play.state().melee.attacks.empty());
  EXPECT_FALSE(play.run().state().parry.is_parrying(kP2));
}

TEST(Phantom, BackstabLandsJustShortOfTheNearestFighter) {
  Play play = Play::practice(Phantom);
  play.aim(kP1, {0.0, 0.0}).press(kP1, SpecialA).run(7);
  EXPECT_NEAR(play.position(kP1).x, 375.0, 1e-9);
  EXPECT_EQ(play.run(10).damage_numbers(), std::vector{55.0});
}

TEST(Phantom, ThroatSlitIsPaidForEvenOutOfReach) {
  for (const auto& [gap, damage] : {std::pair{35.0, 45.0}, {36.0, 0.0}}) {
    Play play = Play::practice(Phantom);
    play.place(kDummy, {200.0 + gap, 250.0}).press(kP1, SpecialB).run();
    EXPECT_EQ(play.hp_lost(kDummy), damage);
    EXPECT_EQ(play.state().projections.is_recovering(kP1), damage > 0.0);
    EXPECT_NEAR(ether_spent(play, kP1), 15.0, 0.25);
  }
}

TEST(Phantom, ADartPoisonsSixTimes) {
  Play play = Play::practice(Phantom);
  play.press(kP1, SpecialC).run(250);
  EXPECT_EQ(play.damage_numbers(), (std::vector{8.0, 5.0, 5.0, 5.0, 5.0, 5.0, 5.0}));
}

TEST(Support, AMineGoesOffUnderAFighter) {
  Play play = Play::practice(Support);
  play.aim(kP1, {360.0, 250.0}).press(kP1, SpecialA).run(10);
  EXPECT_EQ(play.hp_lost(kDummy), 0.0);
  play.place(kDummy, {389.0, 250.0}).run();
  EXPECT_EQ(play.hp_lost(kDummy), 35.0);
  EXPECT_TRUE(play.state().class_specials.placements.empty());
}

TEST(Support, ABarrierBlocksTheWayForFiveSeconds) {
  Play play = Play::duel(Striker, Support);
  play.aim(kP2, {300.0, 250.0}).press(kP2, SpecialB).move(kP1, 1.0, 0.0).run(312);
  EXPECT_EQ(play.state().arena.temp_obstacles,
            (std::vector<TempObstacle>{{"barrier_placement_0", 260.0, 240.0, 80.0, 20.0}}));
  EXPECT_LE(play.position(kP1).x, 260.0);
  EXPECT_TRUE(play.run().state().arena.temp_obstacles.empty());
}

TEST(Support, ATurretFiresThreeTimesASecondUntilItExpires) {
  Play play = Play::practice(Support);
  play.aim(kP1, {300.0, 250.0}).press(kP1, SpecialC).run(560);
  EXPECT_EQ(play.hp_lost(kDummy), 24 * 6.0);  // on updates 1, 22 ... 484 of its 499
}

TEST(AbsentMembers, ARoundTakesTheNumbersItsMoveLeavesOut) {
  struct Fuse {
    double radius, damage, stun_ms, delay_ms;
  };
  struct Case {
    SpecialMoveDef def;
    double speed, damage, radius;
    std::optional<double> aoe_radius;
    std::optional<std::string> kind;
    std::optional<Fuse> fuse;
  };
  SpecialMoveDef poison_without_tick = get_special_def(UnitClass::Phantom, SpecialSlot::C);
  poison_without_tick.dot_tick_ms.reset();
  const Case cases[] = {
      {bare(get_special_def(UnitClass::Striker, SpecialSlot::A)), 300, 0, 4, 60, {}, Fuse{60, 25, 300, 1500}},
      {bare(get_special_def(UnitClass::Striker, SpecialSlot::C)), 240, 0, 4, 50, {}, {}},
      {bare(get_special_def(UnitClass::Phantom, SpecialSlot::C)), 450, 8, 2, {}, {}, {}},
      {poison_without_tick, 450, 8, 2, {}, {}, {}},
      {bare(operator_form_special(SpecialSlot::A)), 230, 0, 5, {}, "maid_form_grenade", Fuse{70, 28, 350, 1100}},
      {bare(operator_form_special(SpecialSlot::B)), 430, 46, 6, {}, "maid_form_rocket", {}},
      {bare(operator_form_special(SpecialSlot::C)), 620, 14, 3, {}, "maid_form_knife", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.def.id);
    Play play = Play::practice(UnitClass::Striker);
    const std::size_t timers = play.state().timer_queue.timers.size();
    execute_special_projectile(play.battle(), cast_east(c.def));

    ASSERT_EQ(play.state().friendly_projectiles.size(), 1U);
    const FriendlyProjectile& round = play.state().friendly_projectiles[0];
    EXPECT_EQ(round.vx, c.speed);
    EXPECT_EQ(round.vy, 0.0);
    EXPECT_EQ(round.damage, c.damage);
    EXPECT_EQ(round.radius, c.radius);
    EXPECT_EQ(round.aoe_radius, c.aoe_radius);
    EXPECT_EQ(round.kind, c.kind);
    EXPECT_EQ(round.bouncy.value_or(false), c.fuse.has_value());
    EXPECT_FALSE(round.dot_damage || round.dot_duration_ms || round.dot_tick_ms);

    ASSERT_EQ(play.state().timer_queue.timers.size(), timers + (c.fuse ? 1 : 0));
    if (!c.fuse) continue;
    const ScheduledTimer& timer = play.state().timer_queue.timers.back();
    EXPECT_EQ(timer.fire_at_ms, play.battle().now() + c.fuse->delay_ms);
    const auto* blast = std::get_if<GrenadeDetonate>(&timer.action);
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(*blast, (GrenadeDetonate{kP1, 200.0, 250.0, c.fuse->radius, c.fuse->damage, c.fuse->stun_ms}));
  }
}

TEST(AbsentMembers, AMovementTakesTheDistanceAndTimeItsMoveLeavesOut) {
  struct Case {
    SpecialMoveDef def;
    MovementType type;
    double target_x, duration_ms, invuln_ms;
  };
  const Case cases[] = {
      {bare(get_special_def(UnitClass::Sentinel, SpecialSlot::A)), MovementType::Backstep, 200 - 80, 200, 200},
      {bare(get_special_def(UnitClass::Sentinel, SpecialSlot::B)), MovementType::Slide, 200 + 120, 250, 0},
      {bare(get_special_def(UnitClass::Fighter, SpecialSlot::B)), MovementType::Slide, 200 + 140, 220, 0},
      {bare(get_special_def(UnitClass::Dictator, SpecialSlot::C)), MovementType::Slide, 200 + 110, 240, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.def.id);
    Play play = Play::practice(UnitClass::Striker);
    const auto kind = c.def.special_type == SpecialType::Grab ? execute_special_grab : execute_special_movement;
    kind(play.battle(), cast_east(c.def));
    const ActiveMovement* step = play.state().class_specials.movements.find(kP1);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->type, c.type);
    EXPECT_EQ((Point{step->target_x, step->target_y}), (Point{c.target_x, 250.0}));
    EXPECT_EQ(step->duration_ms, c.duration_ms);
    EXPECT_EQ(step->invuln_ms, c.invuln_ms);
    EXPECT_EQ(play.timers(kP1).invuln_timer, c.invuln_ms);
  }
}

TEST(AbsentMembers, AThroatSlitReaches35For45) {
  for (const auto& [gap, damage] : {std::pair{35.0, 45.0}, {36.0, 0.0}}) {
    Play play = Play::practice(UnitClass::Phantom);
    play.place(kDummy, {200.0 + gap, 250.0});
    execute_special_grab(play.battle(), cast_east(bare(get_special_def(UnitClass::Phantom, SpecialSlot::B))));
    EXPECT_EQ(play.hp_lost(kDummy), damage) << gap;
  }
}

TEST(AbsentMembers, APlacementLastsAndMeasuresWhatItsKindDoes) {
  struct Case {
    SpecialSlot slot;
    PlacementType type;
    double life_ms;
  };
  for (const Case& c :
       {Case{SpecialSlot::A, PlacementType::Mine, 15000}, Case{SpecialSlot::B, PlacementType::Barrier, 5000},
        Case{SpecialSlot::C, PlacementType::Turret, 8000}}) {
    Play play = Play::practice(UnitClass::Support);
    execute_special_placement(play.battle(), cast_east(bare(get_special_def(UnitClass::Support, c.slot))));
    const std::vector<PlacedEntity>& placed = play.state().class_specials.placements;
    ASSERT_EQ(placed.size(), 1U);
    EXPECT_EQ(placed[0].type, c.type);
    EXPECT_EQ(placed[0].remaining_ms, c.life_ms);
    EXPECT_EQ((Point{placed[0].x, placed[0].y}), (Point{400.0, 250.0}));
    const std::vector<TempObstacle> barrier{{"barrier_placement_0", 400.0 - 40.0, 250.0 - 10.0, 80.0, 20.0}};
    EXPECT_EQ(play.state().arena.temp_obstacles,
              c.type == PlacementType::Barrier ? barrier : std::vector<TempObstacle>{});
  }
}

// Without a radius, Howling Stomp is an ordinary swing, and its echo stamps nothing.
TEST(AbsentMembers, AStompWithoutARadiusSwings) {
  SpecialMoveDef stomp = get_special_def(UnitClass::Operator, SpecialSlot::C);
  stomp.aoe_radius.reset();
  Play play = Play::practice(UnitClass::Operator);
  const std::size_t timers = play.state().timer_queue.timers.size();
  execute_special_melee(play.battle(), cast_east(stomp));
  ASSERT_EQ(play.state().melee.attacks.size(), 1U);
  EXPECT_EQ(play.state().melee.attacks[0].weapon_type, "special");
  EXPECT_EQ(play.state().melee.attacks[0].damage, 35.0);
  EXPECT_EQ(play.timers(kP1).recovery_timer, 350.0 + 400.0);

  schedule_stomp(play.battle(), kP1, stomp, Point{-30.0, 22.0});
  EXPECT_EQ(play.state().timer_queue.timers.size(), timers);
}

TEST(AbsentMembers, AKnifeWithoutSpeedOrDamageFliesAt650AndHurtsNobody) {
  Play play = Play::practice(UnitClass::Agent);
  throw_knife(play.battle(), play.state().agent_knife, kP1, bare(get_special_def(UnitClass::Agent, SpecialSlot::A)),
              {200.0, 250.0}, kPi / 2.0);
  ASSERT_EQ(play.state().friendly_projectiles.size(), 1U);
  EXPECT_EQ(play.state().friendly_projectiles[0].vy, 650.0);
  EXPECT_EQ(play.state().friendly_projectiles[0].damage, 0.0);
}

}  // namespace
}  // namespace game::test
