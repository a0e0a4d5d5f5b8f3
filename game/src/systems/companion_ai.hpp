// Steers the player's other deployed units in formation round the active one. It keeps no state and draws no numbers.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/src/types/battle.hpp"
#include "game/src/types/geometry.hpp"

namespace game::systems {

struct CompanionUnit {
  std::optional<double> heat{};  // none counts as 0
  std::string unit_id{};
  double x = 0.0;
  double y = 0.0;
  double melee_cooldown = 0.0;  // ms
  double melee_range = 0.0;
};

struct CompanionTarget {
  std::string fighter_id{};
  double x = 0.0;
  double y = 0.0;
  double hp = 0.0;
};

struct CompanionMovement {
  std::string unit_id{};
  double x = 0.0;  // the point to move toward
  double y = 0.0;
};

struct CompanionMeleeIntent {
  std::string unit_id{};
  double angle = 0.0;
};

struct CompanionFireIntent {
  std::string unit_id{};
  double target_x = 0.0;
  double target_y = 0.0;
};

struct CompanionAiResult {
  std::vector<CompanionMovement> movements{};
  std::vector<CompanionMeleeIntent> melee_intents{};
  std::vector<CompanionFireIntent> fire_intents{};
};

struct CompanionAiSystem {
  static CompanionAiResult update(std::span<const CompanionUnit> companions, std::span<const CompanionTarget> targets,
                                  Point player, CompanionBehavior behavior);
};

}  // namespace game::systems
