// Everything that flies: enemy bullets, the players' rounds, and the trails that sniper shots leave.
#pragma once

#include <span>

#include "client/src/scenes/battle/fx.hpp"
#include "client/src/scenes/battle/render/world_view.hpp"

namespace client::scenes::battle {

void draw_projectiles(const WorldView& view);
void draw_tracer_trails(const WorldView& view, std::span<const TracerTrail> trails);

}  // namespace client::scenes::battle
