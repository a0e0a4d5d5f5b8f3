// The fixed perks that a battle unit can carry.
#pragma once

#include "game/src/json/schema.hpp"

namespace game::types {

enum class UpgradeId : std::uint8_t {
  BloodMagic,
  EtherSacrifice,
  GlassCannon,
  VampiricEdge,
  IronWill,
  ChainMastery,
  EtherBlade,
  Momentum,
  LastStand
};
constexpr auto enum_names(UpgradeId) {
  return json::names("blood_magic", "ether_sacrifice", "glass_cannon", "vampiric_edge", "iron_will", "chain_mastery",
                     "ether_blade", "momentum", "last_stand");
}

}  // namespace game::types
