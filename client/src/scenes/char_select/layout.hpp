// The places of the character selection. Clicking and drawing both go by these.
#pragma once

#include "client/src/scenes/menu_common.hpp"

namespace client::scenes::char_select {

inline constexpr Rect kLargePortrait{150, 258, 300, 375};
inline constexpr Rect kStartButton{480, 850, 320, 56};

constexpr Rect roster_card(std::size_t index) { return {42.5 + 135.0 * static_cast<double>(index), 96, 115, 134}; }

// As many as fit across the screen, whatever capacity a server names.
inline constexpr std::uint32_t kMostSlots = 4;
constexpr Rect player_slot(std::size_t index, std::size_t count) {
  return {(kScreenWidth - (274 * count - 24)) / 2 + 274 * index, 694, 250, 120};
}

}  // namespace client::scenes::char_select
