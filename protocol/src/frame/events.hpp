// What happened during the one tick that a frame shows. Everything else in a frame lasts from tick to tick.
#pragma once

#include "game/src/types/events.hpp"
#include "protocol/src/wire.hpp"

namespace protocol {

// These come out of the simulation in the form in which a frame carries them.
using game::types::DamageNumberEvent;
using game::types::DirectionalImpactEvent;
using game::types::ExplosionEvent;
using game::types::MeleeHitEvent;
using BlockEffectEvent = game::types::BlockEvent;
using ComboTechFlashEvent = game::types::ComboTechEvent;
using FlashEvent = game::types::PositionEvent;
using SuperActivationEvent = game::types::SuperActivation;

// A special move or class mechanic that is shown with its name.
struct SpecialFlashEvent {
  double x = 0.0;
  double y = 0.0;
  std::string move_name;  // compared as exact text to choose sounds and effects
  std::string unit_class;
  std::string special_type;
  double attack_angle = 0.0;

  static constexpr bool kNamesItselfWhenTooLong = true;
  bool operator==(const SpecialFlashEvent&) const = default;
  static void describe(auto& table) {
    table.record("SpecialFlashEvent");
    table.required("x", &SpecialFlashEvent::x);
    table.required("y", &SpecialFlashEvent::y);
    table.required("moveName", &SpecialFlashEvent::move_name);
    table.required("unitClass", &SpecialFlashEvent::unit_class);
    table.required("specialType", &SpecialFlashEvent::special_type);
    table.required("attackAngle", &SpecialFlashEvent::attack_angle);
  }
};

// Each list is in the order in which the simulation produced it.
struct ServerFrameEvents {
  std::vector<MeleeHitEvent> melee_hits;
  std::vector<ExplosionEvent> explosions;
  std::vector<FlashEvent> parry_flashes;
  std::vector<BlockEffectEvent> block_effects;
  std::vector<DamageNumberEvent> damage_numbers;
  std::vector<std::string> deaths;  // unit and fighter ids
  std::vector<std::string> sounds;  // only the server asks for sounds by name
  std::vector<SuperActivationEvent> super_activations;
  std::vector<DirectionalImpactEvent> directional_impacts;
  std::vector<FlashEvent> graze_flashes;
  std::vector<SpecialFlashEvent> special_flashes;
  std::vector<ComboTechFlashEvent> combo_techs;

  static constexpr bool kNamesItselfWhenTooLong = true;
  bool operator==(const ServerFrameEvents&) const = default;
  static void describe(auto& table) {
    table.record("ServerFrameEvents");
    table.required("meleeHits", &ServerFrameEvents::melee_hits);
    table.required("explosions", &ServerFrameEvents::explosions);
    table.required("parryFlashes", &ServerFrameEvents::parry_flashes);
    table.required("blockEffects", &ServerFrameEvents::block_effects);
    table.required("damageNumbers", &ServerFrameEvents::damage_numbers);
    table.required("deaths", &ServerFrameEvents::deaths);
    table.required("sounds", &ServerFrameEvents::sounds);
    table.required("superActivations", &ServerFrameEvents::super_activations);
    table.required("directionalImpacts", &ServerFrameEvents::directional_impacts);
    table.required("grazeFlashes", &ServerFrameEvents::graze_flashes);
    table.required("specialFlashes", &ServerFrameEvents::special_flashes);
    table.defaulted("comboTechs", &ServerFrameEvents::combo_techs, Omit::WhenEmpty);
  }
};

}  // namespace protocol
