// The one-off members of an input (button edges and requests) as against its held ones.
#pragma once

#include "game/src/types/net_input.hpp"

namespace game::netcode {

using types::InputSnapshot;

bool has_presses(const InputSnapshot& input);
InputSnapshot without_presses(InputSnapshot input);

// Gives `input` each press of `earlier` that it has none of itself.
void keep_presses(InputSnapshot& input, const InputSnapshot& earlier);

// Takes the presses that both have out of both.
void cancel_common_presses(InputSnapshot& a, InputSnapshot& b);

}  // namespace game::netcode
