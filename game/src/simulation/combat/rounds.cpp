#include "game/src/simulation/combat/rounds.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <utility>

#include "game/src/simulation/combat/round_hits.hpp"
#include "game/src/simulation/combat/verbs.hpp"
#include "game/src/utils/arithmetic.hpp"

namespace game::simulation {
namespace {

// Beams and marks: their velocity only says which way they point.
constexpr std::array<std::string_view, 8> kStationaryKinds{"laser_mark",     "laser_beam",      "super_beam",
                                                           "laser_snipe",    "volley_mark",     "star_rail_mark",
                                                           "star_rail_beam", "witch_heat_burst"};
constexpr std::string_view kChainLink = "vamp_chain";

constexpr double kRollingFriction = 0.9711825374872183;  // per tick
constexpr double kBounceClearance = 16.0;                // from a fighter's centre, beyond the round's radius
constexpr double kBouncyLifeMs = 3000.0;
constexpr double kLifeMs = 2000.0;
constexpr double kShrinksFrom = 0.55;  // share of its life
constexpr double kShrinksOver = 0.45;
constexpr double kSmallestShare = 0.15;
constexpr double kHarmlessForMs = 10000.0;  // a round without damage

bool is_stationary(std::string_view kind) {
  return std::ranges::find(kStationaryKinds, kind) != kStationaryKinds.end();
}

bool passes_obstacles(std::string_view kind) {
  return is_stationary(kind) || kind == kChainLink || kind == "star_snake";
}

bool is_bouncy(const FriendlyProjectile& round) { return round.bouncy.value_or(false); }

void bounce_between_edges(double& position, double& velocity, double far_edge) {
  if (position <= 0.0) {
    position = 0.0;
    velocity = std::fabs(velocity);
  } else if (position >= far_edge) {
    position = far_edge;
    velocity = -std::fabs(velocity);
  }
}

// Only the first fighter that it touches counts, even when it is already rolling away from that one.
void bounce_off_fighters(const Battle& battle, FriendlyProjectile& round) {
  for (const Fighter& fighter : battle.state.enemies.fighters) {
    const double away = distance(fighter.position(), position_of(round));
    if (!fighter.active || !(away <= round.radius + kFighterRadius)) continue;
    const double nx = away > 0.0 ? (round.x - fighter.x) / away : 0.0;
    const double ny = away > 0.0 ? (round.y - fighter.y) / away : 0.0;
    const double approach = nx * round.vx + ny * round.vy;
    if (approach < 0.0) {
      round.vx -= 2.0 * approach * nx;
      round.vy -= 2.0 * approach * ny;
      round.x = fighter.x + (round.radius + kBounceClearance) * nx;
      round.y = fighter.y + (round.radius + kBounceClearance) * ny;
    }
    return;
  }
}

void roll(const Battle& battle, FriendlyProjectile& round) {
  round.vx *= kRollingFriction;
  round.vy *= kRollingFriction;
  bounce_between_edges(round.x, round.vx, battle.state.arena.state.width);
  bounce_between_edges(round.y, round.vy, battle.state.arena.state.height);
  bounce_off_fighters(battle, round);
}

// Back out along the axis of the smaller overlap.
void bounce_off_obstacle(FriendlyProjectile& round, const Rect& rect) {
  const Point centre{rect.x + rect.width / 2.0, rect.y + rect.height / 2.0};
  const double overlap_x = round.radius + rect.width / 2.0 - std::fabs(round.x - centre.x);
  const double overlap_y = round.radius + rect.height / 2.0 - std::fabs(round.y - centre.y);
  if (overlap_y > overlap_x) {
    round.vx = -round.vx;
    round.x += round.x < centre.x ? -overlap_x : overlap_x;
  } else {
    round.vy = -round.vy;
    round.y += round.y < centre.y ? -overlap_y : overlap_y;
  }
}

// True when an obstacle stopped or turned the round, which ends its tick.
bool meet_obstacles(Battle& battle, FriendlyProjectile& round) {
  const std::optional<Rect> met = first_shot_blocker(battle, position_of(round), round.radius);
  if (!met || passes_obstacles(kind_of(round))) return false;
  if (is_bouncy(round)) {
    bounce_off_obstacle(round, *met);
    return true;
  }
  if (is_explosive(round)) explode(battle, round);
  round.active = false;
  return true;
}

void shrink(FriendlyProjectile& round) {
  if (!round.max_age_ms || (round.kind != std::string_view("smg") && round.kind != std::string_view("uzi"))) return;
  const double spent = bounded(round.age / *round.max_age_ms, 0.0, 1.0);
  const double share =
      spent < kShrinksFrom ? 1.0 : std::fmax(1.0 - (spent - kShrinksFrom) / kShrinksOver, kSmallestShare);
  round.radius = share * (round.kind == std::string_view("smg") ? kSmgRoundRadius : kUziRoundRadius);
}

// Grenades and semtex hurt by their timers instead.
bool can_hit(const FriendlyProjectile& round) {
  return !is_bouncy(round) && !round.is_semtex.value_or(false) && !(round.damage == 0.0 && round.age < kHarmlessForMs);
}

void follow_host(const Battle& battle, FriendlyProjectile& round) {
  if (const Fighter* host = active_fighter(battle, *round.stuck_to_id)) {
    round.x = host->x;
    round.y = host->y;
  }
}

void fly(Battle& battle, FriendlyProjectile& round) {
  if (!is_stationary(kind_of(round))) {
    round.x += round.vx * kTickSeconds;
    round.y += round.vy * kTickSeconds;
  }
  round.age += kTickMs;

  const ArenaState& arena = battle.state.arena.state;
  if (is_bouncy(round)) {
    roll(battle, round);
  } else if (is_off_field(round.x, round.y, arena.width, arena.height) && round.kind != kChainLink) {
    round.active = false;
    return;
  }
  if (meet_obstacles(battle, round)) return;

  shrink(round);
  if (round.age > round.max_age_ms.value_or(is_bouncy(round) ? kBouncyLifeMs : kLifeMs)) {
    round.active = false;
  } else if (can_hit(round)) {
    resolve_round_hits(battle, round);
  }
}

}  // namespace

void update_friendly_projectiles(Battle& battle) {
  if (battle.state.friendly_projectiles.empty()) return;
  // Held aside, so that nothing a hit sets off can disturb the walk.
  std::vector<FriendlyProjectile> rounds = std::exchange(battle.state.friendly_projectiles, {});
  for (FriendlyProjectile& round : rounds) {
    if (!round.active) continue;
    if (round.stuck_to_id) {
      follow_host(battle, round);
    } else {
      fly(battle, round);
    }
  }
  std::erase_if(rounds, [](const FriendlyProjectile& round) { return !round.active; });
  battle.state.friendly_projectiles = std::move(rounds);
}

std::optional<Rect> first_shot_blocker(const Battle& battle, Point centre, double radius) {
  const ArenaState& arena = battle.state.arena.state;
  if (arena.obstacles.empty() && arena.moving_obstacles.empty()) return std::nullopt;
  return battle.state.arena.first_shot_blocker(
      centre, radius, [&](const Rect& rect) { return circle_touches_rect(centre, radius, rect); });
}

bool circle_touches_rect(Point centre, double radius, const Rect& rect) {
  const Point nearest{bounded(centre.x, rect.x, rect.x + rect.width), bounded(centre.y, rect.y, rect.y + rect.height)};
  return distance(nearest, centre) <= radius;
}

}  // namespace game::simulation
