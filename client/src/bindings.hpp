// Which keys and mouse buttons do what.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "client/src/files.hpp"
#include "game/src/json/schema.hpp"

namespace client::bindings {

// In the order of the rows of the controls page.
enum class Action : std::uint8_t {
  MoveUp,
  MoveDown,
  MoveLeft,
  MoveRight,
  MeleeA,
  MeleeB,
  MeleeC,
  Special,
  Stance,
  Super,
  SwitchUnit,
  Shop,
  SkillTree,
  ZoomIn,
  ZoomOut,
  PracticeReset,
  PracticeCycle,
  PracticeFillMeters,
};
constexpr auto enum_names(Action) {
  return game::json::names("moveUp", "moveDown", "moveLeft", "moveRight", "meleeA", "meleeB", "meleeC", "special",
                           "stance", "super", "switchUnit", "shop", "skillTree", "zoomIn", "zoomOut", "practiceReset",
                           "practiceCycle", "practiceFillMeters");
}
inline constexpr auto kActions = game::json::enum_values<Action>();

enum class InputKind : std::uint8_t { Key, Mouse };
constexpr auto enum_names(InputKind) { return game::json::names("key", "mouse"); }

struct Input {
  InputKind kind = InputKind::Key;
  std::int32_t code = 0;  // raylib's

  bool operator==(const Input&) const = default;
  static void describe(auto& table) {
    table.record("Input");
    table.required("kind", &Input::kind);
    table.required("code", &Input::code);
  }
};

constexpr Input key(int code) { return {InputKind::Key, code}; }
constexpr Input mouse(int code) { return {InputKind::Mouse, code}; }

// "W", "LEFT SHIFT", "LMB".
std::string input_name(Input input);

}  // namespace client::bindings

namespace client {

class Bindings {
 public:
  Bindings() { reset(); }
  // An action that the file does not name, or whose inputs do not read, keeps its default, less the inputs that the
  // file gives other actions.
  static Bindings load(const UserFiles& files);
  Outcome save(const UserFiles& files) const;

  const std::vector<bindings::Input>& inputs(bindings::Action action) const { return inputs_[index_of(action)]; }
  // The inputs' names joined by " / "; empty for an unbound action.
  std::string describe(bindings::Action action) const;

  // Takes the input away from whatever had it.
  void bind(bindings::Action action, bindings::Input input);
  void clear(bindings::Action action) { inputs_[index_of(action)].clear(); }
  void reset();

  bool operator==(const Bindings&) const = default;

 private:
  static constexpr std::size_t index_of(bindings::Action action) { return static_cast<std::size_t>(action); }

  std::array<std::vector<bindings::Input>, bindings::kActions.size()> inputs_;
};

}  // namespace client
