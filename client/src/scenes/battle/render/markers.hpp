// The marks that tell friend from foe above every head, and the third-person reticle.
#pragma once

#include <span>

#include "client/src/scenes/battle/render/bodies.hpp"

namespace client::scenes::battle {

struct MarkerAnchor {
  Vec2 at;  // on screen
  double opacity = 1.0;
  double scale = 1.0;
  Relation relation = Relation::Other;
};

// The own unit's comes last, over any other.
void draw_team_markers(std::span<const MarkerAnchor> anchors, double now);

void draw_tps_reticle(const WorldView& view);

}  // namespace client::scenes::battle
