#include "client/src/scenes/battle/render/queries.hpp"

#include <gmock/gmock.h>

#include "client/src/scenes/battle/render/culling.hpp"
#include "client/src/scenes/battle/render/swings.hpp"
#include "client/tests/support/showcase.hpp"

namespace client::scenes::battle {
namespace {

using protocol::ArenaObstacle;
using test::standing_unit;
using testing::ElementsAre;

MATCHER_P2(IsNear, x, y, "") { return (arg - Vec2{x, y}).length() < 1e-9; }

TEST(CameraBlockers, AreObstaclesByTheirHeightAndOuterWallsOnlyWithoutRooms) {
  EXPECT_THAT(camera_blockers(nullptr),
              ElementsAre(Box{{-20, 0, -20}, {620, 70, 0}}, Box{{-20, 0, 500}, {620, 70, 520}},
                          Box{{-20, 0, 0}, {0, 70, 500}}, Box{{600, 0, 0}, {620, 70, 500}}));
  ArenaState arena{.width = 900, .height = 700, .obstacles = {{10, 20, 24, 200}, {50, 60, 25, 30}}};
  EXPECT_EQ(camera_blockers(&arena).back(), (Box{{900, 0, 0}, {920, 70, 700}}));
  arena.rooms = {{{.id = "plaza"}}};
  EXPECT_THAT(camera_blockers(&arena), ElementsAre(Box{{10, 0, 20}, {34, 70, 220}}, Box{{50, 0, 60}, {75, 34, 90}}));
}

TEST(Culling, ABoxAtTheEyeNeedsTwiceTheClearanceToShowAgain) {
  const Box box{{0, 0, 0}, {100, 70, 100}};
  const auto culled_from = [&](double gap) { return eye_culls({.target = {50, 0}, .distance = 100 + gap}, box); };
  EXPECT_FALSE(culled_from(27));
  EXPECT_TRUE(culled_from(26));
  EXPECT_TRUE(culled_from(52));
  EXPECT_FALSE(culled_from(53));
  EXPECT_FALSE(culled_from(40));
}

TEST(Culling, OnlyAnObstacleInFrontOfThePlayerOccludesAndItLetsGoLate) {
  // One pixel to a world unit, so the player's rectangle reaches 18.7 to either side.
  const Persp persp{.fovy = 960, .pitch = to_radians(30)};
  const std::array obstacles{ArenaObstacle{0, 20, 100, 20}, ArenaObstacle{0, -40, 100, 20}};
  Occluders occluders;
  const auto occludes_at = [&](double x) {
    occluders.update(persp, Vec2{x, 0}, obstacles);
    EXPECT_FALSE(occluders.contains(obstacle_box(obstacles[1])));
    return occluders.contains(obstacle_box(obstacles[0]));
  };
  EXPECT_FALSE(occludes_at(-19));
  EXPECT_TRUE(occludes_at(-18));
  EXPECT_TRUE(occludes_at(-48));
  EXPECT_FALSE(occludes_at(-49));
  EXPECT_TRUE(occludes_at(50));
  occluders.update(persp, std::nullopt, obstacles);
  EXPECT_TRUE(occluders.empty());
}

TEST(ScreenAngle, AgreesWithWhereTheCameraProjectsAStep) {
  for (const PerspKind kind : {PerspKind::Orthographic, PerspKind::Perspective}) {
    const Camera camera{.persp = Persp{.kind = kind, .fovy = 55, .target = {80, 40}, .yaw = 2.1, .pitch = 0.6}};
    for (const double angle : {0.0, 1.0, -2.5}) {
      const Vec2 step = Vec2{80, 40} + direction(angle) * 5.0;
      const Vec2 seen = camera.world_to_screen(step.x, step.y) - camera.world_to_screen(80, 40);
      EXPECT_NEAR(screen_angle(camera, angle), seen.angle(), 1e-9);
    }
  }
}

TEST(CardOffsets, SeenLevelTheyAreTheCardsOwnMeasures) {
  const Persp level{.fovy = 480};
  EXPECT_DOUBLE_EQ(overhead_dy(level), -42.9);
  EXPECT_DOUBLE_EQ(body_center_dy(level), -2 * 18.0984375);
}

TEST(IronCharge, RisesAboveItsLineWhicheverWayItGoesAndFallsBackOntoIt) {
  EXPECT_THAT(iron_charge_path({10, 20}, 0, 100, 0).to, IsNear(50, 20));
  EXPECT_THAT(iron_charge_path({10, 20}, 0, 100, 0.25).to, IsNear(72.5, -25));
  EXPECT_THAT(iron_charge_path({10, 20}, 0, 100, 0.5).to, IsNear(95, -70));
  EXPECT_THAT(iron_charge_path({10, 20}, 0, 100, 1).to, IsNear(95, 20));
  EXPECT_THAT(iron_charge_path({10, 20}, kPi, 100, 0.5).to, IsNear(-75, -70));
}

TEST(VampireUppercut, LiftsHerOnlyDuringANarrowSpecialSwing) {
  ServerFrame frame{.units = {standing_unit("v", "vampire", {})}};
  const protocol::ServerFrameSwing uppercut{
      .source_id = "v", .arc_width = 2, .progress = 0.5, .weapon_type = "special"};
  frame.swings = {uppercut, uppercut};
  frame.swings[1].recovering = true;
  EXPECT_DOUBLE_EQ(vampire_uppercut_rise(frame, "v"), 26);
  frame.swings[0].arc_width = 2.1;
  EXPECT_EQ(vampire_uppercut_rise(frame, "v"), 0);
  frame.swings.erase(frame.swings.begin());
  EXPECT_EQ(vampire_uppercut_rise(frame, "v"), 0);
}

TEST(SpecialSwings, BorrowTheWeaponOfTheirClass) {
  struct Case {
    const char* unit_class;
    const char* form;
    const char* slot;
    const char* weapon;
  };
  for (const Case& row : {Case{"agent", "", "A", "knife"}, Case{"heiress", "", "A", "saber"},
                          Case{"vampire", "true", "B", "claws"}, Case{"vampire", "girl", "A", "bat"},
                          Case{"vampire", "girl", "B_SLAM", "special"}, Case{"dictator", "whip", "A", "special"}}) {
    ServerFrame frame{.units = {standing_unit("u", row.unit_class, {})}, .active_specials = {{"u", {row.slot}}}};
    frame.units[0].vampire_form = row.form;
    EXPECT_EQ(shown_weapon(frame, {.source_id = "u", .weapon_type = "whip_special"}), row.weapon);
  }
}

TEST(LaserSight, StopsAtTheNearestOfEdgeObstacleAndLivingBody) {
  ServerFrame frame{.units = {standing_unit("sniper", "heiress", {100, 100})}};
  ArenaState arena{.width = 600, .height = 500};
  const auto sight = [&](double angle = 0) {
    const LaserSight found = laser_sight(frame, &arena, frame.units[0], angle);
    return std::pair(std::lround(found.length), found.on_body);
  };
  EXPECT_EQ(laser_sight(frame, nullptr, frame.units[0], 0).length, 1600);
  EXPECT_EQ(sight(), std::pair(500L, false));
  EXPECT_EQ(sight(-kPi / 2), std::pair(100L, false));

  arena.obstacles = {{400, 50, 20, 100}, {20, 50, 20, 100}, {200, 101, 20, 100}};
  frame.fighters = {{.x = 450, .y = 100, .hp = 1}, {.x = 150, .y = 100, .hp = 0}, {.x = 160, .y = 106, .hp = 1}};
  EXPECT_EQ(sight(), std::pair(300L, false));
  frame.units.push_back(standing_unit("foe", "witch", {300, 105}));
  EXPECT_EQ(sight(), std::pair(200L, true));
  frame.fighters.push_back({.x = 250, .y = 97, .hp = 1});
  EXPECT_EQ(sight(), std::pair(150L, true));
  arena.obstacles.push_back({90, 90, 20, 20});
  EXPECT_EQ(sight(), std::pair(0L, false));
}

}  // namespace
}  // namespace client::scenes::battle
