// The geometry behind the picture, free of raylib: what the battle's update shares with its drawing.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "client/src/view.hpp"
#include "protocol/src/frame.hpp"

namespace client::scenes::battle {

inline constexpr double kBodyRadius = 11.0;  // world units

// Heights of the 3D views, in world units.
inline constexpr double kCardHeight = 42.9;                // a character's sprite card
inline constexpr double kShotHeight = 0.55 * kCardHeight;  // blades, rounds and lasers
inline constexpr double kEyeHeight = 0.82 * kCardHeight;
inline constexpr double kGroundHeight = 0.6;      // shadows and marks, just clear of the floor
inline constexpr double kCardSinking = 0.078125;  // the share of a card that is blank below the feet
inline constexpr double kCardCentre = (0.5 - kCardSinking) * kCardHeight;  // above the feet

// How far a ground point lies in front of the eye.
constexpr double depth_of(const ViewBasis& view, Vec2 ground) {
  return dot(Vec3{ground.x, 0.0, ground.y} - view.eye, view.forward);
}
// Cards lean part of the way from upright toward facing the camera.
Vec3 card_up(const ViewBasis& view);
// Screen y, negative upwards, from a unit's ground point to the place above its head, and to its body centre.
double overhead_dy(const Persp& persp);
double body_center_dy(const Persp& persp);
// On screen, from a ground point to the middle of a card that stands just there; nothing in the flat view.
Vec2 rise_to_card_centre(const Camera& camera, Vec2 ground);

// A direction on the ground as it is seen on screen.
double screen_angle(const Camera& camera, double world_angle);

inline constexpr Rect kDefaultArena{0, 0, 600, 500};
constexpr Rect rect_of(const protocol::ArenaObstacle& obstacle) {
  return {obstacle.x, obstacle.y, obstacle.width, obstacle.height};
}
constexpr Rect rect_of(const protocol::ArenaRoom& room) {
  return {room.world_x, room.world_y, room.width, room.height};
}
// The floor of a single arena; the usual one while no layout has come.
Rect arena_floor(const protocol::ArenaState* arena);
std::span<const protocol::ArenaRoom> rooms_of(const protocol::ArenaState* arena);
std::span<const protocol::ArenaObstacle> obstacles_of(const protocol::ArenaState* arena);

// Thin obstacles are walls, the others low blocks.
Box obstacle_box(const protocol::ArenaObstacle& obstacle);
std::array<Box, 4> outer_walls(Rect floor);
// What the third-person camera must stay in front of.
std::vector<Box> camera_blockers(const protocol::ArenaState* arena);

// The gun that floats beside a unit while it aims.
struct FloatingWeapon {
  std::string_view picture;
  double width_3d = 0.0;    // world units
  double width_flat = 0.0;  // world units
};
std::optional<FloatingWeapon> floating_weapon_for(std::string_view unit_class, const std::optional<std::string>& form);

// World units by which a vampire's uppercut has lifted her.
double vampire_uppercut_rise(const protocol::ServerFrame& frame, std::string_view id);

struct PunchPath {
  Vec2 from;
  Vec2 to;
  double heading = 0.0;
};
// A hook comes in from the side that is higher on the map.
PunchPath hook_path(Vec2 origin, double angle, double reach, double progress);
// The charged punch rises off its line, then falls back onto it.
PunchPath iron_charge_path(Vec2 origin, double angle, double reach, double progress);

struct LaserSight {
  double length = 0.0;
  bool on_body = false;  // it ends on someone, so the shot would be critical
};
// How far a sniper's laser reaches: to the arena's edge, an obstacle or the first body.
LaserSight laser_sight(const protocol::ServerFrame& frame, const protocol::ArenaState* arena,
                       const protocol::ServerFrameUnit& unit, double angle);

}  // namespace client::scenes::battle
