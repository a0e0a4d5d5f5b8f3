#include "client/src/gfx/anim.hpp"

#include <array>
#include <cmath>

namespace client::gfx {
namespace {

using protocol::ServerFrame;
using protocol::ServerFrameUnit;

constexpr double kTrailMs = 450.0;
constexpr double kMovingDistance = 0.15;  // between two ticks
constexpr double kLingerMs = 192.0;
constexpr double kLongFinishedMs = 600000.0;  // any one-shot animation shows its last frame by then
constexpr double kWalkStopMs = 150.0;
constexpr double kShortestWalkMs = 200.0;
constexpr double kSidewaysCosine = 0.3;  // nearer to straight up or down, a body keeps the side it had
constexpr double kInstallWindUpMs = 900.0;

struct StateNames {
  std::string_view suffix;
  std::string_view special_slot = {};
};

constexpr std::array<StateNames, static_cast<std::size_t>(AnimState::Locomotion) + 1> kStateNames{{
    {"idle"},
    {"walk"},
    {"melee_a"},
    {"melee_b"},
    {"melee_c"},
    {"stagger"},
    {"special_a", "A"},
    {"special_a", "A_R2"},
    {"special_a", "A_R3"},
    {"special_b", "B"},
    {"special_b", "B_SLAM"},
    {"special_b", "B_JUMP"},
    {"special_b_det", "B_DET"},
    {"special_c", "C"},
    {"special_c_whiff", "C_WHIFF"},
    {"super", "SUPER"},
    {"super", "SUPER_STANCE"},
    {"super", "SUPER_REV"},
    {"install"},
    {"install_move"},
    {"taunt"},
    {"idle"},
}};

bool is_attack_pose(AnimState state) {
  return state >= AnimState::MeleeA && state <= AnimState::SpecialCWhiff && state != AnimState::Stagger;
}

enum class Footing : std::uint8_t { Steady, Staggered };

AnimRequest request_for_body(const ServerFrame& frame, std::string_view id, Footing footing) {
  AnimRequest request{.swing = leading_swing(frame, id), .special = frame.active_specials.find(id)};
  if (request.special) {
    request.state = state_for_special_slot(request.special->slot);
  } else if (footing == Footing::Staggered) {
    request.state = AnimState::Stagger;
  } else if (request.swing) {
    const std::string& level = request.swing->chain_level;
    request.state = level == "C" ? AnimState::MeleeC : level == "B" ? AnimState::MeleeB : AnimState::MeleeA;
  }
  return request;
}

AnimRequest request_for_unit(const ServerFrame& frame, const ServerFrameUnit& unit) {
  AnimRequest request = request_for_body(frame, unit.id, unit.staggered ? Footing::Staggered : Footing::Steady);
  request.position = position_of(unit);
  request.facing = unit.facing;
  request.motorbike = unit.motorbike;
  request.ignores_special_angle =
      request.state == AnimState::SuperRev || (request.state == AnimState::Super && unit.uncrowning_ms);
  if (unit.hp <= 0.0) {
    request.state = AnimState::Idle;
  } else if (unit.uncrowning_ms >= kInstallWindUpMs) {
    request.state = AnimState::Install;
  } else if (unit.assassin && unit.assassin->taunt_progress > 0.0) {
    request.state = AnimState::Taunt;
  }
  return request;
}

void track_movement(UnitAnim& anim, const AnimRequest& request) {
  const Vec2 step = request.position - anim.last_position;
  anim.moving = step.length() > kMovingDistance;
  if (anim.moving) anim.move_angle = step.angle();
  anim.last_position = request.position;
  anim.motorbike = request.motorbike;
}

// Poses outlast their cause a little, so that a chain of attacks or a stutter step does not flicker through Idle.
AnimState settle_state(UnitAnim& anim, AnimState requested, double dt) {
  const bool at_rest = requested == AnimState::Locomotion && !anim.moving;
  if (at_rest && is_attack_pose(anim.state)) {
    if (anim.linger_ms == 0.0) anim.elapsed_ms = kLongFinishedMs;
    anim.linger_ms += dt;
    return anim.linger_ms <= kLingerMs ? anim.state : AnimState::Idle;
  }
  anim.linger_ms = 0.0;
  if (at_rest && anim.state == AnimState::Walk) {
    anim.walk_stop_ms += dt;
    const bool walks_on = anim.walk_stop_ms <= kWalkStopMs || anim.elapsed_ms + dt < kShortestWalkMs;
    return walks_on ? AnimState::Walk : AnimState::Idle;
  }
  anim.walk_stop_ms = 0.0;
  if (requested == AnimState::Locomotion) return anim.moving ? AnimState::Walk : AnimState::Idle;
  return requested == AnimState::Install && anim.moving ? AnimState::InstallMove : requested;
}

bool looks_left(const UnitAnim& anim, const AnimRequest& request, AnimState state, double view_yaw) {
  const auto rightward = [&](double angle) { return std::cos(view_yaw + angle); };
  if (!request.ignores_special_angle && request.special && request.special->angle) {
    return rightward(*request.special->angle) < 0.0;
  }
  if (request.swing) return request.swing->recovering ? anim.flip : rightward(request.swing->angle) < 0.0;
  if (state == AnimState::Stagger) return anim.flip;
  if (std::fabs(rightward(request.facing)) > kSidewaysCosine) return rightward(request.facing) < 0.0;
  if (anim.moving && std::fabs(rightward(anim.move_angle)) > kSidewaysCosine) return rightward(anim.move_angle) < 0.0;
  return anim.flip;
}

}  // namespace

AnimState state_for_special_slot(std::string_view slot) {
  for (std::size_t i = 0; i < kStateNames.size(); ++i) {
    if (!slot.empty() && kStateNames[i].special_slot == slot) return static_cast<AnimState>(i);
  }
  return AnimState::SpecialA;
}

std::string_view animation_suffix(AnimState state) { return kStateNames[static_cast<std::size_t>(state)].suffix; }

const protocol::ServerFrameSwing* leading_swing(const ServerFrame& frame, std::string_view id) {
  const protocol::ServerFrameSwing* leading = nullptr;
  for (const auto& swing : frame.swings) {
    if (swing.source_id == id && (!leading || leading->recovering || !swing.recovering)) leading = &swing;
  }
  return leading;
}

void AnimBook::update(const ServerFrame& frame, double view_yaw, double dt) {
  view_yaw_ = view_yaw;
  tick_is_new_ = last_tick_ != frame.tick;
  last_tick_ = frame.tick;
  clock_ += dt;

  for (const ServerFrameUnit& unit : frame.units) {
    if (!unit.deployed) continue;
    extend_trail(unit.id, position_of(unit));
    apply(unit.id, request_for_unit(frame, unit), dt);
  }
  for (const protocol::ServerFrameFighter& fighter : frame.fighters) {
    if (fighter.hp <= 0.0) continue;
    AnimRequest request =
        request_for_body(frame, fighter.id, fighter.stagger_timer > 0.0 ? Footing::Staggered : Footing::Steady);
    request.position = position_of(fighter);
    request.facing = fighter.facing_angle;
    apply(fighter.id, request, dt);
  }
  units_.retain([&](const std::string& id, const auto&) { return frame.find_unit(id) || frame.find_fighter(id); });
  trails_.retain([&](const std::string& id, const auto&) { return frame.find_unit(id) != nullptr; });
}

void AnimBook::apply(std::string_view id, const AnimRequest& request, double dt) {
  UnitAnim& anim = units_.find_or_insert(id, {.last_position = request.position});
  if (tick_is_new_) track_movement(anim, request);

  const bool breaks_on_moving =
      anim.state == AnimState::SpecialA || anim.state == AnimState::SpecialB || anim.state == AnimState::SpecialC;
  if (anim.moving && breaks_on_moving) {
    anim.state = AnimState::Walk;
    anim.elapsed_ms = 0.0;
  }

  const AnimState state = settle_state(anim, request.state, dt);
  anim.flip = looks_left(anim, request, state, view_yaw_);

  std::optional<std::uint64_t> seq;
  if (request.special) seq = request.special->seq;
  const bool cast_again = seq && anim.seq && seq != anim.seq;
  anim.elapsed_ms = state == anim.state && !cast_again ? anim.elapsed_ms + dt : 0.0;
  anim.state = state;
  anim.seq = seq;
}

void AnimBook::extend_trail(std::string_view id, Vec2 position) {
  std::deque<TrailPoint>& trail = trails_[id];
  trail.push_back({clock_, position});
  while (trail.front().time < clock_ - kTrailMs) trail.pop_front();
}

std::optional<Vec2> AnimBook::ghost_pos(std::string_view id, double delay_ms) const {
  const std::deque<TrailPoint>* trail = trails_.find(id);
  if (!trail) return std::nullopt;
  const double then = clock_ - delay_ms;
  const TrailPoint* earlier = nullptr;
  for (const TrailPoint& point : *trail) {
    if (point.time >= then) {
      if (!earlier) return point.position;
      return lerp(earlier->position, point.position, (then - earlier->time) / (point.time - earlier->time));
    }
    earlier = &point;
  }
  return trail->back().position;
}

}  // namespace client::gfx
