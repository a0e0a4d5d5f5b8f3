// The settings and the controls. Every change is in force and saved at once.
#include "client/src/scenes/lobby/update.hpp"

namespace client::scenes::lobby {
namespace {

template <class Enum>
Enum stepped_value(Enum value, int step) {
  return static_cast<Enum>(stepped(std::to_underlying(value), step, game::json::kEnumNames<Enum>.size()));
}

// From 0 to 100 in tens, and round again.
void step_volume(Shared& shared, double& volume, int step) {
  constexpr double kLevels = 11;
  volume = 10 * std::fabs(game::utils::euclidean_remainder(static_cast<double>(volume_level(volume)) + step, kLevels));
  shared.apply_volumes();
}

void cycle_setting(Shared& shared, Setting setting, int step) {
  Settings& settings = shared.settings;
  switch (setting) {
    case Setting::RenderMode: shared.set_render3d(stepped_value(shared.view.render3d, -step)); break;
    case Setting::Theme: shared.set_theme(stepped_value(shared.view.theme, step)); break;
    case Setting::Fullscreen: settings.fullscreen = !settings.fullscreen; break;
    case Setting::MasterVolume:
      settings.volume = shared.master_volume();
      shared.volume_override.reset();
      step_volume(shared, settings.volume, step);
      break;
    case Setting::MusicVolume: step_volume(shared, settings.music_volume, step); break;
    case Setting::SfxVolume: step_volume(shared, settings.sfx_volume, step); break;
  }
  shared.save_settings();
}

}  // namespace

void open_settings(LobbyScene& scene) {
  scene.state = LobbyState::Settings;
  scene.settings_cursor = 0;
}

void steer_settings(LobbyScene& scene, Shared& shared, const InputFrame& input, const Navigation& navigation) {
  std::size_t& cursor = scene.settings_cursor;
  if (navigation.mouse_moved_to) {
    cursor = index_at(*navigation.mouse_moved_to, kSettings.size(), settings_row).value_or(cursor);
  }
  cursor = stepped(cursor, navigation.down, kSettings.size());
  if (navigation.right != 0) cycle_setting(shared, kSettings[cursor], navigation.right);
  if (input.enter) cycle_setting(shared, kSettings[cursor], 1);
  if (input.escape) scene.state = LobbyState::Menu;
}

void click_settings(LobbyScene& scene, Shared& shared, Vec2 mouse) {
  const std::optional<std::size_t> row = index_at(mouse, kSettings.size(), settings_row);
  if (!row) return;
  scene.settings_cursor = *row;
  cycle_setting(shared, kSettings[*row], 1);
}

void click_controls(ControlsPage& page, Shared& shared, Vec2 mouse) {
  if (kResetControlsButton.contains(mouse)) {
    shared.bindings.reset();
    shared.save_bindings();
  } else if (kUnbindButton.contains(mouse) && page.selected) {
    shared.bindings.clear(*page.selected);
    shared.save_bindings();
  } else if (const std::optional<std::size_t> row = index_at(mouse, bindings::kActions.size(), controls_row)) {
    page = {bindings::kActions[*row], shared.now};
  }
}

void capture_binding(ControlsPage& page, Shared& shared, const InputFrame& input) {
  if (shared.now <= *page.capturing_since || !input.first_pressed) return;
  shared.bindings.bind(*page.selected, *input.first_pressed);
  page.capturing_since.reset();
  shared.save_bindings();
}

}  // namespace client::scenes::lobby
