// The fixed world of the 3D views: sky, ground, walls and obstacles, dressed by the theme.
#pragma once

#include "client/src/scenes/battle/render/world_view.hpp"

namespace client::scenes::battle {

// Before the units; it leaves out the obstacles that would hide the own one. Both do nothing in the flat view.
void draw_world_3d(const WorldView& view, MapTheme theme);
// After the units: those obstacles, see-through.
void draw_occluders_3d(const WorldView& view, MapTheme theme);

}  // namespace client::scenes::battle
