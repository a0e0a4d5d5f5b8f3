// The flight of player-side rounds, and their hits.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "game/src/simulation/battle.hpp"

namespace game::simulation {

// As fired; these two kinds shrink toward the end of their range.
inline constexpr double kSmgRoundRadius = 4.0;
inline constexpr double kUziRoundRadius = 3.5;

// Empty for a plain round.
inline std::string_view kind_of(const FriendlyProjectile& round) {
  return round.kind ? std::string_view(*round.kind) : std::string_view();
}

// One tick of every round: it moves, bounces or stops, ages and hits. Ended rounds are then dropped.
void update_friendly_projectiles(Battle& battle);

// The first obstacle that a round or an enemy bullet of this radius touches: the static ones, then the moving ones.
// Barriers stop neither.
std::optional<Rect> first_shot_blocker(const Battle& battle, Point centre, double radius);
bool circle_touches_rect(Point centre, double radius, const Rect& rect);

}  // namespace game::simulation
