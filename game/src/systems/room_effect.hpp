// When room cards fire. These functions change only the effects; the battle applies the events they return.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/src/types/campaign_rooms.hpp"

namespace game::systems {

// Marks that share `entry_processed` with unit ids.
inline constexpr std::string_view kFuseLit = "__started";
inline constexpr std::string_view kBossWoken = "__boss";

namespace room_event {

struct SpawnGuards {
  std::string room_id{};
  double level = 0.0;
  std::uint32_t count = 0;
};

struct SpawnBoss {
  std::string room_id{};
  double level = 0.0;
};

struct ItemPickup {
  std::string unit_id{};
  RoomCardType item = RoomCardType::Weapon;  // golden gun, weapon or ability
  std::uint32_t strength = 0;
};

struct Teleport {
  std::string unit_id{};
  std::string target_room_id{};
};

struct SelfDestructDetonate {
  std::string room_id{};
  double damage = 0.0;
};

struct AuraHeal {
  std::string unit_id{};
  double amount = 0.0;
};

struct AuraEther {
  std::string unit_id{};
  double amount = 0.0;
};

}  // namespace room_event

using RoomEffectEvent =
    std::variant<room_event::SpawnGuards, room_event::SpawnBoss, room_event::ItemPickup, room_event::Teleport,
                 room_event::SelfDestructDetonate, room_event::AuraHeal, room_event::AuraEther>;

struct UnitInRoom {
  std::string_view unit_id{};
  std::string_view room_id{};  // empty: in no room yet
  double hp = 0.0;
  double max_hp = 0.0;
};

// A card's strength comes from outside, so the guards that it asks for are bounded.
inline constexpr std::uint32_t kMaxGuardsPerSpawn = 256;

// Whether someone has set a self-destruct's countdown going.
bool is_fuse_lit(const RoomEffect& effect);
// Records a unit as having set the effect off, at most once.
void mark_entry(RoomEffect& effect, std::string_view mark);
// Only the room's first active effect is consulted.
std::optional<RoomEffectEvent> on_unit_enter_room(std::span<RoomEffect> effects, std::string_view room_id,
                                                  std::string_view unit_id);
// Runs auras and self-destruct fuses.
std::vector<RoomEffectEvent> tick_auras(std::span<RoomEffect> effects, std::span<const UnitInRoom> units, double dt_ms);

}  // namespace game::systems
