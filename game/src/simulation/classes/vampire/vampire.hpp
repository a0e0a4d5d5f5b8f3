// The vampire: a true form and a girl form with specials of their own, a combo meter, a home-run stance and chains.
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

// The pitch of the home-run stance.
struct IncomingBall {
  Point position;
  double ms_to_contact = 0.0;  // negative once it has passed her
};

bool is_vampire_true_form(const Battle& battle, std::string_view id);
double get_vampire_meter(const Battle& battle, std::string_view id);
std::optional<IncomingBall> get_vampire_baseball(const Battle& battle, std::string_view id);
// Whether an attack press at this level charges rather than swings. False for any other class.
bool is_vampire_charge_level(const Battle& battle, std::string_view id, ChainLevel level);
void emit_vampire_flash(Battle& battle, std::string_view id, std::string_view text, Point at, double angle);

// Counts a landed melee hit toward her combo and meter. Nothing for any other class.
void vampire_note_hit(Battle& battle, std::string_view id);
// Elbow Dash has hit: opens the follow-up on its victim and counts the hit.
void vampire_note_elbow_dash_hit(Battle& battle, std::string_view id, std::string_view victim_id);

void execute_vampire_special(Battle& battle, std::string_view id, SpecialSlot slot, Point origin, Point aim);
// One input's worth of whichever special she holds, her meter charge included, for a unit that is not staggered.
void advance_vampire_hold(Battle& battle, std::string_view id, const InputSnapshot& input);
void vampire_baseball_swing(Battle& battle, std::string_view id, Point aim);
// Space with super: changes form for the hit points above half.
void toggle_vampire_form(Battle& battle, std::string_view id);
void debug_break_vampire_form(Battle& battle, std::string_view id);
// The super of either form, meter included.
void activate_vampire_super(Battle& battle, std::string_view id, Point aim);

// Timer actions; each applies its own gate.
void fire_timer(Battle& battle, const VampireRekkaFollowup& followup);
void fire_timer(Battle& battle, const VampireFallingJump& jump);
void fire_timer(Battle& battle, const VampireHomeRunStart& start);

// The upkeep, in order: stances, slams, follow-ups, rush strings, forms, chains and chain slows.
void update_vampire_specials(Battle& battle);

}  // namespace game::simulation
