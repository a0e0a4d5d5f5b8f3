// The short-lived things in a frame: swings, bullets, projectiles, placements, special-move animations and combos.
#pragma once

#include "protocol/src/wire.hpp"

namespace protocol {

// A melee swing that is active or in recovery.
struct ServerFrameSwing {
  std::string source_id;
  double x = 0.0;
  double y = 0.0;
  double angle = 0.0;      // of the arc's centre line
  double arc_width = 0.0;  // half the swept angle
  double range = 0.0;
  double progress = 0.0;    // elapsed over duration, not clamped
  std::string weapon_type;  // a weapon kind, "special", "whip_special" or empty
  std::string chain_level;
  double swing_direction = 0.0;  // +1 or -1
  bool recovering = false;
  bool frozen = false;
  bool unblockable = false;

  bool operator==(const ServerFrameSwing&) const = default;
  static void describe(auto& table) {
    table.record("ServerFrameSwing");
    table.required("sourceId", &ServerFrameSwing::source_id);
    table.required("x", &ServerFrameSwing::x);
    table.required("y", &ServerFrameSwing::y);
    table.required("angle", &ServerFrameSwing::angle);
    table.required("arcWidth", &ServerFrameSwing::arc_width);
    table.required("range", &ServerFrameSwing::range);
    table.required("progress", &ServerFrameSwing::progress);
    table.required("weaponType", &ServerFrameSwing::weapon_type);
    table.required("chainLevel", &ServerFrameSwing::chain_level);
    table.required("swingDirection", &ServerFrameSwing::swing_direction);
    table.required("recovering", &ServerFrameSwing::recovering);
    table.defaulted("frozen", &ServerFrameSwing::frozen, Omit::WhenEmpty);
    table.defaulted("unblockable", &ServerFrameSwing::unblockable, Omit::WhenEmpty);
  }
};

// An enemy bullet.
struct ServerFrameBullet {
  double x = 0.0;
  double y = 0.0;
  double vx = 0.0;  // world units a second
  double vy = 0.0;
  double radius = 0.0;

  bool operator==(const ServerFrameBullet&) const = default;
  static void describe(auto& table) {
    table.record("ServerFrameBullet");
    table.required("x", &ServerFrameBullet::x);
    table.required("y", &ServerFrameBullet::y);
    table.required("vx", &ServerFrameBullet::vx);
    table.required("vy", &ServerFrameBullet::vy);
    table.required("radius", &ServerFrameBullet::radius);
  }
};

// A player-side projectile.
struct ServerFrameProjectile {
  double x = 0.0;
  double y = 0.0;
  double vx = 0.0;  // world units a second
  double vy = 0.0;
  double radius = 0.0;
  std::optional<bool> bouncy;
  std::optional<bool> is_semtex;
  std::optional<std::string> kind;
  std::optional<std::string> source_id;
  std::optional<double> life_frac;  // 0 to 1: a tossed saber's age, a heat burst's power

  bool operator==(const ServerFrameProjectile&) const = default;
  static void describe(auto& table) {
    table.record("ServerFrameProjectile");
    table.required("x", &ServerFrameProjectile::x);
    table.required("y", &ServerFrameProjectile::y);
    table.required("vx", &ServerFrameProjectile::vx);
    table.required("vy", &ServerFrameProjectile::vy);
    table.required("radius", &ServerFrameProjectile::radius);
    table.optional("bouncy", &ServerFrameProjectile::bouncy, Omit::WhenNone);
    table.optional("isSemtex", &ServerFrameProjectile::is_semtex, Omit::WhenNone);
    table.optional("kind", &ServerFrameProjectile::kind, Omit::WhenNone);
    table.optional("sourceId", &ServerFrameProjectile::source_id, Omit::WhenNone);
    table.optional("lifeFrac", &ServerFrameProjectile::life_frac, Omit::WhenNone);
  }
};

struct ServerFramePlacement {
  std::string id;
  std::string type;  // "mine", "c4", "turret" or "barrier"
  double x = 0.0;
  double y = 0.0;
  std::string owner_id;

  bool operator==(const ServerFramePlacement&) const = default;
  static void describe(auto& table) {
    table.record("ServerFramePlacement");
    table.required("id", &ServerFramePlacement::id);
    table.required("type", &ServerFramePlacement::type);
    table.required("x", &ServerFramePlacement::x);
    table.required("y", &ServerFramePlacement::y);
    table.required("ownerId", &ServerFramePlacement::owner_id);
  }
};

// The special-move animation that a unit is playing.
struct ActiveSpecial {
  std::string slot;  // "A", "B", "C" or a further animation such as "SUPER" or "B_SLAM"
  std::optional<double> angle;
  std::optional<std::uint64_t> seq;  // new for each cast, kept by a refresh

  bool operator==(const ActiveSpecial&) const = default;
  static void describe(auto& table) {
    table.record("ActiveSpecial");
    table.required("slot", &ActiveSpecial::slot);
    table.optional("angle", &ActiveSpecial::angle, Omit::WhenNone);
    table.optional("seq", &ActiveSpecial::seq, Omit::WhenNone);
  }
};

struct ComboInfo {
  std::string victim_id;
  std::string attacker_id;
  std::uint32_t moves = 0;
  std::uint32_t hits = 0;
  double scaling = 0.0;  // of hitstun, 0.1 to 1

  bool operator==(const ComboInfo&) const = default;
  static void describe(auto& table) {
    table.record("ComboInfo");
    table.required("victimId", &ComboInfo::victim_id);
    table.required("attackerId", &ComboInfo::attacker_id);
    table.required("moves", &ComboInfo::moves);
    table.required("hits", &ComboInfo::hits);
    table.required("scaling", &ComboInfo::scaling);
  }
};

}  // namespace protocol
