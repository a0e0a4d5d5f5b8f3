// The small values that all campaign records share: teams, grid cells and the kinds of room card.
#pragma once

#include "game/src/json/schema.hpp"

namespace game::types {

enum class TeamId : std::uint8_t { A, B };
constexpr auto enum_names(TeamId) { return json::names("A", "B"); }

constexpr TeamId opponent_of(TeamId team) { return team == TeamId::A ? TeamId::B : TeamId::A; }

struct GridPosition {
  std::uint32_t row = 0;
  std::uint32_t col = 0;

  bool operator==(const GridPosition&) const = default;
  static void describe(auto& table) {
    table.record("GridPosition");
    table.required("row", &GridPosition::row);
    table.required("col", &GridPosition::col);
  }
};

enum class RoomCardType : std::uint8_t {
  Pve,
  Heal,
  Challenge,
  Resource,
  GoldenGun,
  Weapon,
  Ability,
  SelfDestruct,
  Teleport,
  Boss
};
constexpr auto enum_names(RoomCardType) {
  return json::names("pve", "heal", "challenge", "resource", "golden_gun", "weapon", "ability", "self_destruct",
                     "teleport", "boss");
}

}  // namespace game::types
