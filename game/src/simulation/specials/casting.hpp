// The steps that every class's specials have in common: looking a move up, paying for it and committing to it.
#pragma once

#include <string_view>

#include "game/src/simulation/battle.hpp"

namespace game::simulation {

// A copy of the move with the unit's special skills applied.
SpecialMoveDef with_special_skills(const Battle& battle, std::string_view unit_id, SpecialMoveDef def);

// Takes the ether unless the slot is cooling down or the unit is short of it. Starts no cooldown.
bool gate_and_pay(Battle& battle, std::string_view unit_id, SpecialSlot slot, double ether_cost);

// Ends the unit's parry and block, with no block cooldown.
void drop_guard(Battle& battle, std::string_view unit_id);
// Drops guard, chain, chain damage and whiff extensions: what a unit gives up to cast.
void commit_to_special(Battle& battle, std::string_view unit_id);

}  // namespace game::simulation
