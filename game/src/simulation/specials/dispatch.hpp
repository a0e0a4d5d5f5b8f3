// The road of a special press: its gates, its price, and the class or kind that carries it out. Refusals are silent.
#pragma once

#include <cstdint>

#include "game/src/simulation/battle.hpp"

namespace game::simulation {

// Some specials start a hold when pressed and come back down this road, resolved, when the hold ends.
enum class SpecialPress : std::uint8_t { Fresh, Resolved };

void begin_special_press(Battle& battle, std::string_view unit_id, SpecialSlot slot, Point aim);
void execute_class_special_inner(Battle& battle, std::string_view unit_id, SpecialSlot slot, Point aim,
                                 SpecialPress phase = SpecialPress::Fresh, double held_ms = 0.0);

// The nearest opponent in a narrow cone around the aim, or the aim itself.
Point homing_aim(const Battle& battle, std::string_view unit_id, Point origin, Point aim);

}  // namespace game::simulation
