// What the witch's files share among themselves.
#pragma once

#include "game/src/simulation/classes/witch/witch.hpp"
#include "game/src/simulation/specials/class_moves.hpp"

namespace game::simulation::witch {

inline constexpr FlashStyle kStyle{UnitClass::Witch, SpecialType::Projectile};

void throw_hat(Battle& battle, std::string_view id, Point origin, double angle);
void blow_kiss(Battle& battle, std::string_view id, Point origin, double angle);
void update_pulls(Battle& battle);
void update_hats_and_kisses(Battle& battle);

void start_panty_orbit(Battle& battle, std::string_view id, Point origin, double angle);
// Aims the orbit's volley, and sets it off the first time.
void aim_panty_volley(Battle& battle, std::string_view id, WitchPanties& orbit, Point origin, Point aim);
void update_panty_orbits(Battle& battle);

void update_heat_bursts(Battle& battle);
void update_panty_flashes(Battle& battle);

}  // namespace game::simulation::witch
