// Running delayed effects.
#pragma once

#include "game/src/simulation/battle.hpp"

namespace game::simulation {

// Timers that these actions schedule wait for a later tick, even when they are already due.
void run_due_timers(Battle& battle);
void execute_timer_action(Battle& battle, const TimerAction& action);

}  // namespace game::simulation
