#include "game/src/simulation/classes/maid/rockets.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/src/simulation/specials/class_moves.hpp"

namespace game::simulation {
namespace {

constexpr std::string_view kRocketKind = "maid_form_rocket";
constexpr double kTriggerRadius = 26.0;
constexpr double kEdgeMargin = 2.0;
constexpr double kDefaultBlastRadius = 85.0;
constexpr double kFalloff = 0.7;  // the share of the damage lost at the blast's rim

bool touches_scenery(const ArenaSystem& arena, Point at) {
  const auto holds_it = [&](const auto& box) { return Rect{box.x, box.y, box.width, box.height}.contains(at); };
  return std::ranges::any_of(arena.state.obstacles, holds_it) || std::ranges::any_of(arena.temp_obstacles, holds_it) ||
         at.x <= kEdgeMargin || at.y <= kEdgeMargin || at.x >= arena.state.width - kEdgeMargin ||
         at.y >= arena.state.height - kEdgeMargin;
}

double blast_damage(double damage, double radius, double away) {
  if (radius <= 0.0) return damage;
  return std::fmax(1.0, std::round((1.0 - kFalloff * std::fmin(1.0, away / radius)) * damage));
}

// Its kills are not scored.
void explode(Battle& battle, const FriendlyProjectile& rocket) {
  const std::string& owner = *rocket.source_id;
  const double radius = rocket.aoe_radius.value_or(kDefaultBlastRadius);
  battle.result.emit_explosion(position_of(rocket), radius);
  std::vector<Target> targets = fighter_targets(battle);
  for (Target& opponent : opponents(battle, owner)) {
    if (opponent.is_unit() && living_body(battle, opponent.id)) targets.push_back(std::move(opponent));
  }
  for (const Target& target : targets) {
    const double away = distance(position_of(rocket), target.at);
    if (!(away <= radius)) continue;
    const double amount = blast_damage(rocket.damage, radius, away);
    if (target.is_unit()) {
      battle.state.projections.apply_melee_damage(target.id, amount);
    } else {
      battle.state.enemies.damage_fighter(target.id, amount);
    }
    show_damage(battle, target, amount, owner);
  }
  remove_rounds(battle, owner, kRocketKind);
}

}  // namespace

void detonate_maid_rockets(Battle& battle) {
  const auto is_rocket = [](std::string_view kind) { return kind == kRocketKind; };
  for (const FriendlyProjectile& rocket : live_rounds(battle, is_rocket)) {
    const Point at = position_of(rocket);
    if (nearest_opposing(battle, *rocket.source_id, at, kTriggerRadius) || touches_scenery(battle.state.arena, at)) {
      explode(battle, rocket);
    }
  }
}

}  // namespace game::simulation
