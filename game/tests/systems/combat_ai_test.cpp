#include "game/src/systems/combat_ai.hpp"

#include <gtest/gtest.h>

#include "game/src/systems/companion_ai.hpp"
#include "game/src/systems/enemy.hpp"
#include "game/src/utils/arithmetic.hpp"

namespace game::systems {
namespace {

using State = FighterAIState;

FighterDef brawler(std::string id = "f") {
  return {.id = std::move(id),
          .hp = 100,
          .speed = 100,
          .melee_stats = {.swing_duration = 160, .cooldown = 500},
          .fire_rate = 900,
          .preferred_range = 150,
          .melee_threshold = 50,
          .aggression = 0.5};
}

// Fighters at the origin, and one player to the east of them.
class Skirmish {
 public:
  explicit Skirmish(double range, FighterDef def = brawler()) : targets{{.unit_id = "p", .x = range, .hp = 100}} {
    enemies.add_fighter(std::move(def), {});
  }

  Fighter& fighter() { return enemies.fighters.front(); }

  // Gives the last tick's intents.
  CombatAIResult run(int ticks = 1) {
    std::vector<Fighter*> acting;
    for (Fighter& each : enemies.fighters) acting.push_back(&each);
    CombatAIResult result;
    for (int tick = 0; tick < ticks; ++tick) {
      result = ai.update(acting,
                         {.bullets = bullets,
                          .targets = targets,
                          .fallback = {0, -100},
                          .obstacles = obstacles,
                          .garrison_team = &teams},
                         kTickMs, rng_);
    }
    return result;
  }

  // Finds a seed whose first draws fall into the given ranges.
  void rig(std::initializer_list<std::pair<double, double>> ranges) {
    for (seed_ = {};; ++seed_.state) {
      rng_ = seed_;
      if (std::ranges::all_of(ranges, [&](const auto& range) {
            const double roll = rng_.next_fraction();
            return roll >= range.first && roll < range.second;
          }))
        break;
    }
    rng_ = seed_;
  }

  int draws() const {
    int count = 0;
    for (SeededRng replay = seed_; replay != rng_; replay.next_u32()) ++count;
    return count;
  }

  EnemySystem enemies;
  CombatAISystem ai;
  std::vector<PlayerTargetInfo> targets;
  std::vector<BulletInfo> bullets;
  std::vector<Obstacle> obstacles;
  OrderedMap<std::string> teams;

