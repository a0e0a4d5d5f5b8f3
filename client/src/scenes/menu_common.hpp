// What the menu scenes place, find and name alike.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "client/src/campaign_run.hpp"
#include "client/src/geometry.hpp"
#include "client/src/room.hpp"
#include "client/src/text.hpp"

namespace client::scenes {

inline constexpr Rect kBackButton{40, 40, 120, 44};

// Which of `count` boxes holds the point.
std::optional<std::size_t> index_at(Vec2 point, std::size_t count, auto box_of) {
  for (std::size_t index = 0; index < count; ++index) {
    if (box_of(index).contains(point)) return index;
  }
  return std::nullopt;
}

constexpr std::string_view display_name(RoomMode mode) {
  return std::array{"CLASSIC 1V1", "CAMPAIGN 1V1", "CAMPAIGN 2V2"}[std::to_underlying(mode)];
}

inline std::string difficulty_label(Difficulty difficulty) {
  return "AI: " + upper_case(game::json::name_of(difficulty));
}

inline std::string error_status(std::string_view server_message) { return "Error: " + shown_text(server_message); }

}  // namespace client::scenes
