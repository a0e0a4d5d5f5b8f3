#include "game/src/systems/dungeon.hpp"

#include <algorithm>
#include <cmath>

#include "game/src/utils/arithmetic.hpp"

namespace game::systems {
namespace {

constexpr double kWallThickness = 20.0;
constexpr double kSmallestWallPiece = 2.0;

// A stretch of a wall, measured from the wall's north or west end.
struct Stretch {
  double start = 0.0;
  double end = 0.0;
};

bool runs_north_to_south(WallSide side) { return side == WallSide::West || side == WallSide::East; }

// The north and south walls reach past the room, so they fill the corners.
Rect whole_wall(const DungeonRoomDef& room, WallSide side) {
  const double west = room.world_x - kWallThickness;
  const double across = room.width + 2.0 * kWallThickness;
  switch (side) {
    case WallSide::North: return {west, room.world_y - kWallThickness, across, kWallThickness};
    case WallSide::South: return {west, room.world_y + room.height, across, kWallThickness};
    case WallSide::West: return {west, room.world_y, kWallThickness, room.height};
    case WallSide::East: break;
  }
  return {room.world_x + room.width, room.world_y, kWallThickness, room.height};
}

// Sorted along the wall, with those that touch joined into one.
std::vector<Stretch> openings_in(const DungeonRoomDef& room, WallSide side, const Rect& wall) {
  const bool vertical = runs_north_to_south(side);
  const double room_length = vertical ? room.height : room.width;
  const double room_offset = vertical ? room.world_y - wall.y : room.world_x - wall.x;
  const double wall_length = vertical ? wall.height : wall.width;

  std::vector<Stretch> openings;
  for (const DoorwayDef& doorway : room.doorways) {
    if (doorway.side != side) continue;
    const double center = doorway.position * room_length + room_offset;
    openings.push_back(
        {std::fmax(0.0, center - doorway.width / 2.0), std::fmin(wall_length, center + doorway.width / 2.0)});
  }
  std::ranges::stable_sort(openings, ascending_nan_last, &Stretch::start);

  std::vector<Stretch> merged;
  for (const Stretch& opening : openings) {
    if (!merged.empty() && merged.back().end >= opening.start) {
      merged.back().end = std::fmax(merged.back().end, opening.end);
    } else {
      merged.push_back(opening);
    }
  }
  return merged;
}

std::vector<Rect> split_wall(const DungeonRoomDef& room, WallSide side) {
  const Rect wall = whole_wall(room, side);
  const std::vector<Stretch> openings = openings_in(room, side, wall);
  if (openings.empty()) return {wall};

  const bool vertical = runs_north_to_south(side);
  std::vector<Rect> pieces;
  const auto keep = [&](double start, double end) {
    const Rect piece = vertical ? Rect{wall.x, wall.y + start, wall.width, end - start}
                                : Rect{wall.x + start, wall.y, end - start, wall.height};
    if (piece.width >= kSmallestWallPiece && piece.height >= kSmallestWallPiece) pieces.push_back(piece);
  };
  double cursor = 0.0;
  for (const Stretch& opening : openings) {
    keep(cursor, opening.start);
    cursor = opening.end;
  }
  keep(cursor, vertical ? wall.height : wall.width);
  return pieces;
}

Point doorway_center(const DungeonRoomDef& room, const DoorwayDef& doorway) {
  const double x = room.world_x + doorway.position * room.width;
  const double y = room.world_y + doorway.position * room.height;
  switch (doorway.side) {
    case WallSide::North: return {x, room.world_y};
    case WallSide::South: return {x, room.world_y + room.height};
    case WallSide::West: return {room.world_x, y};
    case WallSide::East: break;
  }
  return {room.world_x + room.width, y};
}

double squared_distance_to(const DungeonRoomDef& room, Point point) {
  const double dx = std::max({0.0, room.world_x - point.x, point.x - (room.world_x + room.width)});
  const double dy = std::max({0.0, room.world_y - point.y, point.y - (room.world_y + room.height)});
  return dx * dx + dy * dy;
}

}  // namespace

DungeonSystem::DungeonSystem(DungeonDef def)
    : dungeon(std::move(def)),
      state{.current_room_id = dungeon.start_room_id, .visited_room_ids = {dungeon.start_room_id}} {}

std::vector<Obstacle> DungeonSystem::build_world_obstacles() const {
  std::vector<Obstacle> obstacles;
  std::size_t walls = 0;
  for (const DungeonRoomDef& room : dungeon.rooms) {
    for (Obstacle obstacle : room.obstacles) {
      obstacle.id = room.id + "_" + obstacle.id;
      obstacle.x += room.world_x;
      obstacle.y += room.world_y;
      obstacles.push_back(std::move(obstacle));
    }
    for (const WallSide side : {WallSide::North, WallSide::South, WallSide::West, WallSide::East}) {
      for (const Rect& piece : split_wall(room, side)) {
        obstacles.push_back({.id = "wall_" + std::to_string(walls++),
                             .x = piece.x,
                             .y = piece.y,
                             .width = piece.width,
                             .height = piece.height,
                             .is_wall = true});
      }
    }
  }
  return obstacles;
}

std::vector<DoorwayCenter> DungeonSystem::get_doorway_centers(std::string_view room_id) const {
  std::vector<DoorwayCenter> centers;
  const DungeonRoomDef* room = find_room(room_id);
  if (!room) return centers;
  for (const DoorwayDef& doorway : room->doorways) {
    const Point center = doorway_center(*room, doorway);
    centers.push_back({doorway.connects_to.room_id, center.x, center.y});
  }
  return centers;
}

const DungeonRoomDef* DungeonSystem::find_room(std::string_view room_id) const {
  const auto room = std::ranges::find(dungeon.rooms, room_id, &DungeonRoomDef::id);
  return room == dungeon.rooms.end() ? nullptr : &*room;
}

// The first of the nearest. No distance is below zero, so the first room that holds the point ends the search.
const DungeonRoomDef* DungeonSystem::room_at(Point point) const {
  const DungeonRoomDef* nearest = nullptr;
  double nearest_squared = 0.0;
  for (const DungeonRoomDef& room : dungeon.rooms) {
    const double squared = squared_distance_to(room, point);
    if (!nearest || squared < nearest_squared) {
      nearest = &room;
      nearest_squared = squared;
    }
    if (nearest_squared == 0.0) break;
  }
  return nearest;
}

}  // namespace game::systems
