#include "client/src/bindings.hpp"

#include <raylib.h>

#include <algorithm>
#include <map>
#include <utility>

#include "client/src/lists.hpp"
#include "game/src/json/value.hpp"

namespace client::bindings {
namespace {

using KeyName = std::pair<int, std::string_view>;
constexpr KeyName kKeyNames[] = {
    {KEY_SPACE, "SPACE"},
    {KEY_ESCAPE, "ESC"},
    {KEY_ENTER, "ENTER"},
    {KEY_TAB, "TAB"},
    {KEY_BACKSPACE, "BACKSPACE"},
    {KEY_INSERT, "INSERT"},
    {KEY_DELETE, "DELETE"},
    {KEY_RIGHT, "RIGHT"},
    {KEY_LEFT, "LEFT"},
    {KEY_DOWN, "DOWN"},
    {KEY_UP, "UP"},
    {KEY_PAGE_UP, "PAGE UP"},
    {KEY_PAGE_DOWN, "PAGE DOWN"},
    {KEY_HOME, "HOME"},
    {KEY_END, "END"},
    {KEY_CAPS_LOCK, "CAPS LOCK"},
    {KEY_LEFT_SHIFT, "LEFT SHIFT"},
    {KEY_LEFT_CONTROL, "LEFT CTRL"},
    {KEY_LEFT_ALT, "LEFT ALT"},
    {KEY_LEFT_SUPER, "LEFT CMD"},
    {KEY_RIGHT_SHIFT, "RIGHT SHIFT"},
    {KEY_RIGHT_CONTROL, "RIGHT CTRL"},
    {KEY_RIGHT_ALT, "RIGHT ALT"},
    {KEY_RIGHT_SUPER, "RIGHT CMD"},
    {KEY_KP_ENTER, "NUM ENTER"},
};

std::string key_name(int code) {
  if (const KeyName* row = find_by(kKeyNames, &KeyName::first, code)) return std::string(row->second);
  if (code >= KEY_APOSTROPHE && code <= KEY_GRAVE) return {static_cast<char>(code)};  // these codes are ASCII
  if (code >= KEY_F1 && code <= KEY_F12) return fmt::format("F{}", code - KEY_F1 + 1);
  if (code >= KEY_KP_0 && code <= KEY_KP_9) return fmt::format("NUM {}", code - KEY_KP_0);
  return fmt::format("KEY {}", code);
}

}  // namespace

std::string input_name(Input input) {
  if (input.kind == InputKind::Key) return key_name(input.code);
  switch (input.code) {
    case MOUSE_BUTTON_LEFT: return "LMB";
    case MOUSE_BUTTON_RIGHT: return "RMB";
    case MOUSE_BUTTON_MIDDLE: return "MMB";
    default: return fmt::format("MOUSE {}", input.code);
  }
}

}  // namespace client::bindings

namespace client {
namespace {

constexpr std::string_view kFileName = "controls.json";
using StoredBindings = std::map<std::string, std::vector<bindings::Input>>;

}  // namespace

void Bindings::reset() {
  using bindings::key;
  using bindings::mouse;
  inputs_ = {{
      {key(KEY_W), key(KEY_UP)},
      {key(KEY_S), key(KEY_DOWN)},
      {key(KEY_A), key(KEY_LEFT)},
      {key(KEY_D), key(KEY_RIGHT)},
      {mouse(MOUSE_BUTTON_LEFT), key(KEY_J)},
      {mouse(MOUSE_BUTTON_RIGHT), key(KEY_K)},
      {mouse(MOUSE_BUTTON_MIDDLE), key(KEY_L)},
      {key(KEY_SPACE)},
      {key(KEY_LEFT_SHIFT), key(KEY_RIGHT_SHIFT)},
      {key(KEY_Q)},
      {key(KEY_TAB)},
      {key(KEY_B)},
      {key(KEY_T)},
      {key(KEY_EQUAL)},
      {key(KEY_MINUS)},
      {key(KEY_R)},
      {key(KEY_M)},
      {key(KEY_F)},
  }};
}

Bindings Bindings::load(const UserFiles& files) {
  Bindings loaded;
  std::array<bool, bindings::kActions.size()> from_file{};
  for (auto& [name, list] : files.load<StoredBindings>(kFileName, "bindings").value_or(StoredBindings{})) {
    if (const auto action = game::json::enum_from_name<bindings::Action>(name)) {
      loaded.inputs_[index_of(*action)] = std::move(list);
      from_file[index_of(*action)] = true;
    }
  }

  // As binding does: what the file gives an action, the defaults of the others give up.
  const auto held_by_file = [&](bindings::Input input) {
    for (std::size_t action = 0; action < from_file.size(); ++action) {
      if (from_file[action] && std::ranges::count(loaded.inputs_[action], input)) return true;
    }
    return false;
  };
  for (std::size_t action = 0; action < from_file.size(); ++action) {
    if (!from_file[action]) std::erase_if(loaded.inputs_[action], held_by_file);
  }
  return loaded;
}

Outcome Bindings::save(const UserFiles& files) const {
  StoredBindings stored;
  for (const bindings::Action action : bindings::kActions) stored.emplace(game::json::name_of(action), inputs(action));
  return files.save(kFileName, game::json::write_pretty(game::json::to_value(stored)));
}

std::string Bindings::describe(bindings::Action action) const {
  std::string text;
  for (const bindings::Input input : inputs(action)) text += (text.empty() ? "" : " / ") + bindings::input_name(input);
  return text;
}

void Bindings::bind(bindings::Action action, bindings::Input input) {
  for (auto& list : inputs_) std::erase(list, input);
  inputs_[index_of(action)].push_back(input);
}

}  // namespace client
