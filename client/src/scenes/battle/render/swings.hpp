// Melee swings: a mark in the shape of the weapon's motion, and over it the weapon's picture.
#pragma once

#include "client/src/scenes/battle/render/world_view.hpp"

namespace client::scenes::battle {

// The weapon that a swing is drawn as. Special moves carry none of their own and borrow their class's.
std::string_view shown_weapon(const protocol::ServerFrame& frame, const protocol::ServerFrameSwing& swing);

void draw_swings(const WorldView& view);

}  // namespace client::scenes::battle
