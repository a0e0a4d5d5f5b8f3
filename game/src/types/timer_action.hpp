// The delayed effects of moves. Each names its unit by id and carries every number it needs, so it can be saved, sent
// and rolled back; it looks the unit up again when it fires.
#pragma once

#include "game/src/json/schema.hpp"
#include "game/src/types/melee.hpp"

namespace game::types {

struct MaidFormSecondBlade {
  static constexpr std::string_view kTag = "maid_form_second_blade";
  std::string unit_id;
  double aim_x = 0.0;
  double aim_y = 0.0;
  std::int8_t swing_dir = 1;
  std::string chain;
  double swing_ms = 0.0;
  double angle_offset = 0.0;

  bool operator==(const MaidFormSecondBlade&) const = default;
  static void describe(auto& table) {
    table.record("MaidFormSecondBlade");
    table.required("unitId", &MaidFormSecondBlade::unit_id);
    table.required("aimX", &MaidFormSecondBlade::aim_x);
    table.required("aimY", &MaidFormSecondBlade::aim_y);
    table.required("swingDir", &MaidFormSecondBlade::swing_dir);
    table.required("chain", &MaidFormSecondBlade::chain);
    table.defaulted("swingMs", &MaidFormSecondBlade::swing_ms);
    table.defaulted("angleOffset", &MaidFormSecondBlade::angle_offset);
  }
};

struct DaggersFlurry {
  static constexpr std::string_view kTag = "daggers_flurry";
  std::string unit_id;
  std::uint32_t swing_index = 0;
  double aim_x = 0.0;
  double aim_y = 0.0;
  std::int8_t swing_dir = 1;

  bool operator==(const DaggersFlurry&) const = default;
  static void describe(auto& table) {
    table.record("DaggersFlurry");
    table.required("unitId", &DaggersFlurry::unit_id);
    table.required("swingIndex", &DaggersFlurry::swing_index);
    table.required("aimX", &DaggersFlurry::aim_x);
    table.required("aimY", &DaggersFlurry::aim_y);
    table.required("swingDir", &DaggersFlurry::swing_dir);
  }
};

// The practice dummy's punish swing.
struct DummyCounter {
  static constexpr std::string_view kTag = "dummy_counter";
  std::string fighter_id;
  std::string attacker_id;
  double punish_angle = 0.0;

  bool operator==(const DummyCounter&) const = default;
  static void describe(auto& table) {
    table.record("DummyCounter");
    table.required("fighterId", &DummyCounter::fighter_id);
    table.required("attackerId", &DummyCounter::attacker_id);
    table.required("punishAngle", &DummyCounter::punish_angle);
  }
};

// An area stomp around a unit, or around one of its clone echoes.
struct StompAoe {
  static constexpr std::string_view kTag = "stomp_aoe";
  std::string unit_id;
  double stomp_radius = 0.0;
  double stomp_dmg = 0.0;
  double stomp_stun = 0.0;
  double stomp_kb = 0.0;
  double stomp_block_adv = 0.0;
  double echo_offset_x = 0.0;
  double echo_offset_y = 0.0;
  bool echo = false;

  bool operator==(const StompAoe&) const = default;
  static void describe(auto& table) {
    table.record("StompAoe");
    table.required("unitId", &StompAoe::unit_id);
    table.required("stompRadius", &StompAoe::stomp_radius);
    table.required("stompDmg", &StompAoe::stomp_dmg);
    table.required("stompStun", &StompAoe::stomp_stun);
    table.required("stompKb", &StompAoe::stomp_kb);
    table.required("stompBlockAdv", &StompAoe::stomp_block_adv);
    table.defaulted("echoOffsetX", &StompAoe::echo_offset_x, json::Omit::WhenEmpty);
    table.defaulted("echoOffsetY", &StompAoe::echo_offset_y, json::Omit::WhenEmpty);
    table.defaulted("echo", &StompAoe::echo, json::Omit::WhenEmpty);
  }
};

// Peers may send it; firing it does nothing.
struct SemtexWindup {
  static constexpr std::string_view kTag = "semtex_windup";
  std::string unit_id;
  double fire_angle = 0.0;
  double speed = 0.0;
  std::string def_id;
  double fuse_ms = 0.0;
  double aoe_radius = 0.0;
  double projectile_damage = 0.0;
  double stun_duration = 0.0;
  double recovery_ms = 0.0;

