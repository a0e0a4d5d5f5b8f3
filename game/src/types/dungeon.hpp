// A dungeon: rectangular rooms in one world, joined by doorways cut into their walls.
#pragma once

#include <span>
#include <utility>

#include "game/src/json/schema.hpp"
#include "game/src/types/arena.hpp"
#include "game/src/types/fighter.hpp"

namespace game::types {

enum class DungeonRoomType : std::uint8_t { Entrance, Combat, Treasure, Exit, Corridor };
constexpr auto enum_names(DungeonRoomType) { return json::names("entrance", "combat", "treasure", "exit", "corridor"); }

enum class WallSide : std::uint8_t { North, South, East, West };
constexpr auto enum_names(WallSide) { return json::names("north", "south", "east", "west"); }

struct DoorwayConnection {
  std::string room_id{};
  std::string doorway_id{};

  bool operator==(const DoorwayConnection&) const = default;
  static void describe(auto& table) {
    table.record("DoorwayConnection");
    table.required("roomId", &DoorwayConnection::room_id);
    table.required("doorwayId", &DoorwayConnection::doorway_id);
  }
};

struct DoorwayDef {
  std::string id{};
  WallSide side = WallSide::North;
  double position = 0.0;  // of the centre, as a fraction of the wall from its north or west end
  double width = 0.0;
  DoorwayConnection connects_to{};

  bool operator==(const DoorwayDef&) const = default;
  static void describe(auto& table) {
    table.record("DoorwayDef");
    table.required("id", &DoorwayDef::id);
    table.required("side", &DoorwayDef::side);
    table.required("position", &DoorwayDef::position);
    table.required("width", &DoorwayDef::width);
    table.required("connectsTo", &DoorwayDef::connects_to);
  }
};

struct DungeonRoomDef {
  std::string id{};
  DungeonRoomType type = DungeonRoomType::Combat;
  double world_x = 0.0;  // the north-west corner
  double world_y = 0.0;
  double width = 0.0;
  double height = 0.0;
  std::vector<Obstacle> obstacles{};  // relative to the corner
  std::vector<MovingObstacle> moving_obstacles{};
  std::vector<Cover> covers{};
  std::vector<HazardZone> hazards{};
  std::vector<DoorwayDef> doorways{};
  std::optional<std::vector<FighterDef>> enemies{};
  std::optional<std::vector<Pickup>> pickups{};

  Point center() const { return {world_x + width / 2.0, world_y + height / 2.0}; }
  bool contains(Point point) const {
    return point.x >= world_x && point.x <= world_x + width && point.y >= world_y && point.y <= world_y + height;
  }

  bool operator==(const DungeonRoomDef&) const = default;
  static void describe(auto& table) {
    table.record("DungeonRoomDef");
    table.required("id", &DungeonRoomDef::id);
    table.required("type", &DungeonRoomDef::type);
    table.required("worldX", &DungeonRoomDef::world_x);
    table.required("worldY", &DungeonRoomDef::world_y);
    table.required("width", &DungeonRoomDef::width);
    table.required("height", &DungeonRoomDef::height);
    table.required("obstacles", &DungeonRoomDef::obstacles);
    table.required("movingObstacles", &DungeonRoomDef::moving_obstacles);
    table.required("covers", &DungeonRoomDef::covers);
    table.required("hazards", &DungeonRoomDef::hazards);
    table.required("doorways", &DungeonRoomDef::doorways);
    table.optional("enemies", &DungeonRoomDef::enemies, json::Omit::WhenNone);
    table.optional("pickups", &DungeonRoomDef::pickups, json::Omit::WhenNone);
  }
};

struct DungeonDef {
  std::vector<DungeonRoomDef> rooms{};
  std::string start_room_id{};
  std::string exit_room_id{};
  double world_width = 0.0;
  double world_height = 0.0;

  bool operator==(const DungeonDef&) const = default;
  static void describe(auto& table) {
    table.record("DungeonDef");
    table.required("rooms", &DungeonDef::rooms);
    table.required("startRoomId", &DungeonDef::start_room_id);
    table.required("exitRoomId", &DungeonDef::exit_room_id);
    table.required("worldWidth", &DungeonDef::world_width);
    table.required("worldHeight", &DungeonDef::world_height);
  }
};

struct DungeonDoor {
  std::string id{};
  std::string doorway_id{};
  std::string room_id{};
  double x = 0.0;
  double y = 0.0;
  double width = 0.0;
  double height = 0.0;
  double center_x = 0.0;
  double center_y = 0.0;
  WallSide side = WallSide::North;
  bool is_open = false;

  bool operator==(const DungeonDoor&) const = default;
  static void describe(auto& table) {
    table.record("DungeonDoor");
    table.required("id", &DungeonDoor::id);
    table.required("doorwayId", &DungeonDoor::doorway_id);
    table.required("roomId", &DungeonDoor::room_id);
    table.required("x", &DungeonDoor::x);
    table.required("y", &DungeonDoor::y);
    table.required("width", &DungeonDoor::width);
    table.required("height", &DungeonDoor::height);
    table.required("centerX", &DungeonDoor::center_x);
    table.required("centerY", &DungeonDoor::center_y);
    table.required("side", &DungeonDoor::side);
    table.required("isOpen", &DungeonDoor::is_open);
  }
};

struct DungeonState {
  std::string current_room_id{};
  std::vector<std::string> visited_room_ids{};
  std::vector<std::string> cleared_room_ids{};
  bool exit_reached = false;

  bool operator==(const DungeonState&) const = default;
  static void describe(auto& table) {
    table.record("DungeonState");
    table.required("currentRoomId", &DungeonState::current_room_id);
    table.required("visitedRoomIds", &DungeonState::visited_room_ids);
    table.required("clearedRoomIds", &DungeonState::cleared_room_ids);
    table.required("exitReached", &DungeonState::exit_reached);
  }
};

// One room's share of a layout's flat list of (room id, doorway) pairs.
inline std::vector<DoorwayDef> doorways_of_room(std::span<const std::pair<std::string, DoorwayDef>> doorways,
                                                std::string_view room_id) {
  std::vector<DoorwayDef> found;
  for (const auto& [owner, doorway] : doorways) {
    if (owner == room_id) found.push_back(doorway);
  }
  return found;
}

}  // namespace game::types
