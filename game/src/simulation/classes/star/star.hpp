// The star: a sidestep, a delayed eruption, an afterimage of her last action, a railgun and a spiral of snakes.
#pragma once

#include <optional>
#include <string_view>

#include "game/src/types/class_special.hpp"
#include "game/src/types/geometry.hpp"
#include "game/src/types/melee.hpp"
#include "game/src/types/net_input.hpp"
#include "game/src/types/timer_action.hpp"

namespace game::simulation {

struct Battle;

double get_star_railgun_charge(const Battle& battle, std::string_view id);
// The next three do nothing for any other class.
void star_add_railgun_charge(Battle& battle, std::string_view id, double amount);
void star_record_chain_swing(Battle& battle, std::string_view id, ChainLevel level);
void track_star_move_dir(Battle& battle, std::string_view id, const InputSnapshot& input);
// A flash that starts no animation.
void emit_star_flash(Battle& battle, std::string_view id, std::string_view text, Point at, double angle,
                     double duration_ms, SpecialType type);

void execute_star_special(Battle& battle, std::string_view id, SpecialSlot slot, Point origin, Point aim);
// The super, meter included.
void activate_star_super(Battle& battle, std::string_view id, Point aim);
// The held trigger of any unit whose ranged weapon is the railgun.
void handle_star_railgun(Battle& battle, std::string_view id, const InputSnapshot& input);
void fire_timer(Battle& battle, const StarRailBeam& beam);

// The upkeep, in order: railgun charge, seismic fuses and snakes.
void update_star_specials(Battle& battle);

}  // namespace game::simulation
