// The witch: a heat gauge that her moves fill, hats, kisses, an orbit of panties and a stunning wave.
#pragma once

#include <optional>
#include <string_view>

#include "game/src/types/class_special.hpp"
#include "game/src/types/geometry.hpp"
#include "game/src/types/net_input.hpp"
#include "game/src/types/timer_action.hpp"

namespace game::simulation {

struct Battle;

double get_witch_overheat(const Battle& battle, std::string_view id);
bool witch_in_redline(const Battle& battle, std::string_view id);
// True while an overheated witch can neither swing nor cast.
bool witch_locked_out(const Battle& battle, std::string_view id);
// 0 to 1; none without a burst.
std::optional<double> witch_heat_burst_power(const Battle& battle, std::string_view id);
void add_witch_overheat(Battle& battle, std::string_view id, double amount);
void emit_witch_flash(Battle& battle, std::string_view id, std::string_view text, Point at, double angle);

void execute_witch_special(Battle& battle, std::string_view id, SpecialSlot slot, Point origin, Point aim);
// One input's worth of a held A press: the hat flies on release, or by itself, unblockable, at full charge.
void advance_witch_a_press(Battle& battle, std::string_view id, const InputSnapshot& input);
// The super, meter included.
void activate_witch_super(Battle& battle, std::string_view id);
void fire_timer(Battle& battle, const WitchPantyFlashStart& start);

// The upkeep, in order: redline freeze, cooling, chainsaw bleed build-up, heat bursts, pulls, the maid form's rockets,
// hats, kisses, panty orbits and the super's waves.
void update_witch_specials(Battle& battle);

}  // namespace game::simulation