  bool operator==(const SemtexWindup&) const = default;
  static void describe(auto& table) {
    table.record("SemtexWindup");
    table.required("unitId", &SemtexWindup::unit_id);
    table.required("fireAngle", &SemtexWindup::fire_angle);
    table.required("speed", &SemtexWindup::speed);
    table.required("defId", &SemtexWindup::def_id);
    table.required("fuseMs", &SemtexWindup::fuse_ms);
    table.required("aoeRadius", &SemtexWindup::aoe_radius);
    table.required("projectileDamage", &SemtexWindup::projectile_damage);
    table.required("stunDuration", &SemtexWindup::stun_duration);
    table.required("recoveryMs", &SemtexWindup::recovery_ms);
  }
};

struct SemtexDetonate {
  static constexpr std::string_view kTag = "semtex_detonate";
  std::uint64_t projectile_index = 0;
  std::string unit_id;
  double x = 0.0;
  double y = 0.0;
  double aoe_radius = 0.0;
  double projectile_damage = 0.0;
  double stun_duration = 0.0;

  bool operator==(const SemtexDetonate&) const = default;
  static void describe(auto& table) {
    table.record("SemtexDetonate");
    table.required("projectileIndex", &SemtexDetonate::projectile_index);
    table.required("unitId", &SemtexDetonate::unit_id);
    table.required("x", &SemtexDetonate::x);
    table.required("y", &SemtexDetonate::y);
    table.required("aoeRadius", &SemtexDetonate::aoe_radius);
    table.required("projectileDamage", &SemtexDetonate::projectile_damage);
    table.required("stunDuration", &SemtexDetonate::stun_duration);
  }
};

struct GrenadeDetonate {
  static constexpr std::string_view kTag = "grenade_detonate";
  std::string unit_id;
  double x = 0.0;
  double y = 0.0;
  double aoe_radius = 0.0;
  double projectile_damage = 0.0;
  double stun_duration = 0.0;

  bool operator==(const GrenadeDetonate&) const = default;
  static void describe(auto& table) {
    table.record("GrenadeDetonate");
    table.required("unitId", &GrenadeDetonate::unit_id);
    table.required("x", &GrenadeDetonate::x);
    table.required("y", &GrenadeDetonate::y);
    table.required("aoeRadius", &GrenadeDetonate::aoe_radius);
    table.required("projectileDamage", &GrenadeDetonate::projectile_damage);
    table.required("stunDuration", &GrenadeDetonate::stun_duration);
  }
};

struct FistShockwave {
  static constexpr std::string_view kTag = "fist_shockwave";
  std::string unit_id;
  double angle = 0.0;
  ChainLevel level = ChainLevel::A;

  bool operator==(const FistShockwave&) const = default;
  static void describe(auto& table) {
    table.record("FistShockwave");
    table.required("unitId", &FistShockwave::unit_id);
    table.required("angle", &FistShockwave::angle);
    table.required("level", &FistShockwave::level);
  }
};

struct RushStrike {
  static constexpr std::string_view kTag = "rush_strike";
  std::string unit_id;
  std::uint32_t strike_index = 0;
  double angle = 0.0;

  bool operator==(const RushStrike&) const = default;
  static void describe(auto& table) {
    table.record("RushStrike");
    table.required("unitId", &RushStrike::unit_id);
    table.required("strikeIndex", &RushStrike::strike_index);
    table.required("angle", &RushStrike::angle);
  }
};

struct FighterMirrorStart {
  static constexpr std::string_view kTag = "fighter_mirror_start";
  std::string unit_id;

  bool operator==(const FighterMirrorStart&) const = default;
  static void describe(auto& table) {
    table.record("FighterMirrorStart");
    table.required("unitId", &FighterMirrorStart::unit_id);
  }
};

struct FighterMirrorSwing {
  static constexpr std::string_view kTag = "fighter_mirror_swing";
  std::string unit_id;
  double angle = 0.0;
  ChainLevel level = ChainLevel::A;

  bool operator==(const FighterMirrorSwing&) const = default;
  static void describe(auto& table) {
    table.record("FighterMirrorSwing");
    table.required("unitId", &FighterMirrorSwing::unit_id);
    table.required("angle", &FighterMirrorSwing::angle);
    table.required("level", &FighterMirrorSwing::level);
  }
};

struct VampireRekkaFollowup {
  static constexpr std::string_view kTag = "vampire_rekka_followup";
  std::string unit_id;
  double angle = 0.0;

  bool operator==(const VampireRekkaFollowup&) const = default;
  static void describe(auto& table) {
    table.record("VampireRekkaFollowup");
    table.required("unitId", &VampireRekkaFollowup::unit_id);
    table.required("angle", &VampireRekkaFollowup::angle);
  }
};

struct ClearSpecialStun {
  static constexpr std::string_view kTag = "clear_special_stun";
  std::string unit_id;

  bool operator==(const ClearSpecialStun&) const = default;
  static void describe(auto& table) {
    table.record("ClearSpecialStun");
    table.required("unitId", &ClearSpecialStun::unit_id);
  }
};

struct KarakusaResolve {
  static constexpr std::string_view kTag = "karakusa_resolve";
  std::string unit_id;

