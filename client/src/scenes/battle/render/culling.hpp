// Which boxes get out of the player's way in the 3D views: those around the eye, and those in front of the own unit.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "client/src/view.hpp"
#include "protocol/src/frame/arena.hpp"

namespace client::scenes::battle {

// A box by its coordinates in whole units, to know it again in the next frame.
using BoxKey = std::array<std::int64_t, 6>;
BoxKey key_of(const Box& box);

// Whether the eye is in or next to the box, which is then not drawn. Once hidden, a box needs twice the clearance to
// show again, so that it does not flicker while the eye moves along its edge.
bool eye_culls(const Persp& persp, const Box& box);

// The obstacles that cover the own unit on screen; they are drawn see-through, after the units.
class Occluders {
 public:
  // `player` is where the own unit stands, if it is on the field. Last frame's occluders stay a little longer.
  void update(const Persp& persp, std::optional<Vec2> player, std::span<const protocol::ArenaObstacle> obstacles);
  bool contains(const Box& box) const;
  bool empty() const { return current_.empty(); }

 private:
  std::vector<BoxKey> current_;
  std::vector<BoxKey> previous_;
};

}  // namespace client::scenes::battle
