#include "game/src/simulation/specials/knife.hpp"

#include <algorithm>

#include "game/src/simulation/combat/verbs.hpp"
#include "game/src/simulation/specials/class_moves.hpp"

namespace game::simulation {
namespace {

constexpr const char* kFlyingKind = "assassin_knife";
constexpr const char* kGroundedKind = "assassin_knife_grounded";

constexpr double kRadius = 6.0;
constexpr double kSpeed = 650.0;  // when its move names none
constexpr double kFlightMs = 400.0;
constexpr double kGroundMs = 6000.0;
constexpr double kRoundLifeMs = 6900.0;  // outlasts both, so the record decides when the knife goes
constexpr double kStrikeReach = 50.0;
constexpr double kStrikeStunMs = 400.0;

bool is_knife_of(const FriendlyProjectile& round, std::string_view unit_id) {
  return is_round_of(round, unit_id, kFlyingKind) || is_round_of(round, unit_id, kGroundedKind);
}

KnifeInFlight following(const FriendlyProjectile& round, double elapsed_ms) {
  return {round.x, round.y, round.vx, round.vy, elapsed_ms};
}

// Whether the knife stays on the field.
bool age_knife(KnifeInFlight& knife, FriendlyProjectile& round) {
  if (knife.grounded) {
    knife.grounded_ms += kTickMs;
    round.active = knife.grounded_ms < kGroundMs;
    return round.active;
  }
  const double elapsed_ms = knife.elapsed_ms + kTickMs;
  const bool lands = elapsed_ms >= kFlightMs;
  if (lands) {
    round.vx = round.vy = 0.0;
    round.kind = kGroundedKind;
  }
  knife = following(round, elapsed_ms);
  knife.grounded = lands;
  return true;
}

}  // namespace

void throw_knife(Battle& battle, Knives& knives, std::string_view unit_id, const SpecialMoveDef& def, Point origin,
                 double angle) {
  const FriendlyProjectile& round =
      spawn_round(battle, unit_id,
                  {origin, angle, def.projectile_speed.value_or(kSpeed), def.projectile_damage.value_or(0.0), kRadius,
                   kFlyingKind, kRoundLifeMs});
  knives.insert(unit_id, following(round, 0.0));
}

Point teleport_to_knife(Battle& battle, Knives& knives, std::string_view unit_id) {
  const Point at = position_of(knives.take(unit_id).value());
  std::erase_if(battle.state.friendly_projectiles,
                [&](const FriendlyProjectile& round) { return is_knife_of(round, unit_id); });
  battle.state.projections.move_projection(unit_id, at.x, at.y);
  return at;
}

bool strike_at_knife(Battle& battle, std::string_view unit_id, Point at) {
  const std::optional<Target> victim =
      nearest_target(collect_targets(battle, unit_id, Teammates::Hit), at, kStrikeReach);
  if (!can_be_grabbed(battle, victim)) return false;
  strike(battle, *victim, kKnifeStrikeDamage, kStrikeStunMs);
  show_damage(battle, *victim, kKnifeStrikeDamage);
  return true;
}

void update_knives(Battle& battle, Knives& knives) {
  std::vector<FriendlyProjectile>& rounds = battle.state.friendly_projectiles;
  knives.retain([&](const std::string& unit_id, KnifeInFlight& knife) {
    const auto round = std::ranges::find_if(
        rounds, [&](const FriendlyProjectile& it) { return it.active && is_knife_of(it, unit_id); });
    return round != rounds.end() && age_knife(knife, *round);
  });
}

}  // namespace game::simulation
