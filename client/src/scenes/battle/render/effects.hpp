// The battle's short-lived effects. Each is drawn from its kind, its place and its age alone.
#pragma once

#include <span>

#include "client/src/scenes/battle/fx.hpp"
#include "client/src/scenes/battle/render/world_view.hpp"

namespace client::scenes::battle {

void draw_fx(const WorldView& view, std::span<const Fx> effects);

}  // namespace client::scenes::battle
