// Characters in the 3D views: flat cards, queued while the units are walked and then drawn farthest first.
#pragma once

#include <optional>

#include "client/src/gfx/draw3d.hpp"

namespace client::scenes::battle::sprites3d {

struct TeamRing {
  static constexpr double kBig = 11.55;
  static constexpr double kSmall = 9.35;

  Color color{};
  double radius = kBig;
};

struct SpriteCard {
  gfx::Picture picture;
  Vec2 ground;
  double lift = 0.0;  // of the feet above the ground, in world units
  Color tint = gfx::kWhite;
  std::optional<Color> outline;
  std::optional<TeamRing> ring;
  bool shadow = false;
};

void push(const SpriteCard& card);
// Draws and empties the queue; the flat view only empties it.
void flush(const Camera& camera);

}  // namespace client::scenes::battle::sprites3d
