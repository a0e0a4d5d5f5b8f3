// The battlefield's geometry: where a step or a knockback ends, and what blocks a line of sight.
#pragma once

#include "game/src/json/schema.hpp"
#include "game/src/systems/obstacle_grid.hpp"
#include "game/src/types/arena.hpp"
#include "game/src/utils/function_ref.hpp"

namespace game::systems {

struct Rect {
  double x = 0.0;
  double y = 0.0;
  double width = 0.0;
  double height = 0.0;

  // Edges count as inside.
  bool contains(Point p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }

  bool operator==(const Rect&) const = default;
};

struct ArenaState {
  double width = 600.0;
  double height = 500.0;
  std::vector<Zone> zones{};
  std::vector<Obstacle> obstacles{};
  std::vector<Cover> covers{};
  std::vector<HazardZone> hazards{};
  std::vector<Pickup> pickups{};
  std::vector<MovingObstacle> moving_obstacles{};

  bool operator==(const ArenaState&) const = default;
  static void describe(auto& table) {
    table.record("ArenaState");
    table.required("width", &ArenaState::width);
    table.required("height", &ArenaState::height);
    table.required("zones", &ArenaState::zones);
    table.required("obstacles", &ArenaState::obstacles);
    table.required("covers", &ArenaState::covers);
    table.required("hazards", &ArenaState::hazards);
    table.required("pickups", &ArenaState::pickups);
    table.required("movingObstacles", &ArenaState::moving_obstacles);
  }
};

// An obstacle that lasts as long as the barrier that placed it.
struct TempObstacle {
  std::string id{};
  double x = 0.0;
  double y = 0.0;
  double width = 0.0;
  double height = 0.0;

  bool operator==(const TempObstacle&) const = default;
  static void describe(auto& table) {
    table.record("TempObstacle");
    table.required("id", &TempObstacle::id);
    table.required("x", &TempObstacle::x);
    table.required("y", &TempObstacle::y);
    table.required("width", &TempObstacle::width);
    table.required("height", &TempObstacle::height);
  }
};

struct ArenaMap {
  std::vector<Obstacle> obstacles{};
  std::vector<Cover> covers{};
  std::vector<HazardZone> hazards{};
  std::vector<Pickup> pickups{};
};

struct MoveInput {
  double dx = 0.0;  // a vector longer than 1 is shortened to 1; a shorter one moves slower
  double dy = 0.0;
  bool slowed = false;  // chooses the slow default speed
};

inline constexpr double kDefaultMoveSpeed = 250.0;  // units per second

struct ArenaSystem {
  ArenaState state{};
  std::vector<TempObstacle> temp_obstacles{};
  ObstacleGrid grid{};  // of `state.obstacles`, in memory only

  // Lets the searches below find the fixed obstacles through the grid, until `stop_grid`. Meanwhile the fixed
  // obstacles must not change; patrolling and temporary ones are always searched one by one.
  void use_grid() { grid.refresh(state.obstacles); }
  void stop_grid() { grid.stop(); }

  void set_arena_map(ArenaMap map);
  void add_temporary_obstacle(std::string_view id, double x, double y, double width, double height);
  // Removes every one that has the id.
  void remove_temporary_obstacles(std::string_view id);
  void update_moving_obstacles(double dt_ms);

  // The nearest point within the arena's bounds.
  Point clamp(Point point) const;
  // Slides along obstacles, and pushes a body that stands inside one out of it.
  Point apply_movement(Point from, MoveInput input, double dt_ms, std::optional<double> speed = std::nullopt) const;
  // Stops short of the first obstacle in the way.
  Point apply_knockback(Point from, double angle, double distance) const;
  bool is_blocked_by_obstacle(Point from, Point to) const;
  // The first static, then patrolling obstacle that `meets`; barriers are passed. `meets` may hold only for a
  // rectangle that comes within `reach` of `centre`.
  std::optional<Rect> first_shot_blocker(Point centre, double reach, utils::FunctionRef<bool(const Rect&)> meets) const;
  // Static, then patrolling, then temporary: the order of every test above.
  std::vector<Rect> all_obstacle_rects() const;

  bool operator==(const ArenaSystem&) const = default;
  static void describe(auto& table) {
    table.record("ArenaSystem");
    table.required("state", &ArenaSystem::state);
    table.required("tempObstacles", &ArenaSystem::temp_obstacles);
  }
};

}  // namespace game::systems
