// What stands in an arena. A rectangle starts at its north-west corner and includes its edges.
// Only obstacles take part in the rules; zones, covers, pickups and hazards are carried for the server.
#pragma once

#include "game/src/json/schema.hpp"
#include "game/src/types/geometry.hpp"

namespace game::types {

enum class ZoneType : std::uint8_t { Capture, Defend, Intel, Destroy, Extraction };
constexpr auto enum_names(ZoneType) { return json::names("capture", "defend", "intel", "destroy", "extraction"); }

enum class PickupType : std::uint8_t { Shield, Collect };
constexpr auto enum_names(PickupType) { return json::names("shield", "collect"); }

struct Zone {
  std::string id{};
  ZoneType type = ZoneType::Capture;
  double x = 0.0;
  double y = 0.0;
  double width = 0.0;
  double height = 0.0;
  double progress = 0.0;
  bool required = false;
  bool completed = false;

  bool operator==(const Zone&) const = default;
  static void describe(auto& table) {
    table.record("Zone");
    table.required("id", &Zone::id);
    table.required("type", &Zone::type);
    table.required("x", &Zone::x);
    table.required("y", &Zone::y);
    table.required("width", &Zone::width);
    table.required("height", &Zone::height);
    table.required("progress", &Zone::progress);
    table.required("required", &Zone::required);
    table.required("completed", &Zone::completed);
  }
};

struct Cover {
  std::string id{};
  double x = 0.0;
  double y = 0.0;
  double width = 0.0;
  double height = 0.0;
  double facing = 0.0;
  double protection = 0.0;

  bool operator==(const Cover&) const = default;
  static void describe(auto& table) {
    table.record("Cover");
    table.required("id", &Cover::id);
    table.required("x", &Cover::x);
    table.required("y", &Cover::y);
    table.required("width", &Cover::width);
    table.required("height", &Cover::height);
    table.required("facing", &Cover::facing);
    table.required("protection", &Cover::protection);
  }
};

struct Pickup {
  std::string id{};
  PickupType type = PickupType::Shield;
  double x = 0.0;
  double y = 0.0;
  double radius = 0.0;
  bool collected = false;
  double duration_ms = 0.0;

  bool operator==(const Pickup&) const = default;
  static void describe(auto& table) {
    table.record("Pickup");
    table.required("id", &Pickup::id);
    table.required("type", &Pickup::type);
    table.required("x", &Pickup::x);
    table.required("y", &Pickup::y);
    table.required("radius", &Pickup::radius);
    table.required("collected", &Pickup::collected);
    table.required("durationMs", &Pickup::duration_ms);
  }
};

// Blocks movement, knockback and line of sight.
struct Obstacle {
  std::string id{};
  double x = 0.0;
  double y = 0.0;
  double width = 0.0;
  double height = 0.0;
  bool destructible = false;
  std::optional<bool> is_wall{};

  bool operator==(const Obstacle&) const = default;
  static void describe(auto& table) {
    table.record("Obstacle");
    table.required("id", &Obstacle::id);
    table.required("x", &Obstacle::x);
    table.required("y", &Obstacle::y);
    table.required("width", &Obstacle::width);
    table.required("height", &Obstacle::height);
    table.required("destructible", &Obstacle::destructible);
    table.optional("isWall", &Obstacle::is_wall, json::Omit::WhenNone);
  }
};

struct HazardZone {
  std::string id{};
  double x = 0.0;
  double y = 0.0;
  double width = 0.0;
  double height = 0.0;
  double damage = 0.0;
  bool active = false;
  double cycle_ms = 0.0;
  double elapsed = 0.0;

  bool operator==(const HazardZone&) const = default;
  static void describe(auto& table) {
    table.record("HazardZone");
    table.required("id", &HazardZone::id);
    table.required("x", &HazardZone::x);
    table.required("y", &HazardZone::y);
    table.required("width", &HazardZone::width);
    table.required("height", &HazardZone::height);
    table.required("damage", &HazardZone::damage);
    table.required("active", &HazardZone::active);
    table.required("cycleMs", &HazardZone::cycle_ms);
    table.required("elapsed", &HazardZone::elapsed);
  }
};

// An obstacle that patrols back and forth along a path.
struct MovingObstacle {
  std::string id{};
  double x = 0.0;
  double y = 0.0;
  double width = 0.0;
  double height = 0.0;
  bool destructible = false;
  std::optional<bool> is_wall{};
  std::vector<Point> patrol_path{};    // positions of the corner, not of the centre
  double patrol_speed = 0.0;           // units per second
  std::uint64_t current_waypoint = 0;  // where the current segment starts
  double patrol_progress = 0.0;        // of the current segment, in [0, 1)
  std::int8_t patrol_direction = 1;    // +1 forward along the path, -1 back

  bool operator==(const MovingObstacle&) const = default;
  static void describe(auto& table) {
    table.record("MovingObstacle");
    table.required("id", &MovingObstacle::id);
    table.required("x", &MovingObstacle::x);
    table.required("y", &MovingObstacle::y);
    table.required("width", &MovingObstacle::width);
    table.required("height", &MovingObstacle::height);
    table.required("destructible", &MovingObstacle::destructible);
    table.optional_slot("isWall", &MovingObstacle::is_wall, json::Omit::WhenNone);
    table.required("patrolPath", &MovingObstacle::patrol_path);
    table.required("patrolSpeed", &MovingObstacle::patrol_speed);
    table.required("currentWaypoint", &MovingObstacle::current_waypoint);
    table.required("patrolProgress", &MovingObstacle::patrol_progress);
    table.required("patrolDirection", &MovingObstacle::patrol_direction);
  }
};

}  // namespace game::types
