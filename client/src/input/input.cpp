#include "client/src/input/input.hpp"

#include <array>
#include <utility>

namespace client {

void PlayInput::merge(const PlayInput& later) {
  const PlayInput earlier = std::exchange(*this, later);
  if (!melee) melee = earlier.melee;
  if (!special_slot) special_slot = earlier.special_slot;
  special_pressed |= earlier.special_pressed;
  special_released |= earlier.special_released;
  switch_unit_pressed |= earlier.switch_unit_pressed;
  super_pressed |= earlier.super_pressed;
  taunt |= earlier.taunt;
}

game::types::InputSnapshot to_snapshot(const PlayInput& input, std::uint64_t frame_number, std::string player_id,
                                       const Camera& camera) {
  using namespace game::types;
  constexpr std::array kAttackCodes{kAttackButtonA, kAttackButtonB, kAttackButtonC};
  const Vec2 move = input.world_aim ? input.move : camera.move_to_world(input.move);
  const Vec2 aim = input.aim(camera);
  InputSnapshot snapshot{.frame_number = frame_number,
                         .player_id = std::move(player_id),
                         .move_x = move.x,
                         .move_y = move.y,
                         .aim_x = aim.x,
                         .aim_y = aim.y,
                         .shift_held = input.stance_held,
                         .space_pressed = input.special_pressed,
                         .space_released = input.special_released,
                         .space_held = input.special_held,
                         .tab_pressed = input.switch_unit_pressed,
                         .special_slot = input.special_slot,
                         .super_activate = input.super_pressed,
                         .charge_held = input.charge_held,
                         .taunt = input.taunt};
  if (input.melee) snapshot.attack_button = kAttackCodes[static_cast<std::size_t>(*input.melee)];
  return snapshot;
}

}  // namespace client
