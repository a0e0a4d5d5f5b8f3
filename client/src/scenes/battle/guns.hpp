// Where each unit's floating gun points, and how it kicks. Times are app times in ms.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "client/src/geometry.hpp"
#include "game/src/utils/ordered_map.hpp"
#include "protocol/src/frame.hpp"

namespace client::scenes::battle {

struct AimAngle {
  static constexpr double kLifeMs = 900.0;  // after the last update

  double angle = 0.0;
  double since = 0.0;  // when the gun came out
  double updated = 0.0;
};

// A round already counted, so that it kicks once however many frames show it.
struct SeenShot {
  Vec2 position;
  double angle = 0.0;
  double seen_at = 0.0;
};

struct GunRecoil {
  std::vector<SeenShot> shots;
  double kick = 0.0;  // radians, at the last shot
  double last_kick_at = -std::numeric_limits<double>::infinity();
  std::uint32_t shot_count = 0;  // within the running burst, from 0
};

struct Guns {
  game::utils::OrderedMap<AimAngle> aim_angles;  // by unit id
  game::utils::OrderedMap<GunRecoil> recoil;

  void aim(std::string_view unit_id, double angle, double now);
  // Rounds still near their owner point and kick the gun.
  void track_shots(const protocol::ServerFrame& frame, double now);
  void expire(double now);
};

}  // namespace client::scenes::battle
