#include "client/src/scenes/placement/layout.hpp"

namespace client::scenes::placement {

std::vector<SkillRow> skill_rows(game::types::UnitClass unit_class) {
  constexpr double kLeft = 884;
  std::vector<SkillRow> rows;
  double y = 180;
  for (const auto slot : game::json::enum_values<game::types::SpecialSlot>()) {
    const auto skills = game::systems::special_skills::skills_for_slot(unit_class, slot);
    if (skills.empty()) continue;
    SkillRow& row = rows.emplace_back(SkillRow{.slot = slot, .header = {kLeft, y}});
    for (y += 20; const game::systems::SpecialSkill* skill : skills) {
      row.options.push_back({{kLeft, y, 256, 74}, skill});
      y += 80;
    }
    y += 12;
  }
  return rows;
}

}  // namespace client::scenes::placement
