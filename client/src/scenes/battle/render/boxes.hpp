// The two building blocks of the 3D arena: shaded boxes and tiled floors.
#pragma once

#include <string_view>

#include "client/src/gfx/draw3d.hpp"

namespace client::scenes::battle {

// How far the dressing of the ground lies above the plain floor.
inline constexpr double kDressingLevel = 0.25;

void draw_box_solid(const Box& box, Color color);
// Says whether the art had its texture.
bool draw_box_tiled(const Box& box, Color tint);
// Draws nothing without the art.
void draw_floor_tiled(std::string_view tile, Rect floor);

}  // namespace client::scenes::battle
