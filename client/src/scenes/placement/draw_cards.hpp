// The two places where room cards lie: the map and the hand.
#pragma once

#include "client/src/scenes/menu_art/text_fit.hpp"
#include "client/src/scenes/menu_art/widgets.hpp"
#include "client/src/scenes/placement/layout.hpp"
#include "client/src/scenes/placement/placement_scene.hpp"

namespace client::scenes::placement {

constexpr Color team_color(game::types::TeamId team) {
  return team == game::types::TeamId::A ? gfx::kTeamAColor : gfx::kTeamBColor;
}

// A frame of the campaign's art over the box, or else a plain box.
void draw_plate(std::string_view frame, Rect box, Color tint, Color plain_fill, Color plain_outline);

void draw_map(const PlacementScene& scene);
void draw_hand(const PlacementScene& scene);

}  // namespace client::scenes::placement
