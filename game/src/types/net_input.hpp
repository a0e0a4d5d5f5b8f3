// One player's input for one frame: the only road from a player into a simulation.
#pragma once

#include "game/src/json/schema.hpp"
#include "game/src/types/ai_order.hpp"
#include "game/src/types/class_special.hpp"
#include "game/src/types/geometry.hpp"

namespace game::types {

// The codes of `InputSnapshot::attack_button`. They are mouse button numbers, which is why B comes after C.
inline constexpr std::uint8_t kAttackButtonA = 0;
inline constexpr std::uint8_t kAttackButtonB = 2;
inline constexpr std::uint8_t kAttackButtonC = 1;

// Held members stay set while they last; presses and requests appear in exactly one input.
struct InputSnapshot {
  std::uint64_t frame_number = 0;
  std::string player_id{};
  double move_x = 0.0;  // direction in world axes
  double move_y = 0.0;
  double aim_x = 0.0;  // a position in the world, not a direction
  double aim_y = 0.0;
  std::optional<std::uint8_t> attack_button{};  // went down in this frame
  bool shift_held = false;                      // stance, or the ranged trigger
  bool space_pressed = false;                   // the special binding
  bool space_released = false;
  bool space_held = false;
  bool tab_pressed = false;  // switch unit
  std::optional<SpecialSlot> special_slot{};
  bool super_activate = false;
  bool charge_held = false;               // any melee button is held
  std::optional<std::string> buy_item{};  // a shop item or a skill node
  bool buy_cancel = false;
  std::optional<std::string> respawn_room{};
  std::optional<AiOrderCommand> order_cmd{};
  bool taunt = false;

  Point aim() const { return {aim_x, aim_y}; }
  bool is_moving() const { return move_x != 0.0 || move_y != 0.0; }

  bool operator==(const InputSnapshot&) const = default;
  static void describe(auto& table) {
    table.record("InputSnapshot");
    table.required("frameNumber", &InputSnapshot::frame_number);
    table.required("playerId", &InputSnapshot::player_id);
    table.required("moveX", &InputSnapshot::move_x);
    table.required("moveY", &InputSnapshot::move_y);
    table.required("aimX", &InputSnapshot::aim_x);
    table.required("aimY", &InputSnapshot::aim_y);
    table.optional_slot("attackButton", &InputSnapshot::attack_button);
    table.required("shiftHeld", &InputSnapshot::shift_held);
    table.required("spacePressed", &InputSnapshot::space_pressed);
    table.required("spaceReleased", &InputSnapshot::space_released);
    table.required("spaceHeld", &InputSnapshot::space_held);
    table.required("tabPressed", &InputSnapshot::tab_pressed);
    table.optional_slot("specialSlot", &InputSnapshot::special_slot);
    table.required("superActivate", &InputSnapshot::super_activate);
    table.defaulted("chargeHeld", &InputSnapshot::charge_held, json::Omit::WhenEmpty);
    table.optional("buyItem", &InputSnapshot::buy_item, json::Omit::WhenNone);
    table.defaulted("buyCancel", &InputSnapshot::buy_cancel, json::Omit::WhenEmpty);
    table.optional("respawnRoom", &InputSnapshot::respawn_room, json::Omit::WhenNone);
    table.optional("orderCmd", &InputSnapshot::order_cmd, json::Omit::WhenNone);
    table.defaulted("taunt", &InputSnapshot::taunt, json::Omit::WhenEmpty);
  }
};

}  // namespace game::types
