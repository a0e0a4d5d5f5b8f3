// The animation book: which pose each unit and fighter is in, for how long, which way it looks, and where it has been.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

#include "client/src/geometry.hpp"
#include "game/src/utils/ordered_map.hpp"
#include "protocol/src/frame.hpp"

namespace client::gfx {

enum class AnimState : std::uint8_t {
  Idle,
  Walk,
  MeleeA,
  MeleeB,
  MeleeC,
  Stagger,
  SpecialA,
  SpecialAR2,
  SpecialAR3,
  SpecialB,
  SpecialBSlam,
  SpecialBJump,
  SpecialBDet,
  SpecialC,
  SpecialCWhiff,
  Super,
  SuperStance,
  SuperRev,
  Install,
  InstallMove,
  Taunt,
  Locomotion,  // only ever requested: the book chooses between Idle and Walk
};

AnimState state_for_special_slot(std::string_view slot);
// The state plays the animation named art id + "_" + suffix.
std::string_view animation_suffix(AnimState state);

// The swing that shows what a unit is doing: its last one that is not recovering, else its last.
const protocol::ServerFrameSwing* leading_swing(const protocol::ServerFrame& frame, std::string_view id);

struct UnitAnim {
  AnimState state = AnimState::Idle;
  double elapsed_ms = 0.0;           // in this state
  std::optional<std::uint64_t> seq;  // of the special last seen
  Vec2 last_position;
  double move_angle = 0.0;
  double linger_ms = 0.0;     // a finished attack pose has been held this long
  double walk_stop_ms = 0.0;  // a walker has stood still this long
  bool flip = false;          // looks to the screen's left
  bool moving = false;
  bool motorbike = false;
};

// What one body is doing in the frame being shown.
struct AnimRequest {
  AnimState state = AnimState::Locomotion;
  const protocol::ServerFrameSwing* swing = nullptr;
  const protocol::ActiveSpecial* special = nullptr;
  Vec2 position;
  double facing = 0.0;
  bool ignores_special_angle = false;
  bool motorbike = false;
};

class AnimBook {
 public:
  // Once for each drawn frame, which may show the same tick again. `view_yaw` is the 3D camera's, else 0.
  void update(const protocol::ServerFrame& frame, double view_yaw, double dt);

  // Null for a body that has not been seen.
  const UnitAnim* find(std::string_view id) const { return units_.find(id); }
  // Where the unit was this long ago, as far as its trail reaches.
  std::optional<Vec2> ghost_pos(std::string_view id, double delay_ms) const;
  double view_yaw() const { return view_yaw_; }

 private:
  struct TrailPoint {
    double time = 0.0;
    Vec2 position;
  };

  void apply(std::string_view id, const AnimRequest& request, double dt);
  void extend_trail(std::string_view id, Vec2 position);

  std::optional<std::uint64_t> last_tick_;
  bool tick_is_new_ = false;
  game::utils::OrderedMap<UnitAnim> units_;
  game::utils::OrderedMap<std::deque<TrailPoint>> trails_;  // oldest first
  double view_yaw_ = 0.0;
  double clock_ = 0.0;  // ms
};

}  // namespace client::gfx
