// The bullet patterns that enemy fighters fire, and a bullet in flight.
#pragma once

#include <cstdint>
#include <string>

#include "game/src/json/schema.hpp"

namespace game::types {

enum class PatternType : std::uint8_t { Aimed, Spread, Beam, Arc, Curtain, Spiral, Ring, Burst, Field, Wall };
constexpr auto enum_names(PatternType) {
  return json::names("aimed", "spread", "beam", "arc", "curtain", "spiral", "ring", "burst", "field", "wall");
}

enum class PatternDifficulty : std::uint8_t { Easy, Medium, Hard };
constexpr auto enum_names(PatternDifficulty) { return json::names("easy", "medium", "hard"); }

struct BulletPatternDef {
  std::string id;
  std::string name;
  PatternType type = PatternType::Aimed;
  PatternDifficulty difficulty = PatternDifficulty::Easy;
  std::string territory;
  std::string description;
  std::uint32_t bullet_count = 0;  // per volley
  double bullet_speed = 0.0;       // world units per second
  double bullet_radius = 0.0;
  double spread_angle = 0.0;    // the whole fan, radians
  double fire_rate = 0.0;       // ms between volleys
  double duration = 0.0;        // ms; 0 fires a single volley at once
  double rotation_speed = 0.0;  // radians per second
  bool aimed = false;           // otherwise it starts pointing up the arena

  bool operator==(const BulletPatternDef&) const = default;
  static void describe(auto& table) {
    table.record("BulletPatternDef");
    table.required("id", &BulletPatternDef::id);
    table.required("name", &BulletPatternDef::name);
    table.required("type", &BulletPatternDef::type);
    table.required("difficulty", &BulletPatternDef::difficulty);
    table.required("territory", &BulletPatternDef::territory);
    table.required("description", &BulletPatternDef::description);
    table.required("bulletCount", &BulletPatternDef::bullet_count);
    table.required("bulletSpeed", &BulletPatternDef::bullet_speed);
    table.required("bulletRadius", &BulletPatternDef::bullet_radius);
    table.required("spreadAngle", &BulletPatternDef::spread_angle);
    table.required("fireRate", &BulletPatternDef::fire_rate);
    table.required("duration", &BulletPatternDef::duration);
    table.required("rotationSpeed", &BulletPatternDef::rotation_speed);
    table.required("aimed", &BulletPatternDef::aimed);
  }
};

struct Bullet {
  std::uint64_t id = 0;
  double x = 0.0;
  double y = 0.0;
  double vx = 0.0;  // world units per second
  double vy = 0.0;
  double radius = 0.0;
  bool active = false;
  std::string pattern_id;
  double age = 0.0;  // ms

  bool operator==(const Bullet&) const = default;
  static void describe(auto& table) {
    table.record("Bullet");
    table.required("id", &Bullet::id);
    table.required("x", &Bullet::x);
    table.required("y", &Bullet::y);
    table.required("vx", &Bullet::vx);
    table.required("vy", &Bullet::vy);
    table.required("radius", &Bullet::radius);
    table.required("active", &Bullet::active);
    table.required("patternId", &Bullet::pattern_id);
    table.required("age", &Bullet::age);
  }
};

}  // namespace game::types
