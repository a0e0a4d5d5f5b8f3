#include "client/src/view.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace client::test {
namespace {

constexpr Persp kShoulder{
    .kind = PerspKind::Perspective, .fovy = 55, .target = {300, 250}, .distance = 210, .yaw = 0.7, .pitch = 0.6};
constexpr Persp kAbove{.kind = PerspKind::Orthographic, .fovy = 480, .target = {300, 250}, .yaw = 2.0, .pitch = 0.8};

void expect_near(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-6);
  EXPECT_NEAR(actual.y, expected.y, 1e-6);
}

TEST(View, AimingAtWhereAPointIsDrawnFindsThatPoint) {
  for (const Camera& camera : {Camera{}, Camera{.persp = kShoulder}, Camera{.persp = kAbove}}) {
    const Vec2 seen = camera.world_to_screen(270, 200);
    expect_near(camera.aim_to_world(seen.x, seen.y), {270, 200});
  }
  expect_near(Camera{}.world_to_screen(600, 500), {1120, 880});
  expect_near(*kShoulder.project(300, 0, 250), {640, 480});
  EXPECT_DOUBLE_EQ(kAbove.scale_at(17, 900), 2.0);
}

TEST(View, OnlyAPerspectiveCameraLosesWhatIsBehindItAndTheSkyAimsFarAhead) {
  Persp level{.kind = PerspKind::Perspective, .fovy = 55, .target_height = 42, .distance = 200};
  EXPECT_EQ(level.project(0, 42, 201), std::nullopt);
  EXPECT_EQ((Camera{.persp = level}.world_to_screen(0, 300)), Camera::kOffScreen);
  expect_near(level.aim_point(640, 0), {0, -900});

  level.kind = PerspKind::Orthographic;
  EXPECT_TRUE(level.project(0, 42, 201));
}

TEST(View, TheViewThroughADrawnPointMeetsItsLevelAtItsDepth) {
  for (const Persp& persp : {kShoulder, kAbove}) {
    const ViewBasis view = persp.basis();
    const Vec3 point{270, 0.1, 200};
    const auto hit = persp.level_hit(view, *persp.project(view, point), point.y);
    ASSERT_TRUE(hit);
    expect_near(hit->ground, {270, 200});
    EXPECT_NEAR(hit->depth, dot(point - view.eye, view.forward), 1e-6);
  }
  Persp low = kShoulder;
  low.pitch = 0.1;
  EXPECT_FALSE(low.level_hit(low.basis(), {640, 0}, 0.0)) << "above the horizon";
  EXPECT_TRUE(low.level_hit(low.basis(), {640, 959}, 0.0));
  EXPECT_FALSE(kShoulder.level_hit(kShoulder.basis(), {640, 480}, 500.0)) << "a level above the eye";
}

TEST(View, WalkingUpTheScreenLeadsAwayFromTheEye) {
  const Camera camera{.persp = kShoulder};
  const Vec2 ahead = kShoulder.target + camera.move_to_world({0, -1}) * 10.0;
  const Vec2 right = kShoulder.target + camera.move_to_world({1, 0}) * 10.0;
  EXPECT_NEAR(camera.world_to_screen(ahead.x, ahead.y).x, 640, 1e-6);
  EXPECT_LT(camera.world_to_screen(ahead.x, ahead.y).y, 480);
  EXPECT_GT(camera.world_to_screen(right.x, right.y).x, 640);

  const Camera iso{.persp = kAbove};
  const Vec2 down = iso.move_to_world({0, 5});
  expect_near(iso.world_velocity_to_screen(down.x, down.y), {0, 5});
}

TEST(View, TheBoomStopsShortOfTheNearestWall) {
  const Persp level{.kind = PerspKind::Perspective, .fovy = 55, .target_height = 42, .distance = 210};
  const auto wall_at = [](double y) { return Box{{-50, 0, y}, {50, 70, y + 20}}; };
  const auto boom = [&](const std::vector<Box>& walls) { return level.unobstructed_dist(walls, 10); };
  EXPECT_DOUBLE_EQ(boom({}), 210);
  EXPECT_DOUBLE_EQ(boom({wall_at(190), wall_at(160)}), 150);
  EXPECT_DOUBLE_EQ(boom({wall_at(-10)}), 120) << "from inside a wall";
  EXPECT_DOUBLE_EQ(boom({wall_at(-100), Box{{-50, 0, 150}, {50, 30, 170}}}), 210) << "one in front, one too low";
}

}  // namespace
}  // namespace client::test
