#include "game/src/systems/companion_ai.hpp"

#include <limits>

namespace game::systems {
namespace {

constexpr double kFormationSide = 40.0;
constexpr double kFormationBehind = 30.0;
constexpr double kSupportBehind = 70.0;
constexpr double kLeash = 120.0;  // from the player
constexpr double kChaseRange = 200.0;
constexpr double kGuardRange = 100.0;
constexpr double kTooHotToShoot = 40.0;
constexpr double kTooHotToFight = 60.0;

// One companion's decision for one tick.
class CompanionTurn {
 public:
  CompanionTurn(const CompanionUnit& unit, std::span<const CompanionTarget> targets, CompanionAiResult& result)
      : unit_(unit), result_(result), position_{unit.x, unit.y}, heat_(unit.heat.value_or(0.0)) {
    for (const CompanionTarget& target : targets) {
      const double gap = distance(position_, {target.x, target.y});
      if (!(gap < range_)) continue;
      range_ = gap;
      target_ = {target.x, target.y};
    }
  }

  void attack(Point player, Point formation) {
    const bool free_to_fight = heat_ < kTooHotToFight && distance(position_, player) < kLeash;
    if (free_to_fight && can_swing()) {
      swing();
      move_to(target_);
    } else if (free_to_fight && range_ < kChaseRange) {
      move_to(target_);
      if (can_shoot()) shoot();
    } else {
      move_to(formation);
    }
  }

  void defend(Point formation) {
    move_to(formation);
    if (range_ >= kGuardRange || heat_ >= kTooHotToFight) return;
    if (can_shoot()) {
      shoot();
    } else if (unit_.melee_cooldown <= 0.0) {
      swing();
    }
  }

  void support(Point formation) {
    move_to(formation);
    if (can_swing()) swing();
  }

 private:
  static constexpr double kNoTarget = std::numeric_limits<double>::infinity();

  bool can_swing() const { return range_ != kNoTarget && range_ <= unit_.melee_range && unit_.melee_cooldown <= 0.0; }
  bool can_shoot() const { return heat_ < kTooHotToShoot && range_ > unit_.melee_range; }
  void move_to(Point point) { result_.movements.push_back({unit_.unit_id, point.x, point.y}); }
  void swing() { result_.melee_intents.push_back({unit_.unit_id, angle_to(position_, target_)}); }
  void shoot() { result_.fire_intents.push_back({unit_.unit_id, target_.x, target_.y}); }

  const CompanionUnit& unit_;
  CompanionAiResult& result_;
  Point position_;
  double heat_;
  Point target_{};  // the nearest fighter
  double range_ = kNoTarget;
};

}  // namespace

CompanionAiResult CompanionAiSystem::update(std::span<const CompanionUnit> companions,
                                            std::span<const CompanionTarget> targets, Point player,
                                            CompanionBehavior behavior) {
  CompanionAiResult result;
  for (std::size_t i = 0; i < companions.size(); ++i) {
    const Point formation{player.x + (i % 2 == 0 ? -kFormationSide : kFormationSide),
                          player.y + (behavior == CompanionBehavior::Support ? kSupportBehind : kFormationBehind)};
    CompanionTurn turn(companions[i], targets, result);
    switch (behavior) {
      case CompanionBehavior::Aggressive: turn.attack(player, formation); break;
      case CompanionBehavior::Defensive: turn.defend(formation); break;
      case CompanionBehavior::Support: turn.support(formation); break;
    }
  }
  return result;
}

}  // namespace game::systems
