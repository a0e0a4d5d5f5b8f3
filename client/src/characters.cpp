#include "client/src/characters.hpp"

#include <algorithm>

#include "client/src/lists.hpp"
#include "game/src/systems/weapon_tables.hpp"

namespace client::characters {
namespace {

using Melee = game::types::MeleeWeaponType;
using Ranged = game::types::RangedWeaponType;

constexpr NamedRow<SuperDisplay> kSupers[] = {
    {"operator", {"MAID", "SHADOWS"}},
    {"striker", {"STRIKER", "ORBITAL STRIKE"}},
    {"fighter", {"FIGHTER", "GODANZUKI"}},
    {"assassin", {"ASSASSIN", "DEAD MAN'S HAND"}},
    {"dictator", {"DICTATOR", "ORBITAL STRIKE"}},
    {"witch", {"WITCH", "PANTY FLASH"}},
    {"vampire", {"VAMPIRE", "HOME RUN / CRIMSON CHAINS"}},
    {"heiress", {"HEIRESS", "THE UNCROWNING"}},
    {"star", {"STAR", "VANTABLACK SNAKE UNLEASH"}},
    {"agent", {"AGENT", "EXECUTIONER"}},
};

game::types::WeaponLoadout armed_with(Melee melee, std::optional<Ranged> ranged) {
  game::types::WeaponLoadout weapons{.primary = game::systems::melee_weapon(melee)};
  if (ranged) weapons.secondary = game::systems::ranged_weapon(*ranged);
  return weapons;
}

}  // namespace

std::size_t index_for_class(std::string_view class_name) {
  const RosterEntry* entry = find_by(kRoster, &RosterEntry::class_name, class_name);
  return entry ? static_cast<std::size_t>(entry - kRoster.data()) : 0;
}

game::types::WeaponLoadout loadout(std::size_t index) {
  switch (roster_entry(index).unit_class) {
    case UnitClass::Operator: return armed_with(Melee::Katana, Ranged::Smg);
    case UnitClass::Fighter: return armed_with(Melee::Fists, std::nullopt);
    case UnitClass::Dictator: return armed_with(Melee::Katana, Ranged::Ak);
    case UnitClass::Witch: return armed_with(Melee::Chainsaw, Ranged::Revolver);
    case UnitClass::Vampire: return armed_with(Melee::Claws, Ranged::BloodDonut);
    case UnitClass::Heiress: return armed_with(Melee::Saber, Ranged::Sniper);
    case UnitClass::Star: return armed_with(Melee::Greatsword, Ranged::Railgun);
    case UnitClass::Assassin:
    case UnitClass::Agent: {
      game::types::WeaponLoadout weapons = armed_with(Melee::Knife, Ranged::Pistol);
      weapons.secondary->name = "Silenced Pistol";
      return weapons;
    }
    default: return armed_with(Melee::Sword, Ranged::Pistol);
  }
}

SuperDisplay super_display(std::string_view class_name) {
  return look_up(kSupers, class_name).value_or(SuperDisplay{"", "SUPER"});
}

bool is_card_table_flash(std::string_view move_name) {
  constexpr std::array kPrefixes{"PAID ", "BUST ", "STAKE ", "STRIP ", "ROYAL"};
  return std::ranges::any_of(kPrefixes, [&](const char* prefix) { return move_name.starts_with(prefix); });
}

}  // namespace client::characters
