// Dresses the 3D arena in its theme. The dungeon gets nothing from here; neither does an absurdly large place.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "client/src/view.hpp"

namespace client::scenes::battle::dress {

// The central room, or an arena without rooms, gets the theme's showpiece pattern.
enum class Room : std::uint8_t { Outer, Central };

// In screen space, before the 3D mode begins; `level` is the height of the room grounds.
void sky(MapTheme theme, const Persp& persp, Rect bounds, double level);

// In the 3D mode, in this order; `level` is the height of the room grounds.
// Says whether it covered the ground, which then needs no plain floor beneath.
bool room_ground(MapTheme theme, Room room, Rect ground, double level);
void street(MapTheme theme, Rect bounds, double level);
void barrier_decor(MapTheme theme, std::span<const Box> barriers, std::uint8_t alpha);
void backdrop(MapTheme theme, const Persp& persp, std::optional<Vec2> player, Rect bounds);
void ground_glow(MapTheme theme, Rect bounds, double level);

}  // namespace client::scenes::battle::dress
