// How a unit swings its melee weapon: chain swings, held charges and the gun's combo ender.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "game/src/simulation/battle.hpp"

namespace game::simulation {

// The one road to a weapon swing: gates, cancels, the chain rule, the move's numbers and each class's follow-ups.
// True when a swing started. A cancel stays applied even when the chain rule then refuses the level.
bool execute_chain_swing(Battle& battle, std::string_view unit_id, ChainLevel level, Point aim);

// The side that a sweep starts from: the unit's hand, mirrored when it aims left, and once more at level B.
std::int8_t get_swing_direction(const Battle& battle, std::string_view unit_id, std::optional<ChainLevel> level,
                                double angle);

enum class Charge : std::uint8_t { Partial, Full };

// Starts a chain swing and holds it frozen. The hold's code is 0 for level A, 2 for B and 1 for C.
void start_charge_swing(Battle& battle, std::string_view unit_id, ChainLevel level, Point aim);
// Lets the held swing run; a full charge earns its class's extras.
void release_charge_swing(Battle& battle, std::string_view unit_id, Charge charge);

// The finisher of the unit's gun, thrown from within a melee chain.
void execute_combo_ender(Battle& battle, std::string_view unit_id, Point origin, Point aim);

}  // namespace game::simulation
