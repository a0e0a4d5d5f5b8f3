// The table of every special move, by class, form and slot. Copy a definition before editing it.
// The table is built at start-up, so no other static initialiser may read it.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "game/src/types/class_special.hpp"
#include "game/src/types/tavrin.hpp"

namespace game::systems {

// A class's base moves; the vampire's are those of her true form.
const SpecialMoveDef& get_special_def(UnitClass unit_class, SpecialSlot slot);

// The moves of the forms. Gou and the vampire girl keep their class's base C.
const SpecialMoveDef& fighter_gou_special(SpecialSlot slot);
const SpecialMoveDef& vampire_girl_special(SpecialSlot slot);
const SpecialMoveDef& dictator_whip_special(SpecialSlot slot);
const SpecialMoveDef& operator_form_special(SpecialSlot slot);

// Finds a base or gou move by id, as a received ray names it; otherwise says which word of the id is unknown.
std::expected<SpecialMoveDef, std::string> resolve_special_def_id(std::string_view id);

}  // namespace game::systems
