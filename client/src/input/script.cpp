#include "client/src/input/script.hpp"

#include <algorithm>

#include "client/src/files.hpp"
#include "client/src/text.hpp"
#include "game/src/json/value.hpp"

namespace client {
namespace {

namespace json = game::json;

struct ScriptFile {
  std::vector<json::Value> actions;

  static void describe(auto& table) {
    table.record("Script");
    table.required("actions", &ScriptFile::actions);
  }
};

// What every action has.
struct StepHead {
  double at_ms = 0.0;
  std::string type;

  static void describe(auto& table) {
    table.record("Action");
    table.required("at_ms", &StepHead::at_ms);
    table.required("type", &StepHead::type);
  }
};

template <class What>
std::expected<ScriptStep, json::Error> read_step_as(const json::Value& value, double at_ms) {
  auto what = json::from_value<What>(value);
  if (!what) return std::unexpected(what.error());
  return ScriptStep{at_ms, std::move(*what)};
}

std::expected<ScriptStep, json::Error> read_step(const json::Value& value) {
  const auto head = json::from_value<StepHead>(value);
  if (!head) return std::unexpected(head.error());
  return head->type == "input" ? read_step_as<ScriptedControls>(value, head->at_ms)
                               : read_step_as<AppAction>(value, head->at_ms);
}

}  // namespace

std::expected<ScriptInput, std::string> ScriptInput::parse(std::string_view text) {
  const auto file = json::read<ScriptFile>(text);
  if (!file) return std::unexpected(loggable(file.error().message));

  ScriptInput script;
  for (const json::Value& value : file->actions) {
    auto step = read_step(value);
    if (!step) {
      return std::unexpected(fmt::format("action {} {}: {}", script.steps_.size() + 1, loggable(json::write(value)),
                                         loggable(step.error().message)));
    }
    script.steps_.push_back(std::move(*step));
  }
  std::ranges::stable_sort(script.steps_, {}, &ScriptStep::at_ms);
  return script;
}

std::expected<ScriptInput, std::string> ScriptInput::load(const std::filesystem::path& path) {
  const auto text = read_file(path, kMostScriptBytes);
  auto script = text ? parse(*text) : std::unexpected(text.error());
  if (!script) return std::unexpected(fmt::format("script {}: {}", shown_path(path.string()), script.error()));
  log_line("script", "loaded {} actions from {}", script->steps_.size(), shown_path(path.string()));
  return script;
}

ScriptFrame ScriptInput::advance_to(double now_ms) {
  ScriptFrame frame{.input = held_};
  for (; next_step_ < steps_.size() && steps_[next_step_].at_ms <= now_ms; ++next_step_) {
    const auto& what = steps_[next_step_].what;
    if (const auto* controls = std::get_if<ScriptedControls>(&what)) {
      frame.input.merge(change_controls(*controls));
    } else {
      frame.actions.push_back(std::get<AppAction>(what));
    }
  }
  return frame;
}

PlayInput ScriptInput::change_controls(const ScriptedControls& controls) {
  const bool special_was_held = held_.special_held;
  held_ = {.move = {controls.move_x, controls.move_y},
           .world_aim = Vec2{controls.aim_x.value_or(held_.world_aim->x), controls.aim_y.value_or(held_.world_aim->y)},
           .stance_held = controls.shift,
           .special_held = controls.space,
           .charge_held = controls.charge};

  PlayInput input = held_;
  input.melee = controls.attack;
  input.special_slot = controls.special_slot;
  input.special_pressed = controls.space && !special_was_held;
  input.special_released = !controls.space && special_was_held;
  input.switch_unit_pressed = controls.tab;
  input.super_pressed = controls.super;
  input.taunt = controls.taunt;
  return input;
}

}  // namespace client
