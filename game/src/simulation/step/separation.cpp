#include "game/src/simulation/step/phases.hpp"

namespace game::simulation {
namespace {

constexpr double kPersonalSpace = 24.0;
constexpr double kCoincident = 0.01;  // nearer than this, there is no direction to part in
constexpr double kMostPartedPerTick = 1.92;

struct Body {
  double* x = nullptr;
  double* y = nullptr;
  bool pinned = false;
  Point push;
};

std::vector<Body> gather_bodies(GameSimulationState& state) {
  std::vector<Body> bodies;
  bodies.reserve(state.enemies.fighters.size() + state.projections.projections.size());
  for (Fighter& fighter : state.enemies.fighters) {
    if (fighter.active) bodies.push_back({&fighter.x, &fighter.y, fighter.is_stationary()});
  }
  for (auto&& [id, unit] : state.projections.projections) {
    if (unit.is_deployed) bodies.push_back({&unit.x, &unit.y});
  }
  return bodies;
}

void push_apart(Body& a, Body& b) {
  const double dx = *a.x - *b.x;
  const double dy = *a.y - *b.y;
  // As far apart along either axis is at least as far apart: 24 squared is exact, and rounding never goes below it.
  if (std::fabs(dx) >= kPersonalSpace || std::fabs(dy) >= kPersonalSpace) return;
  const double apart = length_of(dx, dy);
  if (apart >= kPersonalSpace || apart < kCoincident) return;
  const double overlap = std::fmin(kPersonalSpace - apart, kMostPartedPerTick);
  const Point push{dx / apart * overlap * 0.5, dy / apart * overlap * 0.5};
  a.push = {a.push.x + push.x, a.push.y + push.y};
  b.push = {b.push.x - push.x, b.push.y - push.y};
}

}  // namespace

// Every push is measured before any is applied.
void separate_bodies(Battle& battle) {
  std::vector<Body> bodies = gather_bodies(battle.state);
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    for (std::size_t j = i + 1; j < bodies.size(); ++j) push_apart(bodies[i], bodies[j]);
  }
  for (const Body& body : bodies) {
    if (body.pinned || body.push == Point{}) continue;
    const Point to = battle.state.arena.clamp({*body.x + body.push.x, *body.y + body.push.y});
    *body.x = to.x;
    *body.y = to.y;
  }
}

}  // namespace game::simulation