  bool operator==(const KarakusaResolve&) const = default;
  static void describe(auto& table) {
    table.record("KarakusaResolve");
    table.required("unitId", &KarakusaResolve::unit_id);
  }
};

struct DictatorSliceResolve {
  static constexpr std::string_view kTag = "dictator_slice_resolve";
  std::string unit_id;
  double aim_x = 0.0;
  double aim_y = 0.0;

  bool operator==(const DictatorSliceResolve&) const = default;
  static void describe(auto& table) {
    table.record("DictatorSliceResolve");
    table.required("unitId", &DictatorSliceResolve::unit_id);
    table.required("aimX", &DictatorSliceResolve::aim_x);
    table.required("aimY", &DictatorSliceResolve::aim_y);
  }
};

struct DictatorSliceTell {
  static constexpr std::string_view kTag = "dictator_slice_tell";
  std::string unit_id;

  bool operator==(const DictatorSliceTell&) const = default;
  static void describe(auto& table) {
    table.record("DictatorSliceTell");
    table.required("unitId", &DictatorSliceTell::unit_id);
  }
};

struct DictatorWhipRekkaFollowup {
  static constexpr std::string_view kTag = "dictator_whip_rekka_followup";
  std::string unit_id;
  double angle = 0.0;

  bool operator==(const DictatorWhipRekkaFollowup&) const = default;
  static void describe(auto& table) {
    table.record("DictatorWhipRekkaFollowup");
    table.required("unitId", &DictatorWhipRekkaFollowup::unit_id);
    table.required("angle", &DictatorWhipRekkaFollowup::angle);
  }
};

struct WitchPantyFlashStart {
  static constexpr std::string_view kTag = "witch_panty_flash_start";
  std::string unit_id;

  bool operator==(const WitchPantyFlashStart&) const = default;
  static void describe(auto& table) {
    table.record("WitchPantyFlashStart");
    table.required("unitId", &WitchPantyFlashStart::unit_id);
  }
};

struct VampireFallingJump {
  static constexpr std::string_view kTag = "vampire_falling_jump";
  std::string unit_id;
  double aim_x = 0.0;
  double aim_y = 0.0;

  bool operator==(const VampireFallingJump&) const = default;
  static void describe(auto& table) {
    table.record("VampireFallingJump");
    table.required("unitId", &VampireFallingJump::unit_id);
    table.required("aimX", &VampireFallingJump::aim_x);
    table.required("aimY", &VampireFallingJump::aim_y);
  }
};

struct VampireHomeRunStart {
  static constexpr std::string_view kTag = "vampire_home_run_start";
  std::string unit_id;
  double aim_x = 0.0;
  double aim_y = 0.0;

  bool operator==(const VampireHomeRunStart&) const = default;
  static void describe(auto& table) {
    table.record("VampireHomeRunStart");
    table.required("unitId", &VampireHomeRunStart::unit_id);
    table.required("aimX", &VampireHomeRunStart::aim_x);
    table.required("aimY", &VampireHomeRunStart::aim_y);
  }
};

// `slot` names the repeated move: "S" the super, "A" to "C" a special, "MA" to "MC" a chain swing.
struct BloodlustEcho {
  static constexpr std::string_view kTag = "bloodlust_echo";
  std::string unit_id;
  std::string slot;
  double aim_x = 0.0;
  double aim_y = 0.0;
  std::uint32_t rekka_step = 0;

  bool operator==(const BloodlustEcho&) const = default;
  static void describe(auto& table) {
    table.record("BloodlustEcho");
    table.required("unitId", &BloodlustEcho::unit_id);
    table.required("slot", &BloodlustEcho::slot);
    table.required("aimX", &BloodlustEcho::aim_x);
    table.required("aimY", &BloodlustEcho::aim_y);
    table.required("rekkaStep", &BloodlustEcho::rekka_step);
  }
};

struct HeiressLaserFire {
  static constexpr std::string_view kTag = "heiress_laser_fire";
  std::string unit_id;
  double x = 0.0;
  double y = 0.0;
  double angle = 0.0;

  bool operator==(const HeiressLaserFire&) const = default;
  static void describe(auto& table) {
    table.record("HeiressLaserFire");
    table.required("unitId", &HeiressLaserFire::unit_id);
    table.required("x", &HeiressLaserFire::x);
    table.required("y", &HeiressLaserFire::y);
    table.required("angle", &HeiressLaserFire::angle);
  }
};

struct HeiressSniperEcho {
  static constexpr std::string_view kTag = "heiress_sniper_echo";
  std::string unit_id;
  double x = 0.0;
  double y = 0.0;
  double angle = 0.0;
  double damage = 0.0;
  bool mega = false;

