#include "client/src/view.hpp"

#include <raylib.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/src/utils/arithmetic.hpp"

namespace client {
namespace {

constexpr double kAspect = 4.0 / 3.0;
constexpr double kNearestDepth = 1e-6;
constexpr double kParallel = 1e-9;
constexpr double kSkyAimDistance = 900.0;

double half_angle_tangent(double fovy_degrees) { return std::tan(fovy_degrees * kPi / 180.0 * 0.5); }

Vector3 to_raylib(Vec3 v) { return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)}; }

// The slab test: how far along the ray the box begins, 0 from inside it.
std::optional<double> distance_to_box(Vec3 origin, Vec3 direction, const Box& box) {
  double enters = -std::numeric_limits<double>::infinity();
  double leaves = std::numeric_limits<double>::infinity();
  for (double Vec3::* axis : {&Vec3::x, &Vec3::y, &Vec3::z}) {
    if (std::fabs(direction.*axis) < kParallel) {
      if (origin.*axis < box.min.*axis || origin.*axis > box.max.*axis) return std::nullopt;
      continue;
    }
    const double to_min = (box.min.*axis - origin.*axis) / direction.*axis;
    const double to_max = (box.max.*axis - origin.*axis) / direction.*axis;
    enters = std::fmax(enters, std::fmin(to_min, to_max));
    leaves = std::fmin(leaves, std::fmax(to_min, to_max));
    if (enters > leaves) return std::nullopt;
  }
  if (leaves < 0.0) return std::nullopt;
  return std::fmax(enters, 0.0);
}

}  // namespace

Vec3 normalized(Vec3 v, Vec3 fallback) {
  const double length = std::sqrt(dot(v, v));
  if (length < 1e-12) return fallback;
  return {v.x / length, v.y / length, v.z / length};
}

ViewBasis Persp::basis() const {
  const double elevation = clamped_pitch();
  const Vec3 toward_eye{std::cos(elevation) * std::sin(yaw), std::sin(elevation), std::cos(elevation) * std::cos(yaw)};
  const Vec3 eye = target_3d() + toward_eye * distance;
  const Vec3 forward = normalized(target_3d() - eye);
  const Vec3 right = normalized({-forward.z, 0.0, forward.x});
  return {eye, forward, right, cross(right, forward)};
}

double Persp::view_height() const { return is_perspective() ? 2.0 * distance * half_angle_tangent(fovy) : fovy; }

Camera3D Persp::raylib_params() const {
  const ViewBasis view = basis();
  return {to_raylib(view.eye), to_raylib(target_3d()), to_raylib(view.up), static_cast<float>(fovy),
          is_perspective() ? CAMERA_PERSPECTIVE : CAMERA_ORTHOGRAPHIC};
}

std::optional<Vec2> Persp::project(const ViewBasis& view, Vec3 point) const {
  const Vec3 from_eye = point - view.eye;
  double half_height = fovy * 0.5;
  if (is_perspective()) {
    const double depth = dot(from_eye, view.forward);
    if (depth <= kNearestDepth) return std::nullopt;
    half_height = depth * half_angle_tangent(fovy);
  }
  const double ndc_x = dot(from_eye, view.right) / (half_height * kAspect);
  const double ndc_y = dot(from_eye, view.up) / half_height;
  return Vec2{(1.0 + ndc_x) * 0.5 * kScreenWidth, (1.0 - ndc_y) * 0.5 * kScreenHeight};
}

double Persp::scale_at(double x, double y) const {
  if (is_perspective()) {
    const ViewBasis view = basis();
    const auto foot = project(view, {x, 0.0, y});
    const auto top = project(view, {x, 1.0, y});
    if (foot && top) {
      const double pixels = std::hypot(top->x - foot->x, top->y - foot->y);
      if (std::isfinite(pixels) && pixels > 1e-6) return pixels;
    }
  }
  return kScreenHeight / view_height();
}

