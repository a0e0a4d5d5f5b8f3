// Side-grades picked before a battle: each trades an improvement of one special slot for a drawback.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/src/types/class_special.hpp"
#include "game/src/types/tavrin.hpp"

namespace game::systems {

struct SpecialSkill {
  std::string_view id{};
  UnitClass unit_class = UnitClass::Operator;
  SpecialSlot slot = SpecialSlot::A;
  std::string_view name{};
  std::string_view upside{};
  std::string_view downside{};
};

namespace special_skills {

// Null for an unknown id.
const SpecialSkill* get_skill(std::string_view id);
std::vector<const SpecialSkill*> skills_for_slot(UnitClass unit_class, SpecialSlot slot);

// Edits the move for each picked skill that concerns it. Skills without an edit are tested by id in class code.
void apply_def_mods(SpecialMoveDef& def, std::span<const std::string> skill_ids);

}  // namespace special_skills
}  // namespace game::systems
