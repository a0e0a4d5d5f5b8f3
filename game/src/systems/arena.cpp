#include "game/src/systems/arena.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "game/src/utils/arithmetic.hpp"

namespace game::systems {
namespace {

constexpr double kSlowedMoveSpeed = 100.0;
constexpr double kEscapeMargin = 1.0;  // edges count as inside, so a freed body stands clear of them
constexpr double kKnockbackStep = 4.0;
constexpr std::int64_t kMaxKnockbackSteps = 16384;  // many times across any arena
constexpr double kParallelBelow = 1e-10;
constexpr double kShortestPatrolSegment = 0.001;

enum class Barriers : bool { Stop, Pass };

// Visits the rectangles in order, without gathering them, until `stop` answers true. Where the grid can tell, only the
// fixed obstacles that may meet the box from `low` to `high` are visited: `stop` must answer false for any other.
template <class Stop>
std::optional<Rect> find_rect(const ArenaSystem& arena, Point low, Point high, Stop stop,
                              Barriers barriers = Barriers::Stop) {
  std::optional<Rect> found;
  const auto test = [&](const auto& obstacle) {
    const Rect rect{obstacle.x, obstacle.y, obstacle.width, obstacle.height};
    if (!stop(rect)) return false;
    found = rect;
    return true;
  };
  const auto search = [&](const auto& obstacles) { return std::ranges::any_of(obstacles, test); };
  bool done = false;
  if (const auto near = arena.grid.near(low, high)) {
    assert(arena.grid.built_from(arena.state.obstacles));
    done = std::ranges::any_of(*near, [&](std::uint32_t at) { return test(arena.state.obstacles[at]); });
  } else {
    done = search(arena.state.obstacles);
  }
  if (!done && !search(arena.state.moving_obstacles) && barriers == Barriers::Stop) search(arena.temp_obstacles);
  return found;
}

// Every rectangle, in order.
template <class Stop>
std::optional<Rect> find_any_rect(const ArenaSystem& arena, Stop stop) {
  constexpr double kEverywhere = std::numeric_limits<double>::infinity();
  return find_rect(arena, {-kEverywhere, -kEverywhere}, {kEverywhere, kEverywhere}, stop);
}

// Those that may hold a point of the box, in order.
template <class Visit>
void for_each_rect_meeting(const ArenaSystem& arena, Point low, Point high, Visit visit) {
  find_rect(arena, low, high, [&](const Rect& rect) {
    visit(rect);
    return false;
  });
}

std::optional<Rect> rect_containing(const ArenaSystem& arena, Point point) {
  return find_rect(arena, point, point, [&](const Rect& rect) { return rect.contains(point); });
}

// Leaves through the nearest face, and keeps the wanted movement along it.
Point escape(const ArenaSystem& arena, const Rect& rect, Point from, Point wanted) {
  const double x = from.x < rect.x + rect.width / 2.0 ? rect.x - kEscapeMargin : rect.x + rect.width + kEscapeMargin;
  const double y = from.y < rect.y + rect.height / 2.0 ? rect.y - kEscapeMargin : rect.y + rect.height + kEscapeMargin;
  const bool leaves_sideways = std::fabs(y - from.y) >= std::fabs(x - from.x);
  return arena.clamp(leaves_sideways ? Point{x, wanted.y} : Point{wanted.x, y});
}

// Cancels only the part of the step that runs into a face. Whatever it cancels, the point tried is a corner of the box
// that holds both ends of the step, so only the rectangles that meet that box matter (a coordinate that is not a
// number lies in none).
Point slide(const ArenaSystem& arena, Point from, Point wanted) {
  Point to = wanted;
  bool deflected = false;
  const Point low{std::fmin(from.x, wanted.x), std::fmin(from.y, wanted.y)};
  const Point high{std::fmax(from.x, wanted.x), std::fmax(from.y, wanted.y)};
  for_each_rect_meeting(arena, low, high, [&](const Rect& rect) {
    if (!rect.contains(to)) return;
    deflected = true;
    if (from.y < rect.y || from.y > rect.y + rect.height) {
      to.y = from.y;
    } else if (from.x < rect.x || from.x > rect.x + rect.width) {
      to.x = from.x;
    } else {
      to = from;
    }
  });
  return deflected && rect_containing(arena, to) ? from : to;
}

// The stretch of a segment, as fractions of its length, that may still lie within a rectangle.
struct SegmentClip {
  double enter = 0.0;
  double leave = 1.0;

