// Live input in two steps: reading the keyboard and mouse, which needs the window, and giving that meaning, which does
// not.
#pragma once

#include <string>
#include <vector>

#include "client/src/input/input.hpp"

namespace client {

struct DeviceState {
  std::vector<bindings::Input> down;
  std::vector<bindings::Input> pressed;  // in this frame; a quick tap is here without being down
  std::u32string typed;
  Vec2 mouse;
  Vec2 mouse_delta;
  bool cursor_hidden = false;
};

// Once for each frame: it empties raylib's key queues.
DeviceState read_devices();

class LiveInput {
 public:
  InputFrame sample(const DeviceState& devices, const Bindings& bindings);

 private:
  bool special_was_held_ = false;
  bool taunt_chord_was_down_ = false;
};

}  // namespace client
