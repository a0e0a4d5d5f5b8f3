// Seeded random use of the keyboard and the mouse, with no regard for what is on the screen.
#pragma once

#include "client/src/input/input.hpp"
#include "game/src/utils/random.hpp"

namespace client::test {

// It leaves alone the keys that end or restart a battle.
class Monkey {
 public:
  explicit Monkey(std::int32_t seed) : rng_{seed} {}

  InputFrame next() {
    InputFrame input;
    static_cast<PlayInput&>(input) = next_play();
    input.mouse_delta = {between(-20.0, 20.0), between(-20.0, 20.0)};
    input.left_down = input.charge_held;
    input.left_pressed = one_in(8);
    for (bool* key : {&input.shop, &input.skill_tree, &input.zoom_in, &input.zoom_out, &input.practice_cycle,
                      &input.practice_fill_meters, &input.cycle_view, &input.cycle_theme, &input.free_camera}) {
      *key = one_in(40);
    }
    if (one_in(10)) digit_ = input.digit_pressed = static_cast<std::uint8_t>(1 + rng_.next_u32() % 6);
    if (one_in(30)) digit_.reset();
    input.digit_held = digit_;
    return input;
  }

 private:
  bool one_in(std::uint32_t odds) { return rng_.next_u32() % odds == 0; }
  double between(double low, double high) { return low + rng_.next_fraction() * (high - low); }

  PlayInput next_play() {
    const bool special_was_held = held_.special_held;
    if (one_in(15)) held_.move = {between(-1.0, 1.0), between(-1.0, 1.0)};
    if (one_in(4)) held_.mouse = {between(0.0, kScreenWidth), between(0.0, kScreenHeight)};
    for (bool* button : {&held_.stance_held, &held_.special_held, &held_.charge_held})
      *button ^= one_in(*button ? 25 : 45);

    PlayInput input = held_;
    input.special_pressed = held_.special_held && !special_was_held;
    input.special_released = !held_.special_held && special_was_held;
    if (one_in(12)) input.melee = static_cast<MeleeButton>(rng_.next_u32() % 3);
    input.super_pressed = one_in(150);
    input.switch_unit_pressed = one_in(150);
    input.taunt = one_in(300);
    return input;
  }

  game::utils::SeededRng rng_;
  PlayInput held_;
  std::optional<std::uint8_t> digit_;
};

}  // namespace client::test