 private:
  SeededRng seed_;
  SeededRng rng_;
};

TEST(EnemyRoster, DamageAndStaggerReachTheFirstLivingFighterOfAnId) {
  EnemySystem enemies;
  enemies.add_fighter(brawler(), {}).invuln_timer = 0.5;
  enemies.add_fighter(brawler(), {});
  EXPECT_FALSE(enemies.damage_fighter("f", 100));
  enemies.fighters[0].invuln_timer = 0;
  EXPECT_TRUE(enemies.damage_fighter("f", 100));
  EXPECT_FALSE(enemies.damage_fighter("f", 30));
  Fighter& second = enemies.fighters[1];
  EXPECT_EQ(second.hp, 70);

  enemies.apply_fighter_stagger("f", 500);
  enemies.apply_fighter_stagger("f", 300);
  second.ai_state = State::ExecutingSequence;
  enemies.apply_fighter_stagger("f", 900);
  EXPECT_EQ(second.stagger_timer, 500);
}

TEST(FighterAi, DecidesByRangeRoleAndOneRoll) {
  struct Case {
    const char* what;
    double range;
    double roll;
    void (*prepare)(Skirmish&);
    State state;
    double timer;
    int draws;
  };
  const auto as_is = [](Skirmish&) {};
  for (const Case& each : {
           Case{"far and bold", 151, 0.49, as_is, State::Approach, 2500, 1},
           Case{"far and wary", 151, 0.50, as_is, State::Strafe, 1500, 1},
           Case{"far flanker", 151, 0.0, [](Skirmish& s) { s.ai.pack_roles = {{"f", PackRole::Flank}}; }, State::Strafe,
                1500, 0},
           Case{"far guard", 151, 0.9, [](Skirmish& s) { s.teams["f"] = "A"; }, State::Approach, 2500, 0},
           Case{"far guard of no team we know", 151, 0.9, [](Skirmish& s) { s.teams["f"] = "C"; }, State::Approach,
                2500, 0},
           Case{"far, with an empty team", 151, 0.9, [](Skirmish& s) { s.teams["f"] = ""; }, State::Strafe, 1500, 1},
           Case{"close and bold", 49, 0.49, as_is, State::Approach, 500, 1},
           Case{"close and wary", 49, 0.50, as_is, State::Retreat, 800, 1},
           Case{"close and spent", 49, 0.0, [](Skirmish& s) { s.fighter().melee_cooldown = 1; }, State::Retreat, 800,
                0},
           Case{"between, under 0.4", 50, 0.39, as_is, State::Approach, 2500, 1},
           Case{"between, over 0.4", 150, 0.41, as_is, State::Strafe, 1500, 1},
           Case{"between, over 0.775", 150, 0.78, as_is, State::Retreat, 800, 1},
           Case{"own durations", 151, 0.0,
                [](Skirmish& s) { s.fighter().def.ai_config = {.approach_duration_ms = 64}; }, State::Approach, 64, 1},
           Case{"staggered", 151, 0.0, [](Skirmish& s) { s.fighter().stagger_timer = 1; }, State::Idle, 0, 0},
           Case{"a dummy", 151, 0.0, [](Skirmish& s) { s.fighter().def.is_stationary = true; }, State::Idle, 0, 0},
       }) {
    Skirmish skirmish(each.range);
    each.prepare(skirmish);
    skirmish.rig({{each.roll, each.roll + 0.01}});
    skirmish.run();
    EXPECT_EQ(std::tuple(skirmish.fighter().ai_state, skirmish.fighter().ai_state_timer, skirmish.draws()),
              std::tuple(each.state, each.timer, each.draws))
        << each.what;
  }
}

TEST(FighterAi, SwingsFollowsUpAndThenShootsItsWayOut) {
  FighterDef def = brawler();
  def.patterns = {"ring", "fan"};
  Skirmish skirmish(50, def);
  Fighter& fighter = skirmish.fighter();
  fighter.ai_state = State::Approach;
  skirmish.rig({{0.2, 0.25}, {0.25, 0.3}, {0.2, 0.3}, {0.5, 1.0}});
  EXPECT_EQ(skirmish.run().melee_intents.size(), 1U);
  EXPECT_TRUE(skirmish.run(9).melee_intents.empty());
  EXPECT_EQ(skirmish.run().melee_intents.size(), 1U);
  EXPECT_EQ(fighter.melee_cooldown, 0);

  fighter.fire_cooldown = 7;
  const CombatAIResult shot = skirmish.run(10);
  ASSERT_EQ(shot.fire_intents.size(), 1U);
  EXPECT_EQ(shot.fire_intents[0].pattern_id, "fan");
  EXPECT_EQ(std::pair(fighter.melee_cooldown, fighter.fire_cooldown), std::pair(500.0, 7.0));
  skirmish.run(25);
  EXPECT_EQ(std::tuple(fighter.ai_state, fighter.fire_cooldown, skirmish.draws()),
            std::tuple(State::Retreat, 900.0, 4));
}

TEST(FighterAi, MovesAsItsStateSays) {
  for (const auto& [state, role, x, y, factor] : {
           std::tuple{State::Approach, PackRole::Pressure, 1.0, 0.0, 1.0},
           std::tuple{State::Retreat, PackRole::Pressure, -1.0, 0.0, 1.0},
           std::tuple{State::Strafe, PackRole::Pressure, 0.0, 1.0, 0.8},
           std::tuple{State::Strafe, PackRole::Flank, 0.0, -1.0, 0.8},
           std::tuple{State::Reposition, PackRole::Flank, -0.6, 0.8, 1.0},
       }) {
    Skirmish skirmish(100);
    skirmish.obstacles = {{.x = 90, .width = 10, .height = 10}, {.x = -40, .y = 30, .width = 20, .height = 20}};
    skirmish.ai.pack_roles = {{"f", role}};
    skirmish.fighter().ai_state = state;
    const AIMovement movement = skirmish.run().movements.at(0);
    EXPECT_NEAR(movement.dir_x, x, 1e-12);
    EXPECT_NEAR(movement.dir_y, y, 1e-12);
    EXPECT_EQ(movement.speed_factor, factor);
    EXPECT_EQ(std::pair(skirmish.fighter().ai_state, skirmish.fighter().ai_state_timer), std::pair(State::Idle, 250.0));
  }
}

TEST(FighterAi, AggressionAndTeamChooseTheTarget) {
  const auto facing = [](double aggression, std::optional<TeamId> team) {
    Skirmish skirmish(0);
    skirmish.targets = {{"nearest", TeamId::A, 60, 0, 90},
                        {"weakest", TeamId::B, 0, 200, 10},
                        {"active", TeamId::B, -300, 0, 10, true}};
    skirmish.fighter().effective_aggression = aggression;
    if (team) skirmish.teams["f"] = json::name_of(*team);
    skirmish.run();
    return skirmish.fighter().facing_angle;
  };
  EXPECT_EQ(facing(0.71, std::nullopt), kPi);
  EXPECT_EQ(facing(0.7, std::nullopt), 0);
  EXPECT_EQ(facing(0.39, std::nullopt), kPi / 2);
  EXPECT_EQ(facing(0.5, TeamId::A), kPi / 2);
  EXPECT_EQ(facing(0.9, TeamId::B), 0);
}

TEST(FighterAi, WithoutATargetAGuardStandsDownAndAStrayHeadsForTheFallback) {
  Skirmish skirmish(10);
  skirmish.targets[0].team = TeamId::A;
  skirmish.teams["f"] = "A";
  Fighter& fighter = skirmish.fighter();
  fighter.ai_state = State::MeleeAttack;
  fighter.ai_state_timer = 32;
  skirmish.run();
  EXPECT_EQ(fighter.ai_state, State::MeleeAttack);
  skirmish.run(100);
  EXPECT_EQ(std::tuple(fighter.ai_state, fighter.melee_cooldown, skirmish.draws()), std::tuple(State::Idle, 500.0, 0));

  skirmish.teams.clear();
  skirmish.targets.clear();
  skirmish.run();
  EXPECT_EQ(fighter.facing_angle, -kPi / 2);
}

TEST(FighterAi, DodgesAcrossAFlyingRoundAndAwayFromARestingOne) {
  const auto react = [](BulletInfo bullet) {
    Skirmish skirmish(100);
    skirmish.fighter().def.dodge_skill = 0.5;
    skirmish.fighter().ai_state_timer = 1000;
    skirmish.bullets = {bullet};
    skirmish.rig({{0.4, 0.5}, {0.0, 0.01}, {0.99, 1.0}});
    skirmish.run();
    return skirmish;
  };
  EXPECT_EQ(react({160, 0, -5, 0}).draws(), 0);

  Skirmish resting = react({0, 50, 0, 0});
  EXPECT_EQ(std::pair(resting.fighter().facing_angle, resting.draws()), std::pair(-kPi / 2, 2));

  Skirmish flying = react({-159, 0, 5, 0});
  EXPECT_EQ(std::pair(flying.fighter().facing_angle, flying.draws()), std::pair(kPi / 2, 3));
  EXPECT_EQ(flying.run(24).movements.at(0).speed_factor, 2) << "the 25th tick of nearly 400 ms";
  EXPECT_EQ(std::pair(flying.fighter().ai_state, flying.fighter().ai_state_timer), std::pair(State::Idle, 300.0));
}

TEST(FighterAi, PressurePassesRoundThePackAndRestartsWhenOneJoins) {
  Skirmish skirmish(100);
  skirmish.run(10);
  EXPECT_EQ(skirmish.ai, CombatAISystem{}) << "one fighter is no pack";
  const auto pressing = [&] {
    return std::ranges::find(skirmish.ai.pack_roles, PackRole::Pressure, &std::pair<std::string, PackRole>::second)
        ->first;
  };
  skirmish.enemies.add_fighter(brawler("g"), {});
  skirmish.run(1 + 312);
  EXPECT_EQ(pressing(), "f");
  skirmish.run();
  EXPECT_EQ(pressing(), "g");
  skirmish.enemies.add_fighter(brawler("h"), {});
  skirmish.run();
  EXPECT_EQ(std::pair(pressing(), skirmish.ai.pack_swap_timer), std::pair(std::string("f"), 5000.0));

  CombatAISystem received{.pack_roles = {{"f", PackRole::Flank}, {"g", PackRole::Flank}, {"f", PackRole::Pressure}}};
  received.merge_repeated_roles();
  EXPECT_EQ(received.pack_roles, (decltype(received.pack_roles){{"f", PackRole::Pressure}, {"g", PackRole::Flank}}));
}

TEST(FighterAi, PicksAmongTheSequencesInRangeByWeight) {
  const std::vector<SequenceStep> pause{{.duration_ms = 100}};
  FighterDef def = brawler();
  def.sequences = {{{.name = "empty", .weight = 50},
                    {.name = "light", .steps = pause, .weight = 1},
                    {.name = "heavy", .steps = pause, .min_range = 100, .weight = 3}}};
  for (const auto& [range, roll, name] :
       {std::tuple{100.0, 0.2, "light"}, {100.0, 0.3, "heavy"}, {99.9, 0.9, "light"}}) {
    Skirmish skirmish(range, def);
    skirmish.rig({{roll, roll + 0.01}});
    skirmish.run();
    EXPECT_EQ(skirmish.fighter().current_sequence.value().name, name);
  }
}

TEST(FighterAi, PhasesWaitForEachOtherAndQuickenTheSequencesTheyAdd) {
  using enum SequenceStepType;
  const AttackSequence combo{
      .steps = {{.type = Dash, .duration_ms = 16, .dash_speed = 500, .dash_direction = DashDirection::Away},
                {.type = AoeTelegraph, .duration_ms = 300, .aoe_radius = 80},
                {.type = Melee, .duration_ms = 32, .melee_stats = MeleeStats{.damage = 40}},
                {.type = Ranged, .duration_ms = 16, .pattern_id = "ring"}},
      .recovery_ms = 400,
      .weight = 1};
  FighterDef def = brawler();
  def.phase_modifiers = {
      {{.hp_threshold = 0.3, .speed_multiplier = 2, .recovery_multiplier = 0.5},
       {.hp_threshold = 0.7, .additional_sequences = std::vector{combo}, .telegraph_reduction = 250}}};
  Skirmish skirmish(100, def);
  Fighter& fighter = skirmish.fighter();
  fighter.hp = 60;
  fighter.ai_state_timer = 32;
  skirmish.run();
  EXPECT_EQ(fighter.phase_index, 0U);
  fighter.hp = 30;
  skirmish.run();

  const AIMovement dash = skirmish.run().movements.at(0);
  EXPECT_EQ(std::pair(dash.dir_x, dash.speed_factor), std::pair(-1.0, 2.5));
  EXPECT_EQ(fighter.sequence_step_timer, 100);
  EXPECT_EQ(skirmish.run().telegraphs.at(0).radius, 80);
  EXPECT_EQ(skirmish.run().melee_intents.at(0).melee_stats.value().damage, 40);
  EXPECT_TRUE(skirmish.run().melee_intents.empty());
  EXPECT_EQ(skirmish.run().fire_intents.at(0).pattern_id, "ring");
  EXPECT_EQ(std::pair(fighter.ai_state, fighter.ai_state_timer), std::pair(State::SequenceRecovery, 200.0));
}

TEST(FighterAi, IndicesBeyondTheirListsAreHarmless) {
  FighterDef def = brawler();
  def.phase_modifiers = {{{.hp_threshold = 1, .speed_multiplier = 2}}};
  Skirmish skirmish(100, def);
  Fighter& fighter = skirmish.fighter();
  fighter.phase_index = fighter.sequence_step_index = 1'000'000'000'000;
  skirmish.run();
  EXPECT_EQ(fighter.speed, 100);
  fighter.ai_state = State::ExecutingSequence;
  fighter.current_sequence = AttackSequence{};
  EXPECT_TRUE(skirmish.run().movements.empty());
}

TEST(CompanionAi, ActsByBehaviourRangeAndHeat) {
  using enum CompanionBehavior;
  const Point formation{-40, 30};
  struct Case {
    CompanionBehavior behavior;
    double x;  // of the companion; the player is at the origin
    double range;
    double heat;
    std::optional<Point> goal;  // none: the fighter
    std::size_t swings;
    std::size_t shots;
  };
  for (const Case& each : {
           Case{Aggressive, 119, 40, 0, std::nullopt, 1, 0},
           Case{Aggressive, 119, 199, 0, std::nullopt, 0, 1},
           Case{Aggressive, 119, 199, 40, std::nullopt, 0, 0},
           Case{Aggressive, 0, 200, 0, formation, 0, 0},
           Case{Aggressive, 120, 40, 0, formation, 0, 0},
           Case{Aggressive, 0, 40, 60, formation, 0, 0},
           Case{Defensive, 0, 99, 0, formation, 0, 1},
           Case{Defensive, 0, 99, 40, formation, 1, 0},
           Case{Defensive, 0, 100, 0, formation, 0, 0},
           Case{Support, 0, 40, 99, Point{-40, 70}, 1, 0},
           Case{Support, 0, 41, 0, Point{-40, 70}, 0, 0},
       }) {
    const std::array companions{CompanionUnit{.heat = each.heat, .x = each.x, .melee_range = 40}};
    const std::array fighters{CompanionTarget{.x = 900}, CompanionTarget{.x = each.x, .y = each.range}};
    const CompanionAiResult result = CompanionAiSystem::update(companions, fighters, {}, each.behavior);
    ASSERT_EQ(result.movements.size(), 1U);
    EXPECT_EQ(std::tuple(Point{result.movements[0].x, result.movements[0].y}, result.melee_intents.size(),
                         result.fire_intents.size()),
              std::tuple(each.goal.value_or(Point{each.x, each.range}), each.swings, each.shots))
        << json::name_of(each.behavior) << " at " << each.x << ", range " << each.range << ", heat " << each.heat;
  }
  const auto idle = CompanionAiSystem::update(std::vector<CompanionUnit>(3), {}, {100, 0}, Aggressive).movements;
  EXPECT_EQ((std::array{idle.at(0).x, idle.at(1).x, idle.at(2).x}), (std::array{60.0, 140.0, 60.0}));
}

}  // namespace
}  // namespace game::systems
