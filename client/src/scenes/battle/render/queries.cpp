#include "client/src/scenes/battle/render/queries.hpp"

#include <algorithm>
#include <limits>

#include "client/src/gfx/anim.hpp"

namespace client::scenes::battle {
namespace {

constexpr double kWallHeight = 70.0;
constexpr double kBlockHeight = 34.0;
constexpr double kThickestWall = 24.0;
constexpr double kOuterWallThickness = 20.0;

constexpr double kLaserRange = 1600.0;
constexpr double kLaserHalfWidth = 5.0;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

Box standing_box(Rect ground, double height) {
  return {{ground.x, 0.0, ground.y}, {ground.right(), height, ground.bottom()}};
}

// The share of a card's height that shows vertically on screen.
double card_foreshortening(const Persp& persp) {
  const ViewBasis view = persp.basis();
  return dot(view.up, card_up(view));
}

double to_pixels(const Persp& persp, double world_units) { return world_units * kScreenHeight / persp.view_height(); }

// The distances along a ray between which it is inside something; empty when `enter` is beyond `leave`.
struct Passage {
  double enter = -kInfinity;
  double leave = kInfinity;
};

bool is_parallel(double heading) { return std::fabs(heading) < 1e-9; }

Passage through_slab(double origin, double heading, double low, double high) {
  if (is_parallel(heading)) return origin < low || origin > high ? Passage{kInfinity, -kInfinity} : Passage{};
  const double first = (low - origin) / heading;
  const double second = (high - origin) / heading;
  return {std::fmin(first, second), std::fmax(first, second)};
}

double distance_to_edge(double origin, double heading, double extent) {
  if (is_parallel(heading)) return kInfinity;
  return ((heading > 0.0 ? extent : 0.0) - origin) / heading;
}

double clear_distance(const protocol::ArenaState& arena, Vec2 origin, Vec2 heading) {
  double length = std::fmin(distance_to_edge(origin.x, heading.x, arena.width),
                            distance_to_edge(origin.y, heading.y, arena.height));
  for (const auto& obstacle : arena.obstacles) {
    const Rect rect = rect_of(obstacle);
    const Passage across = through_slab(origin.x, heading.x, rect.x, rect.right());
    const Passage down = through_slab(origin.y, heading.y, rect.y, rect.bottom());
    const double enter = std::fmax(across.enter, down.enter);
    const double leave = std::fmin(across.leave, down.leave);
    if (leave >= 0.0 && leave >= enter) length = std::fmin(length, enter);
  }
  return game::utils::bounded(length, 0.0, kLaserRange);
}

}  // namespace

Vec3 card_up(const ViewBasis& view) {
  constexpr Vec3 kUpright{0.0, 1.0, 0.0};
  return normalized(view.up * 0.45 + kUpright * 0.55, kUpright);
}

double overhead_dy(const Persp& persp) { return to_pixels(persp, kCardHeight * (0.5 - card_foreshortening(persp))); }

double body_center_dy(const Persp& persp) { return to_pixels(persp, -kCardCentre * card_foreshortening(persp)); }

Vec2 rise_to_card_centre(const Camera& camera, Vec2 ground) {
  if (!camera.persp) return {};
  const ViewBasis view = camera.persp->basis();
  const Vec3 foot{ground.x, 0.0, ground.y};
  const auto from = camera.persp->project(view, foot);
  const auto to = camera.persp->project(view, foot + card_up(view) * kCardCentre);
  return from && to ? *to - *from : Vec2{};
}

double screen_angle(const Camera& camera, double world_angle) {
  if (!camera.persp) return world_angle;
  const Persp& persp = *camera.persp;
  if (!persp.is_perspective()) {
    const Vec2 turned = direction(world_angle + persp.yaw);
    return std::atan2(turned.y * std::sin(persp.clamped_pitch()), turned.x);
  }
  const Vec2 ahead = persp.target + direction(world_angle);
  const auto from = persp.project(persp.target.x, 0.0, persp.target.y);
  const auto to = persp.project(ahead.x, 0.0, ahead.y);
  return from && to ? (*to - *from).angle() : world_angle;
}

Rect arena_floor(const protocol::ArenaState* arena) {
  return arena ? Rect{0, 0, arena->width, arena->height} : kDefaultArena;
}

std::span<const protocol::ArenaRoom> rooms_of(const protocol::ArenaState* arena) {
  if (!arena || !arena->rooms) return {};
  return *arena->rooms;
}

std::span<const protocol::ArenaObstacle> obstacles_of(const protocol::ArenaState* arena) {
  if (!arena) return {};
  return arena->obstacles;
}

Box obstacle_box(const protocol::ArenaObstacle& obstacle) {
  const bool is_wall = std::fmin(obstacle.width, obstacle.height) <= kThickestWall;
  return standing_box(rect_of(obstacle), is_wall ? kWallHeight : kBlockHeight);
}

std::array<Box, 4> outer_walls(Rect floor) {
  const Rect outer = floor.grown(kOuterWallThickness);
  return {standing_box({outer.x, outer.y, outer.width, kOuterWallThickness}, kWallHeight),
          standing_box({outer.x, floor.bottom(), outer.width, kOuterWallThickness}, kWallHeight),
          standing_box({outer.x, floor.y, kOuterWallThickness, floor.height}, kWallHeight),
          standing_box({floor.right(), floor.y, kOuterWallThickness, floor.height}, kWallHeight)};
}

std::vector<Box> camera_blockers(const protocol::ArenaState* arena) {
  std::vector<Box> boxes;
  for (const auto& obstacle : obstacles_of(arena)) boxes.push_back(obstacle_box(obstacle));
  if (rooms_of(arena).empty()) std::ranges::copy(outer_walls(arena_floor(arena)), std::back_inserter(boxes));
  return boxes;
}

std::optional<FloatingWeapon> floating_weapon_for(std::string_view unit_class, const std::optional<std::string>& form) {
  if (unit_class == "assassin") return FloatingWeapon{"weapon_barrett", 72.0, 64.0};
  if (unit_class == "heiress") return FloatingWeapon{"weapon_sniper", 58.0, 52.0};
  if (unit_class == "operator") return FloatingWeapon{"weapon_smg", 44.0, 40.0};
  if (unit_class == "vampire" && form != "true") return FloatingWeapon{"weapon_uzi", 40.0, 36.0};
  return std::nullopt;
}

double vampire_uppercut_rise(const protocol::ServerFrame& frame, std::string_view id) {
  constexpr double kApex = 26.0;
  constexpr double kWidestUppercut = 2.0;  // her other special swings sweep all round
  const auto* unit = frame.find_unit(id);
  if (!unit || unit->unit_class != "vampire") return 0.0;
  const auto* swing = gfx::leading_swing(frame, id);
  if (!swing || swing->weapon_type != "special" || swing->recovering || swing->arc_width > kWidestUppercut) return 0.0;
  const double progress = clamp01(swing->progress);
  return 4.0 * kApex * progress * (1.0 - progress);
}

PunchPath hook_path(Vec2 origin, double angle, double reach, double progress) {
  const double side = std::sin(angle - kPi / 2.0) > 0.0 ? angle + kPi / 2.0 : angle - kPi / 2.0;
  const Vec2 landing = origin + direction(angle) * (0.85 * reach);
  return {landing + direction(side) * (0.9 * reach * (1.0 - progress)), landing, side + kPi};
}

PunchPath iron_charge_path(Vec2 origin, double angle, double reach, double progress) {
  const PunchPath fall = hook_path(origin, angle, reach, 0.0);
  const Vec2 apex = fall.from;
  if (progress >= 0.5) return {apex, lerp(apex, fall.to, 2.0 * (progress - 0.5)), fall.heading};
  const Vec2 start = origin + direction(angle) * (0.4 * reach);
  return {start, lerp(start, apex, smoothstep(2.0 * progress)), (apex - start).angle()};
}

LaserSight laser_sight(const protocol::ServerFrame& frame, const protocol::ArenaState* arena,
                       const protocol::ServerFrameUnit& unit, double angle) {
  const Vec2 origin = position_of(unit);
  const Vec2 heading = direction(angle);
  LaserSight sight{.length = arena ? clear_distance(*arena, origin, heading) : kLaserRange};
  const auto stop_at = [&](const auto& body) {
    const Vec2 offset = position_of(body) - origin;
    const double along = dot(offset, heading);
    const bool on_line = along > 0.0 && along <= sight.length && std::fabs(cross(offset, heading)) <= kLaserHalfWidth;
    if (body.hp > 0.0 && on_line) sight = {along, true};
  };
  for (const auto& other : frame.units) {
    if (other.deployed && other.id != unit.id) stop_at(other);
  }
  std::ranges::for_each(frame.fighters, stop_at);
  return sight;
}

}  // namespace client::scenes::battle
