#include "game/src/systems/bullet.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <ranges>
#include <string>
#include <tuple>

#include "game/src/utils/arithmetic.hpp"

namespace game::systems {
namespace {

constexpr double kUnaimedAngle = -kPi / 2.0;
constexpr double kCellSize = 50.0;
constexpr double kSearchMargin = 10.0;  // beyond the graze radius

void fire_volley(BulletSystem& system, const BulletPatternDef& pattern, double x, double y, double angle) {
  const std::uint32_t count = std::min(pattern.bullet_count, BulletSystem::kMostBulletsPerVolley);
  const double spread = pattern.spread_angle;
  for (std::uint32_t i = 0; i < count; ++i) {
    const double direction = count == 1 ? angle : angle - spread / 2.0 + i * (spread / (count - 1));
    system.spawn_single_bullet(pattern.id, x, y, direction, pattern.bullet_speed, pattern.bullet_radius);
  }
}

void advance_pattern(BulletSystem& system, ActivePattern& running, double dt, double target_x, double target_y) {
  const BulletPatternDef& pattern = running.pattern;
  running.elapsed += dt;
  if (pattern.rotation_speed != 0.0) running.current_angle += pattern.rotation_speed * dt / 1000.0;
  if (pattern.aimed) running.current_angle = std::atan2(target_y - running.source_y, target_x - running.source_x);
  if (pattern.fire_rate > 0.0 && running.elapsed - running.last_fire >= pattern.fire_rate) {
    fire_volley(system, pattern, running.source_x, running.source_y, running.current_angle);
    running.last_fire = running.elapsed;
  }
}

std::int64_t cell_of(double coordinate) { return saturating_cast<std::int64_t>(std::floor(coordinate / kCellSize)); }

// On one axis, the first grid cell that both a bullet and the searched area cover.
std::optional<std::int64_t> first_shared_cell(double bullet, double radius, double centre, double reach) {
  const std::int64_t first = std::max(cell_of(bullet - radius), cell_of(centre - reach));
  const std::int64_t last = std::min(cell_of(bullet + radius), cell_of(centre + reach));
  return first <= last ? std::optional(first) : std::nullopt;
}

}  // namespace

void BulletSystem::register_patterns(std::span<const BulletPatternDef> patterns) {
  for (const BulletPatternDef& pattern : patterns) pattern_defs.insert(pattern.id, pattern);
}

void BulletSystem::start_pattern(std::string_view pattern_id, double source_x, double source_y, double target_x,
                                 double target_y) {
  const BulletPatternDef* pattern = pattern_defs.find(pattern_id);
  if (!pattern) return;
  const double angle = pattern->aimed ? std::atan2(target_y - source_y, target_x - source_x) : kUnaimedAngle;
  if (pattern->duration == 0.0) {
    fire_volley(*this, *pattern, source_x, source_y, angle);
    return;
  }
  active_patterns.push_back(
      {.pattern = *pattern, .source_x = source_x, .source_y = source_y, .base_angle = angle, .current_angle = angle});
}

void BulletSystem::spawn_single_bullet(std::string_view pattern_id, double x, double y, double angle, double speed,
                                       double radius) {
  bullets.push_back({.id = next_bullet_id++,
                     .x = x,
                     .y = y,
                     .vx = speed * std::cos(angle),
                     .vy = speed * std::sin(angle),
                     .radius = radius,
                     .active = true,
                     .pattern_id = std::string(pattern_id)});
}

void BulletSystem::update(double dt, double target_x, double target_y) {
  for (ActivePattern& running : active_patterns | std::views::reverse) {
    advance_pattern(*this, running, dt, target_x, target_y);
  }
  std::erase_if(active_patterns,
                [](const ActivePattern& running) { return running.elapsed >= running.pattern.duration; });

  const double seconds = dt / 1000.0;
  for (Bullet& bullet : bullets) {
    if (!bullet.active) continue;
    bullet.x += bullet.vx * seconds;
    bullet.y += bullet.vy * seconds;
    bullet.age += dt;
    bullet.active = !is_off_field(bullet.x, bullet.y, arena_width, arena_height);
  }
}

// The server reports bullets as it meets them in a grid, column by column. One pass over the list and a sort of the few
// that touch give the same order, and cost less than filling a grid each tick and copying it into every snapshot.
std::vector<BulletCollisionResult> BulletSystem::check_collisions(double x, double y, double hit_radius,
                                                                  double graze_radius) {
  std::vector<std::tuple<std::int64_t, std::int64_t, std::size_t, bool>> touching;
  for (std::size_t index = 0; index < bullets.size(); ++index) {
    const Bullet& bullet = bullets[index];
    if (!bullet.active) continue;
    const double distance_squared = (bullet.x - x) * (bullet.x - x) + (bullet.y - y) * (bullet.y - y);
    const auto within = [&](double radius) {
      return (radius + bullet.radius) * (radius + bullet.radius) >= distance_squared;
    };
    if (!within(hit_radius) && !within(graze_radius)) continue;
    const auto column = first_shared_cell(bullet.x, bullet.radius, x, graze_radius + kSearchMargin);
    const auto row = first_shared_cell(bullet.y, bullet.radius, y, graze_radius + kSearchMargin);
    if (column && row) touching.emplace_back(*column, *row, index, within(hit_radius));
  }
  std::ranges::sort(touching);

  std::vector<BulletCollisionResult> results;
  for (const auto& [column, row, index, direct_hit] : touching) {
    results.push_back({bullets[index].id, direct_hit});
    if (direct_hit) bullets[index].active = false;
  }
  return results;
}

}  // namespace game::systems
