// Panty Change: six panties circle her, sting whoever touches them, and leave as a volley on a second press.
// Each is shown by a marker round that follows it.
#include <algorithm>
#include <cmath>
#include <string>

#include "game/src/simulation/classes/witch/internal.hpp"

namespace game::simulation {
namespace {

using namespace witch;

constexpr std::string_view kMarkerKind = "witch_panty";
constexpr double kMarkerLifeMs = 9500.0;
constexpr double kMarkerTolerance = 1.0;
constexpr double kPantyRadius = 8.0;

constexpr int kPanties = 6;
constexpr double kOrbitHeat = 75.0;
constexpr double kOrbitLifeMs = 8000.0;
constexpr double kOrbitFlashMs = 780.0;
constexpr double kOrbitRadius = 38.0;
constexpr double kSpin = 0.056;  // radians per tick

constexpr double kWindupMs = 250.0;
constexpr double kDrawIn = 1.536;  // per tick
constexpr double kTightestRadius = 14.0;
constexpr double kShotIntervalMs = 120.0;
constexpr double kShotSpeed = 540.0;
constexpr double kShotDamage = 14.0;
constexpr double kShotLifeMs = 2000.0;

constexpr double kContactRadius = 23.0;
constexpr double kContactDamage = 6.0;
constexpr double kContactCooldownMs = 250.0;

PantyTarget* first_alive(WitchPanties& orbit) {
  const auto found = std::ranges::find_if(orbit.targets, &PantyTarget::alive);
  return found == orbit.targets.end() ? nullptr : &*found;
}

void use_up(Battle& battle, std::string_view id, PantyTarget& panty) {
  panty.alive = false;
  auto& rounds = battle.state.friendly_projectiles;
  const auto marker = std::ranges::find_if(rounds, [&](const FriendlyProjectile& round) {
    return is_round_of(round, id, kMarkerKind) && distance(position_of(round), position_of(panty)) < kMarkerTolerance;
  });
  if (marker != rounds.end()) marker->active = false;
}

void run_timers(WitchPanties& orbit) {
  orbit.remaining_ms -= kTickMs;
  if (orbit.contact_cd_ms > 0.0) orbit.contact_cd_ms = std::fmax(orbit.contact_cd_ms - kTickMs, 0.0);
  if (orbit.firing && orbit.pull_ms > 0.0) orbit.pull_ms = std::fmax(orbit.pull_ms - kTickMs, 0.0);
}

// The n-th live marker follows the n-th live panty.
void spin(Battle& battle, std::string_view id, WitchPanties& orbit, Point centre) {
  auto& rounds = battle.state.friendly_projectiles;
  auto marker = rounds.begin();
  for (PantyTarget& panty : orbit.targets) {
    if (!panty.alive) continue;
    panty.angle += kSpin;
    if (orbit.firing) panty.radius = std::fmax(panty.radius - kDrawIn, kTightestRadius);
    const Point at = point_along(centre, panty.angle, panty.radius);
    panty.x = at.x;
    panty.y = at.y;

    marker = std::find_if(marker, rounds.end(), [&](const FriendlyProjectile& round) {
      return round.active && is_round_of(round, id, kMarkerKind);
    });
    if (marker == rounds.end()) continue;
    marker->x = at.x;
    marker->y = at.y;
    ++marker;
  }
}

void fire_due_shots(Battle& battle, std::string_view id, WitchPanties& orbit) {
  orbit.fire_timer_ms -= kTickMs;
  for (CatchUp rounds; orbit.fire_timer_ms <= 0.0 && rounds.next();) {
    PantyTarget* panty = first_alive(orbit);
    if (!panty) return;
    orbit.fire_timer_ms += kShotIntervalMs;
    use_up(battle, id, *panty);
    const Point at = position_of(*panty);
    const double angle = angle_to(at, {orbit.aim_x, orbit.aim_y});
    spawn_round(battle, id, {at, angle, kShotSpeed, kShotDamage, kPantyRadius, "witch_panty_shot", kShotLifeMs});
    emit_witch_flash(battle, id, "Panty", at, angle);
  }
}

void sting_on_contact(Battle& battle, std::string_view id, WitchPanties& orbit) {
  for (PantyTarget& panty : orbit.targets) {
    if (!panty.alive) continue;
    const std::optional<Target> target = nearest_opposing(battle, id, position_of(panty), kContactRadius);
    if (!target) continue;
    orbit.contact_cd_ms = kContactCooldownMs;
    use_up(battle, id, panty);
    hurt(battle, *target, kContactDamage);
    show_damage(battle, *target, kContactDamage);
    emit_witch_flash(battle, id, "Panty", position_of(panty), 0.0);
    return;
  }
}

// False when the orbit is over.
bool advance_orbit(Battle& battle, std::string_view id, WitchPanties& orbit) {
  if (!deployed_body(battle, id)) return false;
  run_timers(orbit);
  spin(battle, id, orbit, proj_pos(battle, id));
  if (orbit.firing && orbit.pull_ms <= 0.0) fire_due_shots(battle, id, orbit);
  if (orbit.contact_cd_ms <= 0.0) sting_on_contact(battle, id, orbit);
  return first_alive(orbit) && (orbit.remaining_ms > 0.0 || orbit.firing);
}

}  // namespace

void witch::start_panty_orbit(Battle& battle, std::string_view id, Point origin, double angle) {
  WitchPanties orbit{.remaining_ms = kOrbitLifeMs};
  for (int i = 0; i < kPanties; ++i) {
    const double bearing = i * kTau / kPanties;
    const Point at = point_along(origin, bearing, kOrbitRadius);
    orbit.targets.push_back({.x = at.x, .y = at.y, .alive = true, .angle = bearing, .radius = kOrbitRadius});
    spawn_round(battle, id,
                {.at = at, .radius = kPantyRadius, .kind = std::string(kMarkerKind), .max_age_ms = kMarkerLifeMs});
  }
  battle.state.witch_panties.insert(id, std::move(orbit));
  add_witch_overheat(battle, id, kOrbitHeat);
  emit_move_flash(battle, id, kStyle, {"Panty Change", "C", origin, angle, kOrbitFlashMs});
}

void witch::aim_panty_volley(Battle& battle, std::string_view id, WitchPanties& orbit, Point origin, Point aim) {
  if (!first_alive(orbit)) return;
  orbit.aim_x = aim.x;
  orbit.aim_y = aim.y;
  if (std::exchange(orbit.firing, true)) return;
  orbit.pull_ms = kWindupMs;
  orbit.fire_timer_ms = 0.0;
  emit_witch_flash(battle, id, "Panty Volley", origin, angle_to(origin, aim));
}

void witch::update_panty_orbits(Battle& battle) {
  battle.state.witch_panties.retain([&](const std::string& id, WitchPanties& orbit) {
    const bool goes_on = advance_orbit(battle, id, orbit);
    if (!goes_on) remove_rounds(battle, id, kMarkerKind);
    return goes_on;
  });
}

}  // namespace game::simulation
