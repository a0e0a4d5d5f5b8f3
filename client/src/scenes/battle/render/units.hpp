// The players' units and the enemy fighters, each with everything that is drawn on and around it.
#pragma once

#include <vector>

#include "client/src/scenes/battle/battle_scene.hpp"
#include "client/src/scenes/battle/render/markers.hpp"

namespace client::scenes::battle {

void draw_fighters(const WorldView& view, const gfx::AnimBook& anim);
// The strongest boss in sight, across the top of the screen.
void draw_warden_bar(const WorldView& view);

// Adds one anchor for each unit drawn: their markers come later, over all effects.
void draw_units(const WorldView& view, const BattleScene& scene, std::vector<MarkerAnchor>& anchors);

}  // namespace client::scenes::battle
