// The bodies in a frame: player-side units with their class gauges, and enemy fighters.
#pragma once

#include "protocol/src/frame/assassin.hpp"
#include "protocol/src/wire.hpp"

namespace protocol {

// Where the fighter class's mirror image stands.
struct ServerFrameMirror {
  double x = 0.0;
  double y = 0.0;

  bool operator==(const ServerFrameMirror&) const = default;
  static void describe(auto& table) {
    table.record("ServerFrameMirror");
    table.required("x", &ServerFrameMirror::x);
    table.required("y", &ServerFrameMirror::y);
  }
};

// The ball pitched at a vampire in her home-run stance.
struct ServerFrameBaseball {
  double x = 0.0;
  double y = 0.0;
  double ms_to_contact = 0.0;

  bool operator==(const ServerFrameBaseball&) const = default;
  static void describe(auto& table) {
    table.record("ServerFrameBaseball");
    table.required("x", &ServerFrameBaseball::x);
    table.required("y", &ServerFrameBaseball::y);
    table.required("msToContact", &ServerFrameBaseball::ms_to_contact);
  }
};

// An optional member is absent when the unit has no such state.
struct ServerFrameUnit {
  std::string id;
  double x = 0.0;
  double y = 0.0;
  double hp = 0.0;
  double max_hp = 0.0;
  double bonus_hp = 0.0;  // absorbs damage before hp does
  double bonus_hp_max = 0.0;
  double ether = 0.0;
  double max_ether = 0.0;
  double super_meter = 0.0;  // 0 to 100
  bool deployed = false;
  double facing = 0.0;  // radians
  bool staggered = false;
  bool blocking = false;
  bool parrying = false;
  double heat = 0.0;  // 0 to 100
  std::string unit_class;
  std::optional<std::string> stance;     // fighter: "kata", "gou"; dictator: "katana", "sheathe"
  std::optional<double> overheat;        // witch, 0 to 100
  std::optional<double> bloodlust;       // dictator, 0 to 300
  std::optional<double> railgun_charge;  // star, 0 to 100
  std::optional<std::uint32_t> ammo;
  std::optional<std::uint32_t> magazine_size;
  std::optional<double> reload_remaining_ms;
  std::optional<std::uint32_t> reserve_mags;  // campaign only
  std::optional<double> scope_angle;
  bool juggled = false;
  std::optional<std::uint32_t> shadow_halves;  // operator; two halves to a shadow
  std::optional<std::uint32_t> active_shadows;
  std::optional<double> decree_ms;           // only the server sets this, the rage members and the motorbike
  std::optional<std::uint8_t> decree_buffs;  // bits 1, 2 and 4
  std::optional<double> counter_ms;
  std::optional<double> uncrowning_ms;  // elapsed
  std::optional<std::uint32_t> uncrowning_swing_seq;
  std::optional<double> mirror_ms;  // elapsed
  std::optional<std::uint32_t> mirror_swing_seq;
  std::optional<ServerFrameMirror> mirror;
  std::optional<double> stun_meter;
  std::optional<std::string> vampire_form;  // vampire: "true", "girl"; dictator: "whip"; operator: "form"
  std::optional<double> form_meter;         // vampire, 0 to 100
  std::optional<ServerFrameBaseball> baseball;
  std::optional<std::uint8_t> rage_stage;
  std::optional<double> rage_meter;
  bool motorbike = false;
  std::optional<std::uint8_t> strip_stage;
  std::optional<ServerFrameAssassin> assassin;

