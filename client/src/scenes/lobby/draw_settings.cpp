#include <fmt/format.h>

#include "client/src/scenes/lobby/draw.hpp"

namespace client::scenes::lobby {
namespace {

using namespace gfx;
using namespace menu_art;

// By action.
constexpr std::array<std::string_view, bindings::kActions.size()> kActionLabels{"MOVE UP",
                                                                                "MOVE DOWN",
                                                                                "MOVE LEFT",
                                                                                "MOVE RIGHT",
                                                                                "MELEE A / SPECIAL A",
                                                                                "MELEE B / SPECIAL B",
                                                                                "MELEE C / SPECIAL C",
                                                                                "SPECIAL MODIFIER / BLOCK",
                                                                                "STANCE / RANGED FIRE",
                                                                                "SUPER",
                                                                                "SWITCH UNIT",
                                                                                "SHOP",
                                                                                "SKILL TREE",
                                                                                "ZOOM IN",
                                                                                "ZOOM OUT",
                                                                                "PRACTICE: RESET",
                                                                                "PRACTICE: DUMMY MODE",
                                                                                "PRACTICE: FILL METERS"};

struct ShownValue {
  std::string text;
  std::optional<int> level;
};

ShownValue shown_volume(double volume) { return {fmt::format("{:.0f}", volume), volume_level(volume)}; }

ShownValue shown_value(Setting setting, const Shared& shared) {
  constexpr std::array kRenderModes{"FLAT 2D", "ISOMETRIC", "THIRD PERSON"};
  constexpr std::array kThemes{"HANAFUDA DUNGEON", "SHIBUYA NIGHT", "AKIHABARA Y2K"};
  switch (setting) {
    case Setting::RenderMode: return {kRenderModes[std::to_underlying(shared.view.render3d)]};
    case Setting::Theme: return {kThemes[std::to_underlying(shared.view.theme)]};
    case Setting::Fullscreen: return {shared.settings.fullscreen ? "ON" : "OFF"};
    case Setting::MasterVolume: return shown_volume(shared.master_volume());
    case Setting::MusicVolume: return shown_volume(shared.settings.music_volume);
    case Setting::SfxVolume: break;
  }
  return shown_volume(shared.settings.sfx_volume);
}

void draw_binding(const ControlsPage& page, const Bindings& bindings, bindings::Action action) {
  const Rect row = controls_row(std::to_underlying(action));
  const bool selected = page.selected == action;
  const bool capturing = selected && page.capturing_since;
  draw_box(row, capturing ? kPanelLit : kPanel, capturing ? kGood : selected ? kAccent : kBorder);
  const std::string_view label = kActionLabels[std::to_underlying(action)];
  draw_text(label, row.corner() + Vec2{14, 15}, 18, kTextBright);

  // An action can gather any number of inputs.
  const int room = pixel(row.width) - 40 - estimated_text_width(label, 18);
  const auto [text, size] = fit_text(capturing ? "PRESS ANY INPUT…" : bindings.describe(action), room, 18);
  draw_text_ending_at(text, {row.x + 504, row.y + 24 - size / 2}, size, capturing ? kGood : kInfo);
}

}  // namespace

void draw_settings_page(const LobbyScene& scene, const Shared& shared) {
  fill_circle({640, 128}, 54, kSeal);
  draw_text_centered("SETTINGS", 108, 40, kIvory);
  draw_text_centered("graphics + audio - saved to settings.json as you change them", 192, 14, kTextDim);
  for (std::size_t row = 0; row < kSettings.size(); ++row) {
    const auto [text, level] = shown_value(kSettings[row], shared);
    draw_settings_row(settings_row(row), game::json::name_of(kSettings[row]), text, level,
                      highlight_if(row == scene.settings_cursor));
  }
  draw_text_centered("click or ENTER cycles a row - LEFT/RIGHT steps it - ESC backs out", 740, 14, kTextDim);
  draw_text_centered("render mode + theme take effect in battle (C and F2 cycle them live there too)", 768, 12,
                     kTextDim);
}

void draw_controls_page(const ControlsPage& page, const Bindings& bindings) {
  draw_text_centered("CONTROLS", 60, 34, kAccent);
  draw_text_centered("Click a row, then press the key or mouse button to bind it", 120, 18, kTextDim);
  draw_text_centered("Binding an input takes it away from whatever held it", 150, 16, kTextDim);
  for (const bindings::Action action : bindings::kActions) draw_binding(page, bindings, action);

  draw_button(kResetControlsButton, "RESET TO DEFAULTS", Highlight::Off, kBad);
  if (page.selected) {
    const std::string label = fmt::format("UNBIND {}", kActionLabels[std::to_underlying(*page.selected)]);
    const int size = shrunk_size(label, pixel(kUnbindButton.width) - 20, 20);
    draw_box(kUnbindButton, kPanel, kBorder);
    draw_text_around(label, kUnbindButton.centre() - Vec2{0, size / 2}, size, kTextBright);
  } else {
    draw_button(kUnbindButton, "UNBIND (pick a row)", Highlight::Off, kTextDim);
  }
  draw_text_centered(
      "The secret taunt is all three MELEE inputs plus the SPECIAL modifier — rebinding any of them moves the chord "
      "too",
      880, 15, kTextDim);
}

}  // namespace client::scenes::lobby
