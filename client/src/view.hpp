// How the battle is looked at: the render modes and themes, the 3D camera, and the mapping between world and screen.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "client/src/geometry.hpp"
#include "game/src/json/schema.hpp"

struct Camera3D;

namespace client {

enum class Render3d : std::uint8_t { Off, Iso, Tps };
constexpr auto enum_names(Render3d) { return game::json::names("off", "iso", "tps"); }

enum class MapTheme : std::uint8_t { Dungeon, Shibuya, Akihabara };
constexpr auto enum_names(MapTheme) { return game::json::names("dungeon", "shibuya", "akihabara"); }

// In raylib's order: `y` is the height and `z` is the world's ground y.
struct Vec3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  bool operator==(const Vec3&) const = default;
};

constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vec3 operator*(Vec3 v, double factor) { return {v.x * factor, v.y * factor, v.z * factor}; }
constexpr double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// `fallback` for a vector too short to have a direction.
Vec3 normalized(Vec3 v, Vec3 fallback = {0.0, 0.0, 1.0});

struct Box {
  Vec3 min;
  Vec3 max;

  bool operator==(const Box&) const = default;
};

// Where the eye is and its unit axes. Loops that project many points compute it once.
struct ViewBasis {
  Vec3 eye;
  Vec3 forward;
  Vec3 right;
  Vec3 up;
};

enum class PerspKind : std::uint8_t { Orthographic, Perspective };

// What the 3D views clip, in world units along the view.
inline constexpr double kNearPlane = 1.5;
inline constexpr double kFarPlane = 12000.0;

// A camera that orbits a target.
struct Persp {
  static constexpr double kMaxPitch = 1.5533430342749535;  // 89 degrees
  static constexpr double kMinBoom = 120.0;
  static constexpr double kMaxBoom = 210.0;

  PerspKind kind = PerspKind::Orthographic;
  double fovy = 600.0;  // perspective: field of view in degrees; orthographic: visible height in world units
  Vec2 target;          // on the ground
  double target_height = 0.0;
  double distance = 600.0;
  double yaw = 0.0;    // radians; at 0 the eye is on the target's +y side
  double pitch = 0.0;  // radians above the ground

  bool operator==(const Persp&) const = default;

  bool is_perspective() const { return kind == PerspKind::Perspective; }
  double clamped_pitch() const { return pitch < kMaxPitch ? pitch : kMaxPitch; }
  Vec3 target_3d() const { return {target.x, target_height, target.y}; }
  ViewBasis basis() const;
  // World units from the top of the screen to the bottom, at the target's depth.
  double view_height() const;
  Camera3D raylib_params() const;

  // None for a point at or behind the eye of a perspective camera.
  std::optional<Vec2> project(double x, double height, double y) const { return project(basis(), {x, height, y}); }
  std::optional<Vec2> project(const ViewBasis& view, Vec3 point) const;
  // Screen pixels per world unit at a ground point.
  double scale_at(double x, double y) const;
  // The ground point under a screen point; above the horizon, a far point in that direction.
  Vec2 aim_point(double screen_x, double screen_y) const;
  // Where the view through a screen point meets the level plane at `height`, if it does in front of the eye, with the
  // depth of that point along the view.
  struct LevelHit {
    Vec2 ground;
    double depth = 0.0;
  };
  std::optional<LevelHit> level_hit(const ViewBasis& view, Vec2 screen_point, double height) const;
  // The eye distance that stays `margin` in front of every box, within the boom's limits.
  double unobstructed_dist(std::span<const Box> boxes, double margin) const;

 private:
  struct Ray {
    Vec3 origin;
    Vec3 direction;  // of length 1
  };
  Ray ray_through(const ViewBasis& view, Vec2 screen_point) const;
};

// The view of one frame: a 3D camera, or else the flat mapping screen = offset + scale * world.
struct Camera {
  static constexpr Vec2 kOffScreen{-1e6, -1e6};
  static constexpr double kDefaultReticleY = 384.0;

  std::optional<Persp> persp;
  Vec2 offset{160.0, 80.0};
  double scale = 1.6;                   // pixels per world unit; in 3D, at the target
  double body_offset = 0.0;             // screen y from a unit's ground point to its body centre; 0 when flat
  double reticle_y = kDefaultReticleY;  // screen y of the third-person aim point

  bool operator==(const Camera&) const = default;

  bool is_flat() const { return !persp; }
  bool is_iso() const { return persp && !persp->is_perspective(); }
  bool is_tps() const { return persp && persp->is_perspective(); }

  // `kOffScreen` for a point behind the eye.
  Vec2 world_to_screen(double x, double y) const;
  // Keeps the length and turns the direction as it is seen.
  Vec2 world_velocity_to_screen(double vx, double vy) const;
  Vec2 screen_to_ground(double screen_x, double screen_y) const;
  // Where a body drawn at this screen point stands.
  Vec2 aim_to_world(double screen_x, double screen_y) const {
    return screen_to_ground(screen_x, screen_y - body_offset);
  }
  // What the player aims at: under the reticle in third person, else under the mouse.
  Vec2 aim_target(Vec2 mouse) const;
  // Turns a move on screen (right, down) into one on the ground.
  Vec2 move_to_world(Vec2 move) const;
};

}  // namespace client
