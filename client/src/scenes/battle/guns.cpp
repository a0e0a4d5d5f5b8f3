#include "client/src/scenes/battle/guns.hpp"

#include <algorithm>
#include <cmath>

#include "client/src/lists.hpp"

namespace client::scenes::battle {
namespace {

constexpr double kMuzzleReach = 170.0;  // a round further from its owner says nothing about the gun
constexpr double kSameShotRadians = 0.02;
constexpr double kSameShotSetback = 6.0;
constexpr double kShotMemoryMs = 400.0;
constexpr double kBurstGapMs = 400.0;
constexpr double kRecoilMemoryMs = 4000.0;

struct Kick {
  double decay_ms = 0.0;
  double cap = 0.0;
  double per_shot = 0.0;
};

constexpr NamedRow<Kick> kKicks[] = {
    {"sniper_barrett", {320, 0.14, 0.14}},
    {"sniper", {260, 0.1, 0.1}},
    {"smg", {150, 0.16, 0.035}},
    {"uzi", {120, 0.22, 0.05}},
};

void count_shot(GunRecoil& gun, const Kick& kick, const SeenShot& shot) {
  const auto known = std::ranges::find_if(gun.shots, [&](const SeenShot& seen) {
    return std::fabs(game::utils::wrap_angle(seen.angle - shot.angle)) <= kSameShotRadians &&
           dot(shot.position - seen.position, direction(shot.angle)) >= -kSameShotSetback;
  });
  if (known != gun.shots.end()) {
    *known = shot;
    return;
  }
  gun.shots.push_back(shot);
  const double pause = shot.seen_at - gun.last_kick_at;
  gun.kick = std::min(kick.cap, std::exp(-pause / kick.decay_ms) * gun.kick + kick.per_shot);
  gun.shot_count = pause > kBurstGapMs ? 0 : gun.shot_count + 1;
  gun.last_kick_at = shot.seen_at;
}

}  // namespace

void Guns::aim(std::string_view unit_id, double angle, double now) {
  AimAngle& entry = aim_angles.find_or_insert(unit_id, {.since = now});
  entry.angle = angle;
  entry.updated = now;
}

void Guns::track_shots(const protocol::ServerFrame& frame, double now) {
  for (const protocol::ServerFrameProjectile& round : frame.friendly_projectiles) {
    if (!round.kind || !round.source_id) continue;
    const auto kick = look_up(kKicks, *round.kind);
    const protocol::ServerFrameUnit* owner = frame.find_unit(*round.source_id);
    if (!kick || !owner || (position_of(round) - position_of(*owner)).length() > kMuzzleReach) continue;
    const double angle = std::atan2(round.vy, round.vx);
    aim(owner->id, angle, now);
    count_shot(recoil[owner->id], *kick, {position_of(round), angle, now});
  }
}

void Guns::expire(double now) {
  aim_angles.retain([&](const auto&, const AimAngle& entry) { return now - entry.updated < AimAngle::kLifeMs; });
  recoil.retain([&](const auto&, GunRecoil& gun) {
    std::erase_if(gun.shots, [&](const SeenShot& shot) { return now - shot.seen_at > kShotMemoryMs; });
    return !gun.shots.empty() || now - gun.last_kick_at < kRecoilMemoryMs;
  });
}

}  // namespace client::scenes::battle