  bool operator==(const ServerFrameUnit&) const = default;
  static void describe(auto& table) {
    table.record("ServerFrameUnit");
    table.required("id", &ServerFrameUnit::id);
    table.required("x", &ServerFrameUnit::x);
    table.required("y", &ServerFrameUnit::y);
    table.required("hp", &ServerFrameUnit::hp);
    table.required("maxHp", &ServerFrameUnit::max_hp);
    table.defaulted("bonusHp", &ServerFrameUnit::bonus_hp);
    table.defaulted("bonusHpMax", &ServerFrameUnit::bonus_hp_max);
    table.required("ether", &ServerFrameUnit::ether);
    table.required("maxEther", &ServerFrameUnit::max_ether);
    table.required("superMeter", &ServerFrameUnit::super_meter);
    table.required("deployed", &ServerFrameUnit::deployed);
    table.required("facing", &ServerFrameUnit::facing);
    table.required("staggered", &ServerFrameUnit::staggered);
    table.required("blocking", &ServerFrameUnit::blocking);
    table.required("parrying", &ServerFrameUnit::parrying);
    table.required("heat", &ServerFrameUnit::heat);
    table.required("unitClass", &ServerFrameUnit::unit_class);
    table.optional("stance", &ServerFrameUnit::stance, Omit::WhenNone);
    table.optional("overheat", &ServerFrameUnit::overheat, Omit::WhenNone);
    table.optional("bloodlust", &ServerFrameUnit::bloodlust, Omit::WhenNone);
    table.optional("railgunCharge", &ServerFrameUnit::railgun_charge, Omit::WhenNone);
    table.optional("ammo", &ServerFrameUnit::ammo, Omit::WhenNone);
    table.optional("magazineSize", &ServerFrameUnit::magazine_size, Omit::WhenNone);
    table.optional("reloadRemainingMs", &ServerFrameUnit::reload_remaining_ms, Omit::WhenNone);
    table.optional("reserveMags", &ServerFrameUnit::reserve_mags, Omit::WhenNone);
    table.optional("scopeAngle", &ServerFrameUnit::scope_angle, Omit::WhenNone);
    table.defaulted("juggled", &ServerFrameUnit::juggled, Omit::WhenEmpty);
    table.optional("shadowHalves", &ServerFrameUnit::shadow_halves, Omit::WhenNone);
    table.optional("activeShadows", &ServerFrameUnit::active_shadows, Omit::WhenNone);
    table.optional("decreeMs", &ServerFrameUnit::decree_ms, Omit::WhenNone);
    table.optional("decreeBuffs", &ServerFrameUnit::decree_buffs, Omit::WhenNone);
    table.optional("counterMs", &ServerFrameUnit::counter_ms, Omit::WhenNone);
    table.optional("uncrowningMs", &ServerFrameUnit::uncrowning_ms, Omit::WhenNone);
    table.optional("uncrowningSwingSeq", &ServerFrameUnit::uncrowning_swing_seq, Omit::WhenNone);
    table.optional("mirrorMs", &ServerFrameUnit::mirror_ms, Omit::WhenNone);
    table.optional("mirrorSwingSeq", &ServerFrameUnit::mirror_swing_seq, Omit::WhenNone);
    table.optional("mirror", &ServerFrameUnit::mirror, Omit::WhenNone);
    table.optional("stunMeter", &ServerFrameUnit::stun_meter, Omit::WhenNone);
    table.optional("vampireForm", &ServerFrameUnit::vampire_form, Omit::WhenNone);
    table.optional("formMeter", &ServerFrameUnit::form_meter, Omit::WhenNone);
    table.optional("baseball", &ServerFrameUnit::baseball, Omit::WhenNone);
    table.optional("rageStage", &ServerFrameUnit::rage_stage, Omit::WhenNone);
    table.optional("rageMeter", &ServerFrameUnit::rage_meter, Omit::WhenNone);
    table.defaulted("motorbike", &ServerFrameUnit::motorbike, Omit::WhenEmpty);
    table.optional("stripStage", &ServerFrameUnit::strip_stage, Omit::WhenNone);
    table.optional("assassin", &ServerFrameUnit::assassin, Omit::WhenNone);
  }
};

struct ServerFrameFighter {
  std::string id;
  double x = 0.0;
  double y = 0.0;
  double hp = 0.0;
  double max_hp = 0.0;
  std::string role;
  double stagger_timer = 0.0;  // ms left
  double facing_angle = 0.0;
  std::optional<std::string> name;
  bool juggled = false;

  bool operator==(const ServerFrameFighter&) const = default;
  static void describe(auto& table) {
    table.record("ServerFrameFighter");
    table.required("id", &ServerFrameFighter::id);
    table.required("x", &ServerFrameFighter::x);
    table.required("y", &ServerFrameFighter::y);
    table.required("hp", &ServerFrameFighter::hp);
    table.required("maxHp", &ServerFrameFighter::max_hp);
    table.required("role", &ServerFrameFighter::role);
    table.required("staggerTimer", &ServerFrameFighter::stagger_timer);
    table.required("facingAngle", &ServerFrameFighter::facing_angle);
    table.optional("name", &ServerFrameFighter::name, Omit::WhenNone);
    table.defaulted("juggled", &ServerFrameFighter::juggled, Omit::WhenEmpty);
  }
};

}  // namespace protocol
