// A frame's input with one thing done in it.
#pragma once

#include "client/src/input/input.hpp"

namespace client::test {

inline InputFrame pressing(bool InputFrame::* key) {
  InputFrame input;
  input.*key = true;
  return input;
}

inline InputFrame clicking(Vec2 at) {
  InputFrame input;
  input.mouse = at;
  input.left_pressed = input.left_down = true;
  return input;
}

}  // namespace client::test
