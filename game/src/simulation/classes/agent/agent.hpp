// The agent: a knife to teleport to, a backstep into a lunge, a channel that turns health into ether, and a super that
// lifts her cooldowns.
#pragma once

#include <string_view>

#include "game/src/types/class_special.hpp"
#include "game/src/types/geometry.hpp"
#include "game/src/types/net_input.hpp"

namespace game::simulation {

struct Battle;

void execute_agent_special(Battle& battle, std::string_view id, SpecialSlot slot, Point origin, Point aim);
// Ends a running Ether Siphon when the input does nearly anything but hold space.
void cancel_agent_recharge_on_input(Battle& battle, std::string_view id, const InputSnapshot& input);
// The super. Its meter drains while it runs.
void activate_agent_super(Battle& battle, std::string_view id);

// The upkeep, in order: knives, lunge windows and siphons.
void update_agent_specials(Battle& battle);

}  // namespace game::simulation
