// The game's fixed weapon data: melee weapons and their chain moves, guns and their combo enders.
#pragma once

#include <cstdint>
#include <string_view>
#include <variant>

#include "game/src/types/tavrin.hpp"
#include "game/src/types/weapon.hpp"

namespace game::systems {

const MeleeWeaponDef& melee_weapon(MeleeWeaponType type);
const ChainMoves& chain_moveset(MeleeWeaponType type);
const ChainMoveStats& get_chain_move_stats(MeleeWeaponType type, ChainLevel level);
const RangedWeaponDef& ranged_weapon(RangedWeaponType type);

// What a unit of this class swings when it has no melee weapon.
const MeleeStats& unarmed_stats(UnitClass unit_class);

// The spare magazines that a unit starts a campaign round with.
std::uint32_t default_reserve_mags(RangedWeaponType type);

struct EnderFan {
  std::uint32_t count = 0;
  double damage = 0.0;  // per round
  double speed = 0.0;
  double spread = 0.0;  // half the fan, radians
  double recovery_ms = 0.0;
};

struct EnderBlast {
  double damage = 0.0;
  double radius = 0.0;
  double self_hp_cost = 0.0;
  double recovery_ms = 0.0;
};

// What a gun does when it is fired in the middle of a melee chain: a fan of rounds, a blast or a swing.
struct ComboEnderDef {
  std::string_view name;
  double cost = 0.0;
  std::variant<EnderFan, EnderBlast, MeleeStats> effect;
};

const ComboEnderDef& get_combo_ender(RangedWeaponType type);

}  // namespace game::systems