  // Narrows the stretch to the rectangle's span on one axis; false when nothing is left.
  bool narrow(double start, double delta, double low, double size) {
    if (std::fabs(delta) < kParallelBelow) return low <= start && start <= low + size;
    const double at_low = (low - start) / delta;
    const double at_high = (low + size - start) / delta;
    enter = std::max(enter, delta > 0.0 ? at_low : at_high);
    leave = std::min(leave, delta > 0.0 ? at_high : at_low);
    return enter <= leave;
  }
};

std::optional<std::uint64_t> next_waypoint(const MovingObstacle& obstacle) {
  const std::int64_t next = static_cast<std::int64_t>(obstacle.current_waypoint) + obstacle.patrol_direction;
  if (next < 0 || next >= std::ssize(obstacle.patrol_path)) return std::nullopt;
  return static_cast<std::uint64_t>(next);
}

void turn_back(MovingObstacle& obstacle) {
  obstacle.patrol_direction = static_cast<std::int8_t>(-obstacle.patrol_direction);
}

void patrol(MovingObstacle& obstacle, double dt_ms) {
  const std::vector<Point>& path = obstacle.patrol_path;
  if (path.size() < 2 || obstacle.current_waypoint >= path.size()) return;
  const auto next = next_waypoint(obstacle);
  if (!next) return turn_back(obstacle);

  const Point from = path[obstacle.current_waypoint];
  const Point to = path[*next];
  const double length = distance(from, to);
  if (length < kShortestPatrolSegment) return;

  obstacle.patrol_progress += obstacle.patrol_speed * (dt_ms / 1000.0) / length;
  if (obstacle.patrol_progress >= 1.0) {
    obstacle.patrol_progress = 0.0;
    obstacle.current_waypoint = *next;
    obstacle.x = to.x;
    obstacle.y = to.y;
    if (!next_waypoint(obstacle)) turn_back(obstacle);
  } else {
    obstacle.x = from.x + (to.x - from.x) * obstacle.patrol_progress;
    obstacle.y = from.y + (to.y - from.y) * obstacle.patrol_progress;
  }
}

}  // namespace

void ArenaSystem::set_arena_map(ArenaMap map) {
  grid.stop();
  state.obstacles = std::move(map.obstacles);
  state.covers = std::move(map.covers);
  state.hazards = std::move(map.hazards);
  state.pickups = std::move(map.pickups);
}

void ArenaSystem::add_temporary_obstacle(std::string_view id, double x, double y, double width, double height) {
  temp_obstacles.push_back({std::string(id), x, y, width, height});
}

void ArenaSystem::remove_temporary_obstacles(std::string_view id) {
  std::erase_if(temp_obstacles, [&](const TempObstacle& obstacle) { return obstacle.id == id; });
}

void ArenaSystem::update_moving_obstacles(double dt_ms) {
  for (MovingObstacle& obstacle : state.moving_obstacles) patrol(obstacle, dt_ms);
}

Point ArenaSystem::clamp(Point point) const {
  return {std::fmax(std::fmin(point.x, state.width), 0.0), std::fmax(std::fmin(point.y, state.height), 0.0)};
}

Point ArenaSystem::apply_movement(Point from, MoveInput input, double dt_ms, std::optional<double> speed) const {
  const double pace = speed.value_or(input.slowed ? kSlowedMoveSpeed : kDefaultMoveSpeed);
  if (const double length = length_of(input.dx, input.dy); length > 1.0) {
    input.dx /= length;
    input.dy /= length;
  }
  const double seconds = dt_ms / 1000.0;
  const Point wanted = clamp({from.x + seconds * (pace * input.dx), from.y + seconds * (pace * input.dy)});

  if (state.obstacles.empty() && state.moving_obstacles.empty() && temp_obstacles.empty()) return wanted;
  if (const auto around = rect_containing(*this, from)) return escape(*this, *around, from, wanted);
  return slide(*this, from, wanted);
}

Point ArenaSystem::apply_knockback(Point from, double angle, double distance) const {
  const auto steps = std::min(saturating_cast<std::int64_t>(std::ceil(distance / kKnockbackStep)), kMaxKnockbackSteps);
  if (steps <= 0) return from;
  const Point direction{std::cos(angle), std::sin(angle)};
  const auto at = [&](double reach) { return clamp({from.x + reach * direction.x, from.y + reach * direction.y}); };
  if (state.obstacles.empty() && state.moving_obstacles.empty() && temp_obstacles.empty()) return at(distance);

  Point reached = from;
  for (std::int64_t step = 1; step <= steps; ++step) {
    const Point candidate = at(std::min(kKnockbackStep * static_cast<double>(step), distance));
    if (rect_containing(*this, candidate)) break;
    reached = candidate;
  }
  return reached;
}

bool ArenaSystem::is_blocked_by_obstacle(Point from, Point to) const {
  const auto crosses = [&](const Rect& rect) {
    SegmentClip clip;
    return clip.narrow(from.x, to.x - from.x, rect.x, rect.width) &&
           clip.narrow(from.y, to.y - from.y, rect.y, rect.height);
  };
  return find_any_rect(*this, crosses).has_value();
}

// A rectangle within `reach` has its nearest point within the box, whatever the rounding of the distance: the slack
// is far more than any rounding at the coordinates that the grid takes.
std::optional<Rect> ArenaSystem::first_shot_blocker(Point centre, double reach,
                                                    utils::FunctionRef<bool(const Rect&)> meets) const {
  constexpr double kRoundingSlack = 1.0;
  const double slack = reach + kRoundingSlack;
  return find_rect(*this, {centre.x - slack, centre.y - slack}, {centre.x + slack, centre.y + slack}, meets,
                   Barriers::Pass);
}

std::vector<Rect> ArenaSystem::all_obstacle_rects() const {
  std::vector<Rect> rects;
  find_any_rect(*this, [&](const Rect& rect) {
    rects.push_back(rect);
    return false;
  });
  return rects;
}

}  // namespace game::systems
