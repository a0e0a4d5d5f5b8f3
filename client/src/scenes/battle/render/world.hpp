// The order of the world's layers. One pass serves all three views.
#pragma once

#include "client/src/scenes/battle/battle_scene.hpp"
#include "client/src/scenes/battle/render/world_view.hpp"

namespace client::scenes::battle {

void draw_world(const WorldView& view, const BattleScene& scene);

}  // namespace client::scenes::battle
