// The nine playable characters, in roster order. An index beyond the roster reads the first.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "game/src/types/tavrin.hpp"
#include "game/src/types/weapon.hpp"

namespace client::characters {

using game::types::UnitClass;

struct RosterEntry {
  std::string_view key;
  std::string_view display_name;
  std::string_view class_name;
  std::string_view class_display_name;
  std::string_view melee_label;
  std::string_view ranged_label;
  UnitClass unit_class = UnitClass::Operator;
};

inline constexpr std::array<RosterEntry, 9> kRoster{{
    {"maid", "MAID", "operator", "OPERATOR", "SWORD", "PISTOL", UnitClass::Operator},
    {"assassin", "ASSASSIN", "assassin", "ASSASSIN", "KNIFE", "BARRETT .50", UnitClass::Assassin},
    {"fighter", "FIGHTER", "fighter", "FIGHTER", "FISTS", "-", UnitClass::Fighter},
    {"dictator", "DICTATOR", "dictator", "DICTATOR", "KATANA", "AK", UnitClass::Dictator},
    {"witch", "WITCH", "witch", "WITCH", "CHAINSAW", "REVOLVER", UnitClass::Witch},
    {"vampire", "VAMPIRE", "vampire", "VAMPIRE", "BAT / CLAWS", "UZI / BLOOD DONUT", UnitClass::Vampire},
    {"heiress", "HEIRESS", "heiress", "HEIRESS", "SABER", "BOLT SNIPER", UnitClass::Heiress},
    {"star", "STAR", "star", "STAR", "GREATSWORD", "CHARGE RAILGUN", UnitClass::Star},
    {"agent", "AGENT", "agent", "AGENT", "KNIFE", "SILENCED PISTOL", UnitClass::Agent},
}};

constexpr const RosterEntry& roster_entry(std::size_t index) { return kRoster[index < kRoster.size() ? index : 0]; }

// 0 for a class that no character has.
std::size_t index_for_class(std::string_view class_name);

// Pictures and voice lines call the operator "maid"; every other class keeps its name.
constexpr std::string_view art_name(std::string_view class_name) {
  return class_name == "operator" ? "maid" : class_name;
}

game::types::WeaponLoadout loadout(std::size_t index);

struct SuperDisplay {
  std::string_view owner;  // empty for a class without a named super
  std::string_view title;
};
SuperDisplay super_display(std::string_view class_name);

// Whether a special flash of this name comes from the assassin's betting.
bool is_card_table_flash(std::string_view move_name);

}  // namespace client::characters
