// One frame of input as the scenes see it, whether it came from the devices or from a script.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "client/src/bindings.hpp"
#include "client/src/view.hpp"
#include "game/src/types/net_input.hpp"

namespace client {

enum class MeleeButton : std::uint8_t { A, B, C };
constexpr auto enum_names(MeleeButton) { return game::json::names("A", "B", "C"); }

// What steers the player's unit, named as the bindings are. The server's snapshot names the default keys instead.
struct PlayInput {
  Vec2 move;  // -1 to 1 on each axis, y downwards
  Vec2 mouse;
  // Scripts steer in world coordinates: with this set, neither the aim nor the move passes through the camera.
  std::optional<Vec2> world_aim;
  bool stance_held = false;
  bool special_held = false;
  bool charge_held = false;  // any melee button

  // Only in the frame in which they happen.
  std::optional<MeleeButton> melee;
  std::optional<game::types::SpecialSlot> special_slot;
  bool special_pressed = false;
  bool special_released = false;
  bool switch_unit_pressed = false;
  bool super_pressed = false;
  bool taunt = false;

  bool operator==(const PlayInput&) const = default;

  bool is_idle() const { return *this == PlayInput{.mouse = mouse, .world_aim = world_aim}; }
  Vec2 aim(const Camera& camera) const { return world_aim ? *world_aim : camera.aim_target(mouse); }
  // Takes the later frame's held controls and adds its presses, so that none is lost between two sends.
  void merge(const PlayInput& later);
};

// Members are presses of this frame unless they say otherwise.
struct InputFrame : PlayInput {
  Vec2 mouse_delta;
  bool cursor_hidden = false;
  bool left_pressed = false;
  bool left_down = false;

  bool shop = false;
  bool skill_tree = false;
  bool zoom_in = false;
  bool zoom_out = false;
  bool practice_reset = false;
  bool practice_cycle = false;
  bool practice_fill_meters = false;

  // These keys cannot be rebound.
  bool enter = false;
  bool escape = false;
  bool backspace = false;
  bool cycle_view = false;                    // C
  bool cycle_theme = false;                   // F2
  bool pitch_down = false;                    // F3
  bool pitch_up = false;                      // F4
  bool yaw_left = false;                      // F5
  bool yaw_right = false;                     // F6
  bool swap_shoulder = false;                 // F7
  bool free_camera = false;                   // F8
  std::optional<std::uint8_t> digit_pressed;  // 1 to 6
  std::optional<std::uint8_t> digit_held;

  std::u32string typed;                          // without control characters
  std::optional<bindings::Input> first_pressed;  // of all keys and mouse buttons

  bool any_pressed() const { return first_pressed.has_value(); }
  // A captured cursor still has a position, but the player cannot see it and means an attack.
  bool clicked(const Rect& area) const { return left_pressed && !cursor_hidden && area.contains(mouse); }
};

// Without the shop, respawn and order requests, which the battle scene adds.
game::types::InputSnapshot to_snapshot(const PlayInput& input, std::uint64_t frame_number, std::string player_id,
                                       const Camera& camera);

}  // namespace client
