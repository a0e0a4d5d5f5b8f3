#include "game/src/systems/room_effect.hpp"

#include <algorithm>

#include "game/src/utils/arithmetic.hpp"

namespace game::systems {
namespace {

constexpr double kHealPerSecond = 5.0;  // these three are for each point of strength
constexpr double kEtherPerSecond = 8.0;
constexpr double kBlastDamageStep = 15.0;
constexpr double kWeakestBlastDamage = 40.0;

bool has_mark(const RoomEffect& effect, std::string_view mark) {
  return std::ranges::find(effect.entry_processed, mark) != effect.entry_processed.end();
}

room_event::SpawnGuards guards_of_level(const RoomEffect& effect, double level) {
  return {effect.room_id, level, std::min(saturating_cast<std::uint32_t>(level + 1.0), kMaxGuardsPerSpawn)};
}

std::optional<RoomEffectEvent> trigger(RoomEffect& effect, const std::string& unit_id) {
  const double strength = effect.strength;
  switch (effect.card_type) {
    case RoomCardType::Pve: mark_entry(effect, unit_id); return guards_of_level(effect, strength);
    case RoomCardType::Challenge:
      mark_entry(effect, unit_id);
      if (effect.locked.value_or(false)) break;
      effect.locked = true;
      return guards_of_level(effect, strength + 1.0);
    case RoomCardType::GoldenGun:
    case RoomCardType::Weapon:
    case RoomCardType::Ability:
      if (effect.picked_up.value_or(false)) break;
      effect.picked_up = true;
      mark_entry(effect, unit_id);
      return room_event::ItemPickup{unit_id, effect.card_type, effect.strength};
    case RoomCardType::SelfDestruct:
      if (effect.timer_ms && effect.elapsed_ms == 0.0) mark_entry(effect, kFuseLit);
      break;
    case RoomCardType::Teleport:
      if (!effect.paired_room_id || effect.paired_room_id->empty()) break;
      mark_entry(effect, unit_id);
      return room_event::Teleport{unit_id, *effect.paired_room_id};
    case RoomCardType::Boss:
      if (has_mark(effect, kBossWoken)) break;
      mark_entry(effect, kBossWoken);
      mark_entry(effect, unit_id);
      return room_event::SpawnBoss{effect.room_id, strength};
    case RoomCardType::Heal:
    case RoomCardType::Resource: break;
  }
  return std::nullopt;
}

void burn_fuse(RoomEffect& effect, double dt_ms, std::vector<RoomEffectEvent>& events) {
  if (!effect.elapsed_ms || !effect.timer_ms || !is_fuse_lit(effect)) return;
  *effect.elapsed_ms += dt_ms;
  if (*effect.elapsed_ms >= *effect.timer_ms) {
    effect.active = false;
    events.emplace_back(room_event::SelfDestructDetonate{
        effect.room_id, kWeakestBlastDamage + kBlastDamageStep * saturating_sub(effect.strength, 1U)});
  }
}

void radiate(const RoomEffect& effect, const UnitInRoom& unit, double seconds, std::vector<RoomEffectEvent>& events) {
  if (effect.card_type == RoomCardType::Heal && unit.max_hp > unit.hp) {
    events.emplace_back(room_event::AuraHeal{std::string(unit.unit_id), effect.strength * kHealPerSecond * seconds});
  } else if (effect.card_type == RoomCardType::Resource) {
    events.emplace_back(room_event::AuraEther{std::string(unit.unit_id), effect.strength * kEtherPerSecond * seconds});
  }
}

}  // namespace

bool is_fuse_lit(const RoomEffect& effect) { return has_mark(effect, kFuseLit); }

void mark_entry(RoomEffect& effect, std::string_view mark) {
  if (!has_mark(effect, mark)) effect.entry_processed.emplace_back(mark);
}

std::optional<RoomEffectEvent> on_unit_enter_room(std::span<RoomEffect> effects, std::string_view room_id,
                                                  std::string_view unit_id) {
  const auto effect =
      std::ranges::find_if(effects, [&](const RoomEffect& each) { return each.active && each.room_id == room_id; });
  if (effect == effects.end() || has_mark(*effect, unit_id)) return std::nullopt;
  return trigger(*effect, std::string(unit_id));
}

std::vector<RoomEffectEvent> tick_auras(std::span<RoomEffect> effects, std::span<const UnitInRoom> units,
                                        double dt_ms) {
  std::vector<RoomEffectEvent> events;
  for (RoomEffect& effect : effects) {
    if (!effect.active) continue;
    if (effect.card_type == RoomCardType::SelfDestruct) burn_fuse(effect, dt_ms, events);
    for (const UnitInRoom& unit : units) {
      if (unit.room_id == effect.room_id) radiate(effect, unit, dt_ms / 1000.0, events);
    }
  }
  return events;
}

}  // namespace game::systems
