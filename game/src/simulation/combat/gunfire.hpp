// Turning a trigger pull into rounds, and the sniper's scope.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "game/src/simulation/battle.hpp"
#include "game/src/types/net_input.hpp"

namespace game::simulation {

// Only fires: the caller has checked the fire timer and the magazine, and has paid.
void fire_weapon(Battle& battle, std::string_view unit_id, const RangedWeaponDef& weapon, Point origin, Point aim);

// A sniper's whole trigger: holding aims, and letting go after a long enough aim fires.
void handle_sniper_scope(Battle& battle, std::string_view unit_id, const InputSnapshot& input);
std::optional<double> get_sniper_scope_angle(const Battle& battle, std::string_view unit_id);
// The delayed copy of a decreed shot; nothing once the shooter is off the field.
void fire_timer(Battle& battle, const HeiressSniperEcho& echo);

}  // namespace game::simulation
