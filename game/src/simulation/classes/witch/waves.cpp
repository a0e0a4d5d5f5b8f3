// Her expanding waves, which catch each target once, teammates too: the super's stun and the heat burst's shove.
#include <algorithm>
#include <cmath>
#include <string>

#include "game/src/simulation/classes/witch/internal.hpp"
#include "game/src/simulation/specials/supers.hpp"

namespace game::simulation {
namespace {

using namespace witch;

constexpr double kWaveReach = 320.0;
constexpr double kPantyFlashMs = 1000.0;
constexpr double kPantyFlashStaggerMs = 900.0;
constexpr double kSuperPoseMs = 900.0;

constexpr std::string_view kBurstKind = "witch_heat_burst";
constexpr double kBurstMs = 260.0;
constexpr double kWeakestPush = 90.0;
constexpr double kPushRange = 240.0;

// Grows the wave by a tick and offers it every new target within it. False once it is full grown.
bool spread(Battle& battle, std::string_view id, auto& wave, double life_ms, auto catches) {
  wave.elapsed_ms += kTickMs;
  const double progress = std::fmin(wave.elapsed_ms / life_ms, 1.0);
  wave.radius = kWaveReach * progress;
  for (const Target& target : collect_targets(battle, id, Teammates::Hit)) {
    if (std::ranges::count(wave.hit_ids, target.id) > 0) continue;
    if (distance(position_of(wave), target.at) <= wave.radius && catches(target)) wave.hit_ids.push_back(target.id);
  }
  return progress < 1.0;
}

// Only the front half pushes. A target at the very centre goes the way the burst faces.
bool shove(Battle& battle, const WitchHeatBurst& burst, const Target& target) {
  const Point centre = position_of(burst);
  const double angle = distance(centre, target.at) < 1.0 ? burst.angle : angle_to(centre, target.at);
  if (std::fabs(wrap_angle(angle - burst.angle)) > kPi / 2.0) return false;
  move_target(battle, target, battle.state.arena.apply_knockback(target.at, angle, burst.push));
  return true;
}

}  // namespace

std::optional<double> witch_heat_burst_power(const Battle& battle, std::string_view id) {
  const WitchHeatBurst* burst = battle.state.witch_heat_burst.find(id);
  if (!burst) return std::nullopt;
  return bounded((burst->push - kWeakestPush) / kPushRange, 0.0, 1.0);
}

void witch::update_heat_bursts(Battle& battle) {
  battle.state.witch_heat_burst.retain([&](const std::string& id, WitchHeatBurst& burst) {
    if (!spread(battle, id, burst, kBurstMs, [&](const Target& target) { return shove(battle, burst, target); })) {
      remove_rounds(battle, id, kBurstKind);
      return false;
    }
    auto& rounds = battle.state.friendly_projectiles;
    const auto shown = std::ranges::find_if(rounds, [&](const auto& it) { return is_round_of(it, id, kBurstKind); });
    if (shown != rounds.end()) shown->radius = burst.radius;
    return true;
  });
}

// She waits out a whole freeze even when her build cancels it.
void activate_witch_super(Battle& battle, std::string_view id) {
  battle.state.projections.spend_super_meter(id);
  battle.schedule(WitchPantyFlashStart{std::string(id)}, kSuperFreezeMs);
}

void fire_timer(Battle& battle, const WitchPantyFlashStart& start) {
  if (!find_body(battle, start.unit_id)) return;
  const Point at = proj_pos(battle, start.unit_id);
  battle.state.witch_panty_flash.insert(start.unit_id, {.x = at.x, .y = at.y});
  emit_move_flash(battle, start.unit_id, kStyle, {"Panty Flash", "SUPER", at, 0.0, kSuperPoseMs});
}

void witch::update_panty_flashes(Battle& battle) {
  battle.state.witch_panty_flash.retain([&](const std::string& id, WitchPantyFlash& wave) {
    return spread(battle, id, wave, kPantyFlashMs, [&](const Target& target) {
      stagger_target(battle, target, kPantyFlashStaggerMs);
      return true;
    });
  });
}

}  // namespace game::simulation
