#include "client/src/input/devices.hpp"

#include <raylib.h>

#include <algorithm>

#include "client/src/lists.hpp"
#include "client/src/text.hpp"

namespace client {
namespace {

using bindings::Action;
using bindings::key;

constexpr double kLargestMouseStep = 200.0;  // capturing the cursor makes it jump

bool any_among(const std::vector<bindings::Input>& inputs, const std::vector<bindings::Input>& active) {
  return std::ranges::find_first_of(inputs, active) != inputs.end();
}

std::optional<std::uint8_t> first_digit_among(const std::vector<bindings::Input>& active) {
  for (std::uint8_t digit = 1; digit <= 6; ++digit) {
    if (holds(active, key(KEY_ZERO + digit))) return digit;
  }
  return std::nullopt;
}

void sample_pointer(InputFrame& input, const DeviceState& devices) {
  const auto limited = [](double step) { return game::utils::bounded(step, -kLargestMouseStep, kLargestMouseStep); };
  input.mouse = devices.mouse;
  input.mouse_delta = {limited(devices.mouse_delta.x), limited(devices.mouse_delta.y)};
  input.cursor_hidden = devices.cursor_hidden;
  input.left_pressed = holds(devices.pressed, bindings::mouse(MOUSE_BUTTON_LEFT));
  input.left_down = holds(devices.down, bindings::mouse(MOUSE_BUTTON_LEFT));
}

void sample_fixed_keys(InputFrame& input, const DeviceState& devices) {
  const auto pressed = [&](int code) { return holds(devices.pressed, key(code)); };
  input.enter = pressed(KEY_ENTER) || pressed(KEY_KP_ENTER);
  input.escape = pressed(KEY_ESCAPE);
  input.backspace = pressed(KEY_BACKSPACE);
  input.cycle_view = pressed(KEY_C);
  input.cycle_theme = pressed(KEY_F2);
  input.pitch_down = pressed(KEY_F3);
  input.pitch_up = pressed(KEY_F4);
  input.yaw_left = pressed(KEY_F5);
  input.yaw_right = pressed(KEY_F6);
  input.swap_shoulder = pressed(KEY_F7);
  input.free_camera = pressed(KEY_F8);
  input.digit_pressed = first_digit_among(devices.pressed);
  input.digit_held = first_digit_among(devices.down);
  input.typed = devices.typed;
  if (!devices.pressed.empty()) input.first_pressed = devices.pressed.front();
}

}  // namespace

DeviceState read_devices() {
  DeviceState devices{.mouse = position_of(GetMousePosition()),
                      .mouse_delta = position_of(GetMouseDelta()),
                      .cursor_hidden = IsCursorHidden()};
  // The queue, unlike IsKeyPressed, also has the keys that went down and up within one frame.
  while (const int code = GetKeyPressed()) {
    if (code > 0) devices.pressed.push_back(key(code));
  }
  for (int code = KEY_SPACE; code <= KEY_KB_MENU; ++code) {
    if (IsKeyDown(code)) devices.down.push_back(key(code));
  }
  for (int button = MOUSE_BUTTON_LEFT; button <= MOUSE_BUTTON_BACK; ++button) {
    if (IsMouseButtonPressed(button)) devices.pressed.push_back(bindings::mouse(button));
    if (IsMouseButtonDown(button)) devices.down.push_back(bindings::mouse(button));
  }
  while (const int point = GetCharPressed()) {
    if (!is_control(static_cast<char32_t>(point))) devices.typed += static_cast<char32_t>(point);
  }
  return devices;
}

InputFrame LiveInput::sample(const DeviceState& devices, const Bindings& bindings) {
  const auto pressed = [&](Action action) { return any_among(bindings.inputs(action), devices.pressed); };
  // A tap shorter than a frame counts as held for that frame.
  const auto held = [&](Action action) { return any_among(bindings.inputs(action), devices.down) || pressed(action); };

  InputFrame input;
  sample_pointer(input, devices);
  sample_fixed_keys(input, devices);

  input.move = {held(Action::MoveRight) - held(Action::MoveLeft), held(Action::MoveDown) - held(Action::MoveUp)};
  if (pressed(Action::MeleeC)) input.melee = MeleeButton::C;
  if (pressed(Action::MeleeB)) input.melee = MeleeButton::B;
  if (pressed(Action::MeleeA)) input.melee = MeleeButton::A;
  input.charge_held = held(Action::MeleeA) || held(Action::MeleeB) || held(Action::MeleeC);
  input.stance_held = held(Action::Stance);
  input.switch_unit_pressed = pressed(Action::SwitchUnit);
  input.super_pressed = pressed(Action::Super);

  input.special_held = held(Action::Special);
  input.special_pressed = pressed(Action::Special);
  input.special_released = std::exchange(special_was_held_, input.special_held) && !input.special_held;

  const bool chord = held(Action::MeleeA) && held(Action::MeleeB) && held(Action::MeleeC) && input.special_held;
  input.taunt = !std::exchange(taunt_chord_was_down_, chord) && chord;

  input.shop = pressed(Action::Shop);
  input.skill_tree = pressed(Action::SkillTree);
  input.zoom_in = pressed(Action::ZoomIn);
  input.zoom_out = pressed(Action::ZoomOut);
  input.practice_reset = pressed(Action::PracticeReset);
  input.practice_cycle = pressed(Action::PracticeCycle);
  input.practice_fill_meters = pressed(Action::PracticeFillMeters);
  return input;
}

}  // namespace client
