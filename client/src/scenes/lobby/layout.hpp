// Where the lobby's entries, chips, rows and buttons are. Clicking and drawing both go by these.
#pragma once

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "client/src/scenes/lobby/lobby_scene.hpp"
#include "client/src/scenes/menu_art/suits.hpp"
#include "client/src/scenes/menu_common.hpp"

namespace client::scenes::lobby {

enum class Entry : std::uint8_t {
  CampaignBattle,
  CampaignRun,
  Practice,
  Multiplayer,
  Characters,
  Controls,
  Settings,
  CreateRoom,
  BrowseRooms,
  JoinByCode,
  Back,
};

struct MenuEntry {
  Entry entry = Entry::Back;
  std::string_view label;
  menu_art::Suit suit = menu_art::Suit::Disc;
};
std::span<const MenuEntry> open_entries(const MainMenu& menu);
constexpr Rect entry_box(std::size_t index) { return {42, 196 + 59 * index, 320, 50}; }

enum class Option : std::uint8_t {
  BattleDifficulty,
  TeamSize,
  RunDifficulty,
  Foe,
  SecondFoe,
  Ally,
  PracticeOnline,
  RoomMode,
};

struct Chip {
  Option option = Option::RoomMode;
  Rect box;
};
std::vector<Chip> shown_chips(const MainMenu& menu, const MenuChoices& choices);

inline std::size_t shown_rooms(const RoomBrowser& browser) { return std::min<std::size_t>(browser.rooms.size(), 8); }
constexpr Rect room_button(std::size_t index) { return {400, 300 + 60 * index, 480, 48}; }
inline Rect refresh_button(const RoomBrowser& browser) { return {540, 324 + 60 * shown_rooms(browser), 200, 44}; }

inline constexpr Rect kGrantButton{180, 40, 270, 44};
inline constexpr Rect kNextRoundButton{470, 40, 270, 44};
inline constexpr Rect kResetTreeButton{760, 40, 220, 44};

enum class Setting : std::uint8_t { RenderMode, Theme, Fullscreen, MasterVolume, MusicVolume, SfxVolume };
constexpr auto enum_names(Setting) {
  return game::json::names("RENDER MODE", "MAP THEME", "FULLSCREEN", "MASTER VOLUME", "MUSIC VOLUME", "SFX VOLUME");
}
inline constexpr auto kSettings = game::json::enum_values<Setting>();
constexpr Rect settings_row(std::size_t index) { return {330, 240 + 66 * index, 620, 54}; }
// A volume in steps of ten.
inline int volume_level(double volume) { return saturating_cast<int>(std::round(volume / 10)); }

// By the index of the action.
constexpr Rect controls_row(std::size_t index) { return {100 + 550 * (index / 9), 220 + 62 * (index % 9), 520, 50}; }
inline constexpr Rect kResetControlsButton{340, 800, 280, 52};
inline constexpr Rect kUnbindButton{660, 800, 280, 52};

}  // namespace client::scenes::lobby
