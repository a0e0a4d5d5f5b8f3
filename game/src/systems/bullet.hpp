// Enemy bullets: the patterns that fire them, their flight, and which of them are near a point.
// It knows nothing of units or damage.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "game/src/json/schema.hpp"
#include "game/src/types/bullet.hpp"
#include "game/src/utils/ordered_map.hpp"

namespace game::systems {

// Whether a bullet or round has flown so far past the arena's edge that it is gone.
inline bool is_off_field(double x, double y, double width, double height) {
  constexpr double kMargin = 50.0;
  return x < -kMargin || y < -kMargin || x > width + kMargin || y > height + kMargin;
}

struct ActivePattern {
  BulletPatternDef pattern;  // a copy, so it runs on after a load whatever is registered
  double source_x = 0.0;
  double source_y = 0.0;
  double elapsed = 0.0;    // ms
  double last_fire = 0.0;  // `elapsed` at the last volley
  double base_angle = 0.0;
  double current_angle = 0.0;  // of the next volley

  bool operator==(const ActivePattern&) const = default;
  static void describe(auto& table) {
    table.record("ActivePattern");
    table.required("pattern", &ActivePattern::pattern);
    table.required("sourceX", &ActivePattern::source_x);
    table.required("sourceY", &ActivePattern::source_y);
    table.required("elapsed", &ActivePattern::elapsed);
    table.required("lastFire", &ActivePattern::last_fire);
    table.required("baseAngle", &ActivePattern::base_angle);
    table.required("currentAngle", &ActivePattern::current_angle);
  }
};

struct BulletCollisionResult {
  std::uint64_t bullet_id = 0;
  bool direct_hit = false;  // otherwise a graze

  bool operator==(const BulletCollisionResult&) const = default;
};

struct BulletSystem {
  static constexpr std::uint32_t kMostBulletsPerVolley = 1024;  // a received pattern may ask for billions

  std::vector<Bullet> bullets;  // live and spent, in creation order
  std::uint64_t next_bullet_id = 0;
  std::vector<ActivePattern> active_patterns;
  // Never written, but read when a text carries them. A load registers the simulation's own definitions again.
  double arena_width = 600.0;
  double arena_height = 500.0;
  OrderedMap<BulletPatternDef> pattern_defs;

  void register_patterns(std::span<const BulletPatternDef> patterns);
  // Does nothing for an id that is not registered.
  void start_pattern(std::string_view pattern_id, double source_x, double source_y, double target_x, double target_y);
  void spawn_single_bullet(std::string_view pattern_id, double x, double y, double angle, double speed, double radius);
  // Aimed patterns follow the target.
  void update(double dt, double target_x, double target_y);
  // The live bullets that hit or graze a circle. A direct hit uses its bullet up.
  std::vector<BulletCollisionResult> check_collisions(double x, double y, double hit_radius, double graze_radius);

  bool operator==(const BulletSystem&) const = default;
  static void describe(auto& table) {
    table.record("BulletSystem");
    table.required("bullets", &BulletSystem::bullets);
    table.required("nextBulletId", &BulletSystem::next_bullet_id);
    table.required("activePatterns", &BulletSystem::active_patterns);
    table.defaulted("arenaWidth", &BulletSystem::arena_width, json::Omit::Always);
    table.defaulted("arenaHeight", &BulletSystem::arena_height, json::Omit::Always);
    table.defaulted("patternDefs", &BulletSystem::pattern_defs, json::Omit::Always);
  }
};

}  // namespace game::systems
