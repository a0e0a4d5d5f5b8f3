// Where the battle's buttons and respawn cells are. Clicking and drawing both go by these.
#pragma once

#include <vector>

#include "client/src/scenes/battle/lookup.hpp"

namespace client::scenes::battle {

inline constexpr Rect kResumeButton{500, 440, 280, 52};
inline constexpr Rect kExitToLobbyButton{500, 508, 280, 52};
inline constexpr Rect kSkillTreeButton{500, 576, 280, 52};
inline constexpr Rect kMatchEndButton{500, 590, 280, 52};
inline constexpr Rect kPracticeExitButton{1124, 12, 140, 36};
inline constexpr Rect kTreeResetButton{40, 886, 200, 34};
inline constexpr Rect kTreeCloseButton{256, 886, 200, 34};

struct RespawnCell {
  Rect box;
  const protocol::RespawnOption* option = nullptr;  // into the respawn's own list
};

// A grid of three by three, laid out as on the map. A room named like "r0_2" has that cell; any other takes the free
// cell nearest to its third of the map.
std::vector<RespawnCell> respawn_cells(const protocol::RespawnInfo& respawn, const ArenaState* arena);

}  // namespace client::scenes::battle
