// The short-lived effects that a frame's events call for, and the trails of sniper shots. Pure presentation.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "client/src/scenes/battle/lookup.hpp"
#include "game/src/utils/ordered_map.hpp"

namespace client::scenes::battle {

namespace fx {

struct Hit {
  std::string weapon;        // empty when unknown
  std::string source_class;  // likewise; the operator is "maid"
  double angle = 0.0;
  double jitter = 0.0;  // in [0, 1), fixed by the hit's place and angle
  HitKind kind = HitKind::Normal;
};
struct DamageNumber {
  double amount = 0.0;
  double scale = 1.0;  // the combo's hitstun scaling
  bool finisher = false;
};
struct Blood {
  double angle = 0.0;
  double jitter = 0.0;
};
struct BlockSpark {
  double angle = 0.0;
};
struct ParryFlash {};
struct Blast {
  double radius = 0.0;
};
struct GrazeSpark {};
struct TechFlash {
  double angle = 0.0;
};
struct DirectionalImpact {
  double angle = 0.0;
};
struct MoveText {
  std::string text;
};
struct GrabFlash {};
struct PokerFlash {};
struct PantyFlash {};
struct WitchCharging {};
struct ChargeReady {};
struct UnblockableTell {};
struct ChargeBreak {
  double angle = 0.0;
};
struct ArtilleryMarker {
  double radius = 0.0;
};
struct OrbitalMarker {
  double radius = 0.0;
};
struct OrbitalImpact {
  double radius = 0.0;
};
struct DeathBurst {};
struct DeathMark {};
struct PerfectLinkFlash {};
struct LinkWindow {
  double angle = 0.0;
};
struct PassataSotto {
  double angle = 0.0;
};
struct CriticalFlash {};
struct ShadowGuard {};

}  // namespace fx

using FxKind =
    std::variant<fx::Hit, fx::DamageNumber, fx::Blood, fx::BlockSpark, fx::ParryFlash, fx::Blast, fx::GrazeSpark,
                 fx::TechFlash, fx::DirectionalImpact, fx::MoveText, fx::GrabFlash, fx::PokerFlash, fx::PantyFlash,
                 fx::WitchCharging, fx::ChargeReady, fx::UnblockableTell, fx::ChargeBreak, fx::ArtilleryMarker,
                 fx::OrbitalMarker, fx::OrbitalImpact, fx::DeathBurst, fx::DeathMark, fx::PerfectLinkFlash,
                 fx::LinkWindow, fx::PassataSotto, fx::CriticalFlash, fx::ShadowGuard>;

struct Fx {
  FxKind kind;
  double x = 0.0;  // world units
  double y = 0.0;
  double age = 0.0;  // ms
  double life = 0.0;
};

struct TracerTrail {
  static constexpr double kLifeMs = 190.0;

  Vec2 start;  // where the shot was first seen
  Vec2 head;
  double angle = 0.0;
  double speed = 0.0;     // world units a second
  double age = 0.0;       // ms since the shot was last seen
  bool plain = false;     // not a Barrett shot
  bool advanced = false;  // the head has flown its one further tick since the shot vanished
};

struct FxSystem {
  static constexpr std::size_t kMaxEffects = 256;

  std::vector<Fx> effects;  // oldest first
  std::vector<TracerTrail> trails;
  game::utils::OrderedMap<Vec2> last_pos;  // places the death of a body that has already left the frame

  // The oldest effect makes room when the list is full.
  void push(FxKind kind, Vec2 at, double life_ms);
  // Once for each tick. Events in fogged rooms show nothing.
  void spawn_from_events(const ServerFrame& frame, const ArenaState* arena);
  void track_barrett(std::span<const protocol::ServerFrameProjectile> projectiles);
  void age(double dt);
};

}  // namespace client::scenes::battle
