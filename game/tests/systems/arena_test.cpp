#include "game/src/systems/arena.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "game/src/systems/dungeon.hpp"
#include "game/src/utils/arithmetic.hpp"

namespace game::systems {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

ArenaSystem arena_with(Rect block) {
  return {.state = {.obstacles = {{.x = block.x, .y = block.y, .width = block.width, .height = block.height}}}};
}

TEST(Arena, AStepSlidesAlongFacesAndStopsAtTheBounds) {
  ArenaSystem arena = arena_with({200, 200, 100, 100});
  struct Case {
    const char* what;
    Point from;
    MoveInput input;
    Point to;
  };
  for (const Case& step : {
           Case{"open ground", {10, 10}, {-1, 0}, {6, 10}},
           Case{"the west edge", {2, 10}, {-1, 0}, {0, 10}},
           Case{"a long vector is shortened", {10, 10}, {30, 40}, {12.4, 13.2}},
           Case{"a short one is not lengthened", {10, 10}, {0.5, 0}, {12, 10}},
           Case{"slowed", {10, 10}, {1, 0, true}, {11.6, 10}},
           Case{"into the top face", {250, 199}, {0.6, 0.8}, {252.4, 199}},
           Case{"into the west face", {199, 250}, {0.6, 0.8}, {199, 253.2}},
           Case{"exactly onto an edge", {196, 250}, {1, 0}, {196, 250}},
           Case{"stuck near the west face", {230, 250}, {0, 1}, {199, 254}},
           Case{"stuck near the south face", {250, 290}, {0, 0}, {250, 301}},
       }) {
    for (const bool grid : {false, true}) {
      if (grid) arena.use_grid();
      const Point to = arena.apply_movement(step.from, step.input, kTickMs);
      EXPECT_DOUBLE_EQ(to.x, step.to.x) << step.what << (grid ? ", with the grid" : "");
      EXPECT_DOUBLE_EQ(to.y, step.to.y) << step.what << (grid ? ", with the grid" : "");
      arena.stop_grid();
    }
  }
}

TEST(Arena, SlidingNeverEndsInsideAnEarlierObstacle) {
  ArenaSystem arena = arena_with({101, 0, 10, 101});
  arena.add_temporary_obstacle("floor", 0, 102, 200, 10);
  EXPECT_EQ(arena.apply_movement({100, 100}, {0.6, 0.8}, kTickMs), (Point{100, 100}));
}

ArenaSystem with_grid(ArenaSystem arena) {
  arena.use_grid();
  return arena;
}

TEST(Arena, KnockbackAdvancesInStepsOfFour) {
  const Point from{100, 100};
  for (ArenaSystem (*make)(Rect) : {&arena_with, +[](Rect block) { return with_grid(arena_with(block)); }}) {
    EXPECT_EQ(make({500, 0, 10, 500}).apply_knockback(from, 0, 10), (Point{110, 100}));
    EXPECT_EQ(make({106, 0, 10, 500}).apply_knockback(from, 0, 10), (Point{104, 100}));
    EXPECT_EQ(make({105, 0, 1, 500}).apply_knockback(from, 0, 10), (Point{110, 100})) << "thinner than a step";
  }
  for (const double none : {0.0, -5.0, kNaN})
    EXPECT_EQ(ArenaSystem{}.apply_knockback({-7, 900}, 0, none), (Point{-7, 900}));
  for (const double huge : {1e18, kInfinity})
    EXPECT_EQ(arena_with({0, 0, 5, 5}).apply_knockback(from, 0, huge), (Point{600, 100}));
}

TEST(Arena, ALineIsBlockedByAnyTouchUntilTheBarrierIsRemoved) {
  ArenaSystem arena;
  arena.add_temporary_obstacle("barrier_1", 200, 200, 100, 100);
  arena.add_temporary_obstacle("barrier_1", 200, 200, 100, 100);
  EXPECT_TRUE(arena.is_blocked_by_obstacle({400, 250}, {100, 250}));
  EXPECT_TRUE(arena.is_blocked_by_obstacle({250, 0}, {250, 200}));
  EXPECT_TRUE(arena.is_blocked_by_obstacle({100, 300}, {300, 100})) << "only the corner";
  EXPECT_TRUE(arena.is_blocked_by_obstacle({250, 250}, {250, 250}));
  EXPECT_FALSE(arena.is_blocked_by_obstacle({100, 299}, {299, 100}));
  EXPECT_FALSE(arena.is_blocked_by_obstacle({250, 0}, {250, 199}));
  arena.remove_temporary_obstacles("barrier_1");
  EXPECT_FALSE(arena.is_blocked_by_obstacle({400, 250}, {100, 250}));
}

TEST(Arena, APatrolTurnsBackOnArrivalAndBlocksWhereItStands) {
  ArenaSystem arena;
  arena.state.moving_obstacles = {{.width = 10, .height = 10, .patrol_path = {{0, 0}, {100, 0}}, .patrol_speed = 100}};
  const MovingObstacle& patrol = arena.state.moving_obstacles[0];
  for (int tick = 0; tick < 62; ++tick) arena.update_moving_obstacles(kTickMs);
  EXPECT_NEAR(patrol.x, 99.2, 1e-9);
  arena.update_moving_obstacles(kTickMs);
  EXPECT_EQ(arena.all_obstacle_rects(), (std::vector<Rect>{{100, 0, 10, 10}}));
  arena.update_moving_obstacles(kTickMs);
  EXPECT_NEAR(patrol.x, 98.4, 1e-9);
}

TEST(Arena, APatrolWithAWaypointOffItsPathStaysPut) {
  for (const std::uint64_t waypoint : {std::uint64_t{2}, std::numeric_limits<std::uint64_t>::max()}) {
    ArenaSystem arena;
    arena.state.moving_obstacles = {
        {.patrol_path = {{0, 0}, {100, 0}}, .patrol_speed = 100, .current_waypoint = waypoint, .patrol_direction = -1}};
    const ArenaSystem before = arena;
    arena.update_moving_obstacles(kTickMs);
    EXPECT_EQ(arena, before);
  }
}

// Rectangles on and off the grid's likely cell edges, of no size, thin, long, and far out in the field.
std::vector<Obstacle> scattered_obstacles() {
  std::vector<Obstacle> obstacles;
  for (const Rect& rect : std::initializer_list<Rect>{{0, 0, 0, 0},
                                                      {64, 64, 0.5, 200},
                                                      {127.999, 10, 16, 16},
                                                      {48, 300, 100, 20},
                                                      {300, 47.5, 20, 300},
                                                      {600, 600, 1, 1},
                                                      {0, 900, 1000, 20},
                                                      {-50, -50, 30, 30},
                                                      {64, 64, 0.5, 200}}) {
    obstacles.push_back({.x = rect.x, .y = rect.y, .width = rect.width, .height = rect.height});
  }
  return obstacles;
}

// Every coordinate at which something changes: each edge, the numbers either side of it, and a lattice across.
std::vector<double> telling_coordinates(const std::vector<Obstacle>& obstacles, bool along_x) {
  std::vector<double> coordinates;
  for (double at = -70.0; at < 1100.0; at += 7.25) coordinates.push_back(at);
  for (const Obstacle& obstacle : obstacles) {
    const double low = along_x ? obstacle.x : obstacle.y;
    const double high = along_x ? obstacle.x + obstacle.width : obstacle.y + obstacle.height;
    for (const double edge : {low, high}) {
      coordinates.insert(coordinates.end(), {edge, std::nextafter(edge, -kInfinity), std::nextafter(edge, kInfinity)});
    }
  }
  return coordinates;
}

// Each obstacle that meets the box, by the edges that `Rect::contains` counts, is among those listed, in order.
void expect_all_that_meet(std::span<const std::uint32_t> listed, const std::vector<Obstacle>& obstacles, Point low,
                          Point high) {
  EXPECT_TRUE(std::ranges::is_sorted(listed));
  EXPECT_EQ(std::ranges::adjacent_find(listed), listed.end());
  for (std::uint32_t at = 0; at < obstacles.size(); ++at) {
    const Obstacle& obstacle = obstacles[at];
    const bool meets = obstacle.x <= high.x && obstacle.x + obstacle.width >= low.x && obstacle.y <= high.y &&
                       obstacle.y + obstacle.height >= low.y;
    if (meets) {
      ASSERT_NE(std::ranges::find(listed, at), listed.end()) << at << " at " << low.x << ", " << low.y;
    }
  }
}

TEST(ObstacleGrid, ListsInOrderEveryObstacleThatMeetsASmallBox) {
  const std::vector<Obstacle> obstacles = scattered_obstacles();
  ObstacleGrid grid;
  grid.refresh(obstacles);
  std::size_t unanswered_small = 0;
  for (const double x : telling_coordinates(obstacles, true)) {
    for (const double y : telling_coordinates(obstacles, false)) {
      for (const double size : {0.0, 0.3, 4.0, 12.0, 40.0}) {
        const Point low{x, y};
        const Point high{x + size, y + size};
        if (const auto near = grid.near(low, high)) {
          expect_all_that_meet(*near, obstacles, low, high);
        } else if (size <= 4.0) {
          ++unanswered_small;
        }
      }
    }
  }
  EXPECT_EQ(unanswered_small, 0U) << "a box of a few units is always answered";
}

TEST(ObstacleGrid, AnswersOnlyInUseAndForWhatItTakes) {
  const std::vector<Obstacle> obstacles = scattered_obstacles();
  ObstacleGrid grid;
  const Point at{10, 10};
  EXPECT_FALSE(grid.near(at, at)) << "never refreshed";
  grid.refresh(obstacles);
  EXPECT_TRUE(grid.near(at, at));
  for (const Point odd : {Point{kNaN, 10}, Point{10, kInfinity}, Point{1e13, 10}}) {
    EXPECT_FALSE(grid.near(odd, odd)) << odd.x << ", " << odd.y;
  }
  EXPECT_FALSE(ObstacleGrid(grid).near(at, at)) << "a copy";
  ObstacleGrid assigned = grid;
  assigned.refresh(obstacles);
  assigned = ObstacleGrid();
  EXPECT_FALSE(assigned.near(at, at)) << "assigned to";
  grid.stop();
  EXPECT_FALSE(grid.near(at, at)) << "stopped";

  for (const Obstacle& odd : {Obstacle{.x = kNaN, .width = 5, .height = 5}, Obstacle{.width = -1, .height = 5},
                              Obstacle{.x = 1e13, .width = 5, .height = 5}}) {
    std::vector<Obstacle> with_odd = obstacles;
    with_odd.push_back(odd);
    grid.refresh(with_odd);
    EXPECT_FALSE(grid.near(at, at)) << odd.x << " wide " << odd.width;
  }
  grid.refresh({});
  EXPECT_FALSE(grid.near(at, at)) << "no obstacles";
}

TEST(ObstacleGrid, IsBuiltAgainWhenAnObstacleChanges) {
  ArenaSystem arena = arena_with({200, 200, 100, 100});
  arena.use_grid();
  EXPECT_EQ(arena.apply_movement({199, 250}, {1, 0}, kTickMs), (Point{199, 250}));
  arena.stop_grid();

  arena.state.obstacles[0].x = 400;
  EXPECT_FALSE(arena.grid.built_from(arena.state.obstacles));
  arena.use_grid();
  EXPECT_TRUE(arena.grid.built_from(arena.state.obstacles));
  EXPECT_EQ(arena.apply_movement({199, 250}, {1, 0}, kTickMs), (Point{203, 250})) << "where it stood";
  EXPECT_EQ(arena.apply_movement({399, 250}, {1, 0}, kTickMs), (Point{399, 250})) << "where it stands";
  EXPECT_EQ(arena.apply_knockback({380, 250}, 0, 40), (Point{396, 250}));
  arena.stop_grid();

  arena.state.obstacles[0].y = std::nextafter(200.0, kInfinity);
  EXPECT_FALSE(arena.grid.built_from(arena.state.obstacles)) << "the least change";
}

DungeonRoomDef room_with(std::vector<DoorwayDef> doorways) {
  return {.id = "hall", .world_x = 100, .world_y = 100, .width = 400, .height = 300, .doorways = std::move(doorways)};
}

DoorwayDef doorway(WallSide side, double position, double width) {
  return {.side = side, .position = position, .width = width};
}

std::vector<Rect> walls_of(DungeonRoomDef room) {
  return ArenaSystem{.state = {.obstacles = DungeonSystem({.rooms = {std::move(room)}}).build_world_obstacles()}}
      .all_obstacle_rects();
}

TEST(Dungeon, WallsAreCutAtTheirDoorways) {
  using enum WallSide;
  const Rect north{80, 80, 440, 20}, south{80, 400, 440, 20}, west{80, 100, 20, 300}, east{500, 100, 20, 300};
  using Walls = std::vector<Rect>;
  EXPECT_EQ(walls_of(room_with({doorway(North, 0.5, 60)})),
            (Walls{{80, 80, 190, 20}, {330, 80, 190, 20}, south, west, east}));
  EXPECT_EQ(walls_of(room_with({doorway(North, 0, 60)})), (Walls{{130, 80, 390, 20}, south, west, east}));
  EXPECT_EQ(walls_of(room_with({doorway(West, 0.5, 297)})), (Walls{north, south, east})) << "slivers are dropped";
  EXPECT_EQ(walls_of(room_with({doorway(East, 0.75, 100), doorway(East, 0.5, 100)})),
            (Walls{north, south, west, {500, 100, 20, 100}, {500, 375, 20, 25}}))
      << "sorted, then merged";
}

TEST(Dungeon, ObstaclesAreNamedAndPlacedInTheWorld) {
  DungeonRoomDef second = room_with({});
  second.obstacles = {{.id = "crate", .x = 10, .y = 20, .destructible = true}};
  const auto obstacles =
      DungeonSystem({.rooms = {room_with({doorway(WallSide::North, 0.5, 60)}), second}}).build_world_obstacles();
  ASSERT_EQ(obstacles.size(), 10U);
  EXPECT_EQ(obstacles[5], (Obstacle{.id = "hall_crate", .x = 110, .y = 120, .destructible = true}));
  EXPECT_EQ(obstacles[6], (Obstacle{"wall_5", 80, 80, 440, 20, false, true}));
}

TEST(Dungeon, FindsDoorwaysAndTheRoomOfAPoint) {
  using enum WallSide;
  const std::vector<std::pair<std::string, DoorwayDef>> layout{
      {"hall", doorway(North, 0.25, 60)}, {"annex", doorway(West, 0, 60)}, {"hall", doorway(East, 0.5, 60)}};
  const DungeonRoomDef annex{.id = "annex", .world_x = 500, .world_y = 100, .width = 100, .height = 100};
  const DungeonSystem dungeon({.rooms = {room_with(doorways_of_room(layout, "hall")), annex}, .start_room_id = "hall"});
  EXPECT_EQ(dungeon.state, (DungeonState{.current_room_id = "hall", .visited_room_ids = {"hall"}}));
  EXPECT_EQ(dungeon.get_doorway_centers("hall"), (std::vector<DoorwayCenter>{{"", 200, 100}, {"", 500, 250}}));
  EXPECT_TRUE(dungeon.get_doorway_centers("cellar").empty());
  EXPECT_EQ(dungeon.room_at({500, 150})->id, "hall") << "a shared edge belongs to the earlier room";
  EXPECT_EQ(dungeon.room_at({700, 0})->id, "annex");
  EXPECT_EQ(DungeonSystem().room_at({}), nullptr);
}

}  // namespace
}  // namespace game::systems
