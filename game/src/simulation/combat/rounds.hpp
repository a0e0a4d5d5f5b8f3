// The flight of player-side rounds, and their hits.
#pragma once

#include <vector>

#include "game/src/simulation/battle.hpp"

namespace game::simulation {

// One tick of every round: it moves, bounces or stops, ages and hits. Ended rounds are then dropped.
void update_friendly_projectiles(Battle& battle);

// What stops rounds and enemy bullets: the static obstacles, then the moving ones. Barriers stop neither.
std::vector<Rect> shot_blocking_rects(const Battle& battle);
bool circle_touches_rect(Point centre, double radius, const Rect& rect);

}  // namespace game::simulation
