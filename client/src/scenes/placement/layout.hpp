// The places of the placement page. Clicking and drawing both go by these.
#pragma once

#include <vector>

#include "client/src/geometry.hpp"
#include "game/src/systems/special_skills.hpp"
#include "game/src/types/campaign_ids.hpp"

namespace client::scenes::placement {

inline constexpr std::uint32_t kGridSide = 3;
inline constexpr game::types::GridPosition kStartCell{1, 1};

inline constexpr Rect kAutoButton{1050, 40, 208, 40};
inline constexpr Rect kReadyPlate{1044, 88, 224, 56};
// Only there once the connection is lost: no battle will follow then.
inline constexpr Rect kLeaveButton{40, 100, 120, 44};

constexpr Rect cell_box(game::types::GridPosition cell) {
  return {340 + 140.0 * cell.col, 142 + 188.0 * cell.row, 128, 176};
}

constexpr Rect hand_slot(std::size_t index, std::size_t count) {
  const double hand_width = 112.0 * static_cast<double>(count) - 16;
  return {(kScreenWidth - hand_width) / 2 + 112.0 * static_cast<double>(index), 746, 96, 160};
}

struct SkillOption {
  Rect box;
  const game::systems::SpecialSkill* skill = nullptr;
};

struct SkillRow {
  game::types::SpecialSlot slot{};
  Vec2 header;
  std::vector<SkillOption> options;
};

// One for each special slot in which the class has a choice.
std::vector<SkillRow> skill_rows(game::types::UnitClass unit_class);

}  // namespace client::scenes::placement
