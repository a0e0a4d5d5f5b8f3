// A dungeon in play: its walls as arena obstacles, its doorways, and which room a point belongs to.
#pragma once

#include "game/src/json/schema.hpp"
#include "game/src/systems/arena.hpp"
#include "game/src/types/dungeon.hpp"

namespace game::systems {

struct DoorwayCenter {
  std::string to_room_id{};
  double x = 0.0;  // on the room's inner edge
  double y = 0.0;

  bool operator==(const DoorwayCenter&) const = default;
};

struct DungeonSystem {
  DungeonDef dungeon{};
  DungeonState state{};
  std::vector<DungeonDoor> doors{};

  DungeonSystem() = default;
  explicit DungeonSystem(DungeonDef def);

  // Each room's own obstacles in world coordinates, then its four walls with a gap for every doorway.
  std::vector<Obstacle> build_world_obstacles() const;
  std::vector<DoorwayCenter> get_doorway_centers(std::string_view room_id) const;
  // The first room with the id, or null.
  const DungeonRoomDef* find_room(std::string_view room_id) const;
  // The first room that contains the point, else the nearest one. Null only when there are no rooms.
  const DungeonRoomDef* room_at(Point point) const;

  bool operator==(const DungeonSystem&) const = default;
  static void describe(auto& table) {
    table.record("DungeonSystem");
    table.required("dungeon", &DungeonSystem::dungeon);
    table.required("state", &DungeonSystem::state);
    table.required("doors", &DungeonSystem::doors);
  }
};

}  // namespace game::systems
