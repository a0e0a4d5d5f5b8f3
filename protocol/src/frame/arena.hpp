// The static geometry of a battle. Frames carry it only now and then; frame sources keep the last one seen.
#pragma once

#include "protocol/src/wire.hpp"

namespace protocol {

// Covers x to x + width and y to y + height.
struct ArenaObstacle {
  double x = 0.0;
  double y = 0.0;
  double width = 0.0;
  double height = 0.0;

  bool operator==(const ArenaObstacle&) const = default;
  static void describe(auto& table) {
    table.record("ArenaObstacle");
    table.required("x", &ArenaObstacle::x);
    table.required("y", &ArenaObstacle::y);
    table.required("width", &ArenaObstacle::width);
    table.required("height", &ArenaObstacle::height);
  }
};

struct ArenaRoom {
  std::string id;
  std::string type;
  double world_x = 0.0;
  double world_y = 0.0;
  double width = 0.0;
  double height = 0.0;

  bool operator==(const ArenaRoom&) const = default;
  static void describe(auto& table) {
    table.record("ArenaRoom");
    table.required("id", &ArenaRoom::id);
    table.required("type", &ArenaRoom::type);
    table.required("worldX", &ArenaRoom::world_x);
    table.required("worldY", &ArenaRoom::world_y);
    table.required("width", &ArenaRoom::width);
    table.required("height", &ArenaRoom::height);
  }
};

struct ArenaState {
  double width = 0.0;
  double height = 0.0;
  std::vector<ArenaObstacle> obstacles;
  std::optional<std::vector<ArenaRoom>> rooms;  // none without a dungeon

  bool operator==(const ArenaState&) const = default;
  static void describe(auto& table) {
    table.record("ArenaState");
    table.required("width", &ArenaState::width);
    table.required("height", &ArenaState::height);
    table.required("obstacles", &ArenaState::obstacles);
    table.optional("rooms", &ArenaState::rooms, Omit::WhenNone);
  }
};

}  // namespace protocol
