// Plays a file of timed inputs and actions. The format is in docs/scripts.md.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "client/src/actions.hpp"
#include "client/src/input/input.hpp"

namespace client {

// The script's "input" action.
struct ScriptedControls {
  double move_x = 0.0;
  double move_y = 0.0;
  std::optional<double> aim_x;  // absent: the aim stays
  std::optional<double> aim_y;
  bool shift = false;
  bool space = false;
  bool charge = false;
  std::optional<MeleeButton> attack;
  std::optional<game::types::SpecialSlot> special_slot;
  bool super = false;
  bool tab = false;
  bool taunt = false;

  static void describe(auto& table) {
    table.record("input");
    table.defaulted("move_x", &ScriptedControls::move_x);
    table.defaulted("move_y", &ScriptedControls::move_y);
    table.optional("aim_x", &ScriptedControls::aim_x);
    table.optional("aim_y", &ScriptedControls::aim_y);
    table.defaulted("shift", &ScriptedControls::shift);
    table.defaulted("space", &ScriptedControls::space);
    table.defaulted("charge", &ScriptedControls::charge);
    table.optional("attack", &ScriptedControls::attack);
    table.optional("special_slot", &ScriptedControls::special_slot);
    table.defaulted("super", &ScriptedControls::super);
    table.defaulted("tab", &ScriptedControls::tab);
    table.defaulted("taunt", &ScriptedControls::taunt);
  }
};

struct ScriptStep {
  double at_ms = 0.0;
  std::variant<ScriptedControls, AppAction> what;
};

struct ScriptFrame {
  PlayInput input;
  std::vector<AppAction> actions;
};

// How large a script may be: far beyond any real one.
inline constexpr std::size_t kMostScriptBytes = std::size_t{16} << 20U;

class ScriptInput {
 public:
  // Does nothing.
  ScriptInput() = default;
  // The error names the action at fault.
  static std::expected<ScriptInput, std::string> parse(std::string_view text);
  static std::expected<ScriptInput, std::string> load(const std::filesystem::path& path);

  // Fires, once, every step that is due by this app time.
  ScriptFrame advance_to(double now_ms);

 private:
  PlayInput change_controls(const ScriptedControls& controls);

  std::vector<ScriptStep> steps_;  // by time, and in file order within one time
  std::size_t next_step_ = 0;
  PlayInput held_{.world_aim = Vec2{300, 250}};
};

}  // namespace client
