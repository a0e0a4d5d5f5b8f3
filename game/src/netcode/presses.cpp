#include "game/src/netcode/presses.hpp"

#include <tuple>

namespace game::netcode {
namespace {

// Each is a flag or an optional, so that it tests true when pressed and `{}` clears it.
void for_each_press(const auto& action) {
  constexpr std::tuple kPresses{
      &InputSnapshot::attack_button, &InputSnapshot::space_pressed, &InputSnapshot::space_released,
      &InputSnapshot::tab_pressed,   &InputSnapshot::special_slot,  &InputSnapshot::super_activate,
      &InputSnapshot::buy_item,      &InputSnapshot::buy_cancel,    &InputSnapshot::respawn_room,
      &InputSnapshot::order_cmd,     &InputSnapshot::taunt};
  std::apply([&](auto... press) { (action(press), ...); }, kPresses);
}

}  // namespace

bool has_presses(const InputSnapshot& input) {
  bool any = false;
  for_each_press([&](auto press) { any = any || input.*press; });
  return any;
}

InputSnapshot without_presses(InputSnapshot input) {
  for_each_press([&](auto press) { input.*press = {}; });
  return input;
}

void keep_presses(InputSnapshot& input, const InputSnapshot& earlier) {
  for_each_press([&](auto press) {
    if (!(input.*press)) input.*press = earlier.*press;
  });
}

void cancel_common_presses(InputSnapshot& a, InputSnapshot& b) {
  for_each_press([&](auto press) {
    if (a.*press != b.*press) return;
    a.*press = {};
    b.*press = {};
  });
}

}  // namespace game::netcode