  bool operator==(const HeiressSniperEcho&) const = default;
  static void describe(auto& table) {
    table.record("HeiressSniperEcho");
    table.required("unitId", &HeiressSniperEcho::unit_id);
    table.required("x", &HeiressSniperEcho::x);
    table.required("y", &HeiressSniperEcho::y);
    table.required("angle", &HeiressSniperEcho::angle);
    table.required("damage", &HeiressSniperEcho::damage);
    table.defaulted("mega", &HeiressSniperEcho::mega, json::Omit::WhenEmpty);
  }
};

struct HeiressLaserSnipeEcho {
  static constexpr std::string_view kTag = "heiress_laser_snipe_echo";
  std::string unit_id;
  double x = 0.0;
  double y = 0.0;
  double angle = 0.0;
  double damage = 0.0;
  bool mega = false;

  bool operator==(const HeiressLaserSnipeEcho&) const = default;
  static void describe(auto& table) {
    table.record("HeiressLaserSnipeEcho");
    table.required("unitId", &HeiressLaserSnipeEcho::unit_id);
    table.required("x", &HeiressLaserSnipeEcho::x);
    table.required("y", &HeiressLaserSnipeEcho::y);
    table.required("angle", &HeiressLaserSnipeEcho::angle);
    table.required("damage", &HeiressLaserSnipeEcho::damage);
    table.defaulted("mega", &HeiressLaserSnipeEcho::mega, json::Omit::WhenEmpty);
  }
};

struct HeiressVolleyFire {
  static constexpr std::string_view kTag = "heiress_volley_fire";
  std::string unit_id;
  double x = 0.0;
  double y = 0.0;
  double angle = 0.0;

  bool operator==(const HeiressVolleyFire&) const = default;
  static void describe(auto& table) {
    table.record("HeiressVolleyFire");
    table.required("unitId", &HeiressVolleyFire::unit_id);
    table.required("x", &HeiressVolleyFire::x);
    table.required("y", &HeiressVolleyFire::y);
    table.required("angle", &HeiressVolleyFire::angle);
  }
};

struct HeiressUncrowningStart {
  static constexpr std::string_view kTag = "heiress_uncrowning_start";
  std::string unit_id;

  bool operator==(const HeiressUncrowningStart&) const = default;
  static void describe(auto& table) {
    table.record("HeiressUncrowningStart");
    table.required("unitId", &HeiressUncrowningStart::unit_id);
  }
};

struct HeiressUncrowningVolley {
  static constexpr std::string_view kTag = "heiress_uncrowning_volley";
  std::string unit_id;
  double x = 0.0;
  double y = 0.0;
  double angle = 0.0;

  bool operator==(const HeiressUncrowningVolley&) const = default;
  static void describe(auto& table) {
    table.record("HeiressUncrowningVolley");
    table.required("unitId", &HeiressUncrowningVolley::unit_id);
    table.required("x", &HeiressUncrowningVolley::x);
    table.required("y", &HeiressUncrowningVolley::y);
    table.required("angle", &HeiressUncrowningVolley::angle);
  }
};

struct StarRailBeam {
  static constexpr std::string_view kTag = "star_rail_beam";
  std::string unit_id;
  double x = 0.0;
  double y = 0.0;
  double angle = 0.0;
  double damage = 0.0;

  bool operator==(const StarRailBeam&) const = default;
  static void describe(auto& table) {
    table.record("StarRailBeam");
    table.required("unitId", &StarRailBeam::unit_id);
    table.required("x", &StarRailBeam::x);
    table.required("y", &StarRailBeam::y);
    table.required("angle", &StarRailBeam::angle);
    table.required("damage", &StarRailBeam::damage);
  }
};

// A peer may name a kind by its index, so this order is fixed.
struct TimerAction
    : json::Union<MaidFormSecondBlade, DaggersFlurry, DummyCounter, StompAoe, SemtexWindup, SemtexDetonate,
                  GrenadeDetonate, FistShockwave, RushStrike, FighterMirrorStart, FighterMirrorSwing,
                  VampireRekkaFollowup, ClearSpecialStun, KarakusaResolve, DictatorSliceResolve, DictatorSliceTell,
                  DictatorWhipRekkaFollowup, WitchPantyFlashStart, VampireFallingJump, VampireHomeRunStart,
                  BloodlustEcho, HeiressLaserFire, HeiressSniperEcho, HeiressLaserSnipeEcho, HeiressVolleyFire,
                  HeiressUncrowningStart, HeiressUncrowningVolley, StarRailBeam> {
  using Union::Union;
  static constexpr json::UnionForm kForm{"TimerAction", json::Tagging::TypeOrIndex};
};

}  // namespace game::types