Persp::Ray Persp::ray_through(const ViewBasis& view, Vec2 screen_point) const {
  const double ndc_x = screen_point.x / kScreenWidth * 2.0 - 1.0;
  const double ndc_y = 1.0 - screen_point.y / kScreenHeight * 2.0;
  const double half = is_perspective() ? half_angle_tangent(fovy) : fovy * 0.5;
  const Vec3 across = view.right * (ndc_x * half * kAspect) + view.up * (ndc_y * half);
  if (is_perspective()) return {view.eye, normalized(view.forward + across)};
  return {view.eye + across, view.forward};
}

std::optional<Persp::LevelHit> Persp::level_hit(const ViewBasis& view, Vec2 screen_point, double height) const {
  const auto [origin, direction] = ray_through(view, screen_point);
  if (std::fabs(direction.y) < kParallel) return std::nullopt;
  const double along = (height - origin.y) / direction.y;
  if (!(along > 0.0)) return std::nullopt;
  const Vec3 hit = origin + direction * along;
  return LevelHit{{hit.x, hit.z}, dot(hit - view.eye, view.forward)};
}

Vec2 Persp::aim_point(double screen_x, double screen_y) const {
  const auto [origin, direction] = ray_through(basis(), {screen_x, screen_y});

  if (std::fabs(direction.y) >= kParallel) {
    const double along = -origin.y / direction.y;
    if (along > 0.0) return {origin.x + direction.x * along, origin.z + direction.z * along};
  }
  const Vec3 level = normalized({direction.x, 0.0, direction.z});
  return {target.x + kSkyAimDistance * level.x, target.y + kSkyAimDistance * level.z};
}

double Persp::unobstructed_dist(std::span<const Box> boxes, double margin) const {
  const Vec3 toward_eye = normalized(basis().eye - target_3d());
  double nearest = distance;
  for (const Box& box : boxes) {
    nearest = std::fmin(nearest, distance_to_box(target_3d(), toward_eye, box).value_or(distance));
  }
  return game::utils::bounded(nearest < distance ? nearest - margin : distance, kMinBoom, kMaxBoom);
}

Vec2 Camera::world_to_screen(double x, double y) const {
  if (persp) return persp->project(x, 0.0, y).value_or(kOffScreen);
  return {offset.x + scale * x, offset.y + scale * y};
}

Vec2 Camera::world_velocity_to_screen(double vx, double vy) const {
  if (!persp || (vx == 0.0 && vy == 0.0)) return {vx, vy};
  double angle = std::atan2(vy, vx);
  if (persp->is_perspective()) {
    const Vec2 at = persp->target;
    const auto from = persp->project(at.x, 0.0, at.y);
    const auto to = persp->project(at.x + std::cos(angle), 0.0, at.y + std::sin(angle));
    if (from && to) angle = std::atan2(to->y - from->y, to->x - from->x);
  } else {
    angle = std::atan2(std::sin(angle + persp->yaw) * std::sin(persp->clamped_pitch()), std::cos(angle + persp->yaw));
  }
  const double length = std::hypot(vx, vy);
  return {length * std::cos(angle), length * std::sin(angle)};
}

Vec2 Camera::screen_to_ground(double screen_x, double screen_y) const {
  if (persp) return persp->aim_point(screen_x, screen_y);
  return {(screen_x - offset.x) / scale, (screen_y - offset.y) / scale};
}

Vec2 Camera::aim_target(Vec2 mouse) const {
  return is_tps() ? aim_to_world(kScreenCenter.x, reticle_y) : aim_to_world(mouse.x, mouse.y);
}

Vec2 Camera::move_to_world(Vec2 move) const {
  if (!persp) return move;
  const double cos_yaw = std::cos(persp->yaw);
  const double sin_yaw = std::sin(persp->yaw);
  return {move.x * cos_yaw + move.y * sin_yaw, move.y * cos_yaw - move.x * sin_yaw};
}

}  // namespace client
