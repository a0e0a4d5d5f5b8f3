// The true form's super: chain links cross the arena through each opponent in turn, and slow whoever they touch.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/src/simulation/classes/vampire/internal.hpp"

namespace game::simulation {
namespace {

using namespace vampire;

constexpr std::string_view kLinkKind = "vamp_chain";
constexpr double kChainsMs = 6000.0;
constexpr double kLinkIntervalMs = 250.0;
constexpr double kLinkSpeed = 300.0;
constexpr double kLinkRadius = 16.0;
constexpr double kLinkLifeMs = 4000.0;
constexpr double kSlowReach = 15.0;  // beyond the link's own radius
constexpr double kSlowMs = 500.0;

// Players first, then fighters; with nobody to aim at, herself.
std::optional<Point> link_target(const Battle& battle, std::string_view id, std::uint32_t link) {
  std::vector<Target> targets = opponents(battle, id);
  std::ranges::stable_partition(targets, &Target::is_unit);
  if (!targets.empty()) return targets[link % targets.size()].at;
  const ProjectionState* body = find_body(battle, id);
  return body ? std::optional(position_of(*body)) : std::nullopt;
}

// How far a point has come, moving with this heading along one axis, since it crossed that axis's border.
double travelled_from_edge(double position, double heading, double size) {
  constexpr double kStill = 1e-9;
  if (heading > kStill) return position / heading;
  if (heading < -kStill) return (position - size) / heading;
  return std::numeric_limits<double>::infinity();
}

void spawn_link(Battle& battle, std::string_view id, CrimsonChains& chains) {
  const std::optional<Point> target = link_target(battle, id, chains.links_spawned);
  if (!target) return;
  const double angle = chains.links_spawned * kGoldenAngle;
  const ArenaState& arena = battle.state.arena.state;
  const double travelled = std::fmin(travelled_from_edge(target->x, std::cos(angle), arena.width),
                                     travelled_from_edge(target->y, std::sin(angle), arena.height));
  const double back = std::isfinite(travelled) ? std::fmax(travelled, 0.0) : 0.0;
  spawn_round(battle, id,
              {.at = point_along(*target, angle, -back),
               .angle = angle,
               .speed = kLinkSpeed,
               .radius = kLinkRadius,
               .kind = std::string(kLinkKind),
               .max_age_ms = kLinkLifeMs});
  chains.links_spawned = saturating_add(chains.links_spawned, 1);
}

void spawn_due_links(Battle& battle) {
  battle.state.crimson_chains.retain([&](const std::string& id, CrimsonChains& chains) {
    chains.remaining_ms -= kTickMs;
    chains.spawn_timer_ms -= kTickMs;
    if (chains.remaining_ms <= 0.0) return false;
    for (CatchUp rounds; chains.spawn_timer_ms <= 0.0 && rounds.next();) {
      spawn_link(battle, id, chains);
      chains.spawn_timer_ms += kLinkIntervalMs;
    }
    return true;
  });
}

void slow_those_touched(Battle& battle) {
  std::vector<const FriendlyProjectile*> links;
  for (const FriendlyProjectile& round : battle.state.friendly_projectiles) {
    if (round.active && round.kind == kLinkKind) links.push_back(&round);
  }
  if (links.empty()) return;

  const auto slow_if_touched = [&](const Target& target) {
    const bool touched = std::ranges::any_of(links, [&](const FriendlyProjectile* link) {
      return distance(target.at, position_of(*link)) <= link->radius + kSlowReach &&
             !on_side_of(battle, link->source_id ? std::string_view(*link->source_id) : std::string_view(), target);
    });
    if (touched) battle.state.vampire_chain_slow.insert(target.id, kSlowMs);
  };
  for (const Target& unit : deployed_targets(battle)) slow_if_touched(unit);
  for (const Target& fighter : fighter_targets(battle)) slow_if_touched(fighter);
}

}  // namespace

void vampire::start_crimson_chains(Battle& battle, std::string_view id) {
  if (find_body(battle, id)) emit_vampire_flash(battle, id, "Crimson Chains", proj_pos(battle, id), 0.0);
  spawn_link(battle, id,
             battle.state.crimson_chains.insert(id, {.remaining_ms = kChainsMs, .spawn_timer_ms = kLinkIntervalMs}));
}

void vampire::update_crimson_chains(Battle& battle) {
  spawn_due_links(battle);
  count_down(battle.state.vampire_chain_slow, kTickMs);
  slow_those_touched(battle);
}

}  // namespace game::simulation
