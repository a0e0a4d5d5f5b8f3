// The night rooftop behind the main menu: the art folder's pictures, or else a scene painted from fixed hashes.
#pragma once

#include "client/src/geometry.hpp"

namespace client::scenes::menu_art {

// The same area and time always give the same picture. The area lies on whole pixels.
void draw_backdrop(Rect area, double now_ms);

}  // namespace client::scenes::menu_art
