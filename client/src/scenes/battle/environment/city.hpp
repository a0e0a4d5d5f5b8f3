// The shibuya theme: a night city in three bands of blocks around the arena, its roads and its shopfronts.
#pragma once

#include <cstdint>
#include <vector>

#include "client/src/scenes/battle/environment/dress.hpp"

namespace client::scenes::battle::city {

inline constexpr double kAsphaltTile = 220.0;

enum class Massing : std::uint8_t { Single, Podium, Plinth, Twin };

struct SkylineBlock {
  Rect ground;
  double height = 0.0;
  std::size_t band = 0;  // 0 is the closest
  Massing massing = Massing::Single;
  bool landmark = false;  // the round tower

  bool operator==(const SkylineBlock&) const = default;
};

std::vector<SkylineBlock> layout(Rect bounds);

// Blocks between the eye and the player are drawn see-through.
void draw_skyline(const Persp& persp, std::optional<Vec2> player, Rect bounds);
bool draw_road(dress::Room room, Rect ground, double level);
void draw_barrier_shopfronts(std::span<const Box> barriers, std::uint8_t alpha);

}  // namespace client::scenes::battle::city
