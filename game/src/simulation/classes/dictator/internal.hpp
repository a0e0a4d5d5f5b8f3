// What the dictator's files share among themselves.
#pragma once

#include "game/src/simulation/classes/dictator/dictator.hpp"
#include "game/src/simulation/specials/class_moves.hpp"
#include "game/src/systems/special_moves.hpp"

namespace game::simulation::dictator {

constexpr FlashStyle style(SpecialType type) { return {UnitClass::Dictator, type}; }
inline const SpecialMoveDef& base_move(SpecialSlot slot) { return get_special_def(UnitClass::Dictator, slot); }

// All or nothing.
bool spend_bloodlust(Battle& battle, std::string_view id, double cost);

bool enter_whip_form(Battle& battle, std::string_view id);
void exit_whip_form(Battle& battle, std::string_view id);

// Neck Scissor's grab alone. True when it took someone.
bool scissor_nearest(Battle& battle, std::string_view id, Point from);

void mark_orbital_strike(Battle& battle, std::string_view id, Point aim);
void update_orbital_marks(Battle& battle);

// One input's worth of a charged special. Gives the held time, and ends the hold, on release or at full charge.
std::optional<double> charge_until_release(Battle& battle, std::string_view id, const InputSnapshot& input,
                                           double full_ms);

}  // namespace game::simulation::dictator
