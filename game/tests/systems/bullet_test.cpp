#include "game/src/systems/bullet.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "game/src/json/codec.hpp"
#include "game/src/utils/arithmetic.hpp"

namespace game::systems {
namespace {

// Starts the pattern at (100, 100) against a target due east.
BulletSystem firing(BulletPatternDef pattern) {
  pattern.id = "pattern";
  pattern.bullet_speed = 200;
  BulletSystem system;
  system.register_patterns({&pattern, 1});
  system.start_pattern("pattern", 100, 100, 200, 100);
  system.start_pattern("unknown", 100, 100, 200, 100);
  return system;
}

void expect_headings(const BulletSystem& system, const std::vector<double>& headings) {
  ASSERT_EQ(system.bullets.size(), headings.size());
  for (std::size_t i = 0; i < headings.size(); ++i) {
    EXPECT_NEAR(std::atan2(system.bullets[i].vy, system.bullets[i].vx), headings[i], 1e-12) << i;
  }
}

TEST(BulletPattern, WithoutADurationFansOutAtOnce) {
  const BulletSystem system = firing({.bullet_count = 3, .spread_angle = 0.6});
  expect_headings(system, {-kPi / 2 - 0.3, -kPi / 2, -kPi / 2 + 0.3});
  EXPECT_TRUE(system.active_patterns.empty());
  EXPECT_EQ(firing({.bullet_count = 4'000'000'000}).bullets.size(), BulletSystem::kMostBulletsPerVolley);
}

TEST(BulletPattern, TurnsOrFollowsItsTargetAndFiresOnItsLastTick) {
  BulletPatternDef pattern{.bullet_count = 1, .fire_rate = 100, .duration = 220, .rotation_speed = 3};
  BulletSystem spiral = firing(pattern);
  pattern.aimed = true;
  BulletSystem aimed = firing(pattern);
  for (int tick = 0; tick < 30; ++tick) {
    spiral.update(16, 0, 0);
    aimed.update(16, 200, tick < 10 ? 100 : 200);
  }
  // Volleys fall on the seventh and the fourteenth tick.
  expect_headings(spiral, {-kPi / 2 + 7 * 0.048, -kPi / 2 + 14 * 0.048});
  expect_headings(aimed, {0, kPi / 4});
  EXPECT_NEAR(aimed.bullets[0].x, 100 + 24 * 3.2, 1e-9);
}

TEST(Bullets, AreGoneFiftyPastTheEdge) {
  BulletSystem system;
  for (const double x : {-50.0, -50.1, 650.0, 650.1}) system.spawn_single_bullet("", x, 0, 0, 0, 1);
  system.update(16, 0, 0);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(system.bullets[i].active, i % 2 == 0) << i;
}

TEST(Bullets, AreReportedByGridColumnAndAHitOnlyOnce) {
  BulletSystem system;
  system.spawn_single_bullet("", 110, 120, 0, 0, 2);    // just a hit, in the third column
  system.spawn_single_bullet("", 74, 120, 0, 0, 2);     // just a graze, in the second
  system.spawn_single_bullet("", 126.5, 120, 0, 0, 2);  // just a miss
  system.spawn_single_bullet("", 500, 500, 0, 0, 1e300);
  using Reports = std::vector<BulletCollisionResult>;
  EXPECT_EQ(system.check_collisions(100, 120, 8, 24), (Reports{{3, true}, {1, false}, {0, true}}));
  EXPECT_EQ(system.check_collisions(100, 120, 8, 24), (Reports{{1, false}}));
}

TEST(Bullets, TravelWithoutTheirFieldOrDefinitionsAndKeepFiring) {
  BulletSystem sent = firing({.bullet_count = 1, .fire_rate = 16, .duration = 100});
  sent.arena_width = 900;
  BulletSystem received = json::read<BulletSystem>(json::write(sent)).value();
  EXPECT_EQ(received.arena_width, 600);
  EXPECT_TRUE(received.pattern_defs.empty());
  received.update(16, 0, 0);
  EXPECT_EQ(received.bullets.size(), 1U);
}

// No writer sends the field or the definitions, but a text that carries them is read as it stands.
TEST(Bullets, ReadTheFieldAndDefinitionsThatATextCarries) {
  const BulletPatternDef wave{.id = "wave", .name = "Wave", .bullet_count = 2, .fire_rate = 50};
  const std::string defs = R"({"wave":)" + json::write(wave) + "}";
  const BulletSystem object =
      json::read<BulletSystem>(
          R"({"patternDefs":)" + defs +
          R"(,"arenaHeight":300,"bullets":[],"nextBulletId":4,"activePatterns":[],"arenaWidth":800})")
          .value();
  EXPECT_EQ(std::tuple(object.arena_width, object.arena_height, object.next_bullet_id), std::tuple(800.0, 300.0, 4U));
  ASSERT_NE(object.pattern_defs.find("wave"), nullptr);
  EXPECT_EQ(*object.pattern_defs.find("wave"), wave);

  const BulletSystem positional = json::read<BulletSystem>(R"([[],0,[],800])").value();
  EXPECT_EQ(std::tuple(positional.arena_width, positional.arena_height), std::tuple(800.0, 500.0));
  EXPECT_EQ(json::read<BulletSystem>("[[],0,[],1,2," + defs + "]").value().pattern_defs, object.pattern_defs);

  for (const auto& [text, error] : std::initializer_list<std::pair<std::string, std::string_view>>{
           {R"({"bullets":[],"nextBulletId":0,"activePatterns":[],"arenaHeight":"tall"})",
            R"(invalid type: string "tall", expected f64)"},
           {R"({"bullets":[],"nextBulletId":0,"activePatterns":[],"patternDefs":{"wave":1}})",
            "invalid type: integer `1`, expected struct BulletPatternDef"},
           {R"({"bullets":[],"nextBulletId":0,"activePatterns":[],"arenaWidth":null})",
            "invalid type: unit value, expected f64"},
           {"[[],0]", "invalid length 2, expected struct BulletSystem with 6 elements"},
           {"[[],0,[],1,2,{},3]", "invalid length 7, expected 6 elements in sequence"},
       }) {
    const auto system = json::read<BulletSystem>(text);
    EXPECT_EQ(system ? "it reads" : system.error().message, error) << text;
  }
}

}  // namespace
}  // namespace game::systems
