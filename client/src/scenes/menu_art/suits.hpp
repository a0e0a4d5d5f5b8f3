// The emblems on menu entries and room cards.
#pragma once

#include <cstdint>

#include "game/src/json/schema.hpp"

namespace client::scenes::menu_art {

// The disc has no picture: it is always a plain shape.
enum class Suit : std::uint8_t { Pine, Cherry, Wisteria, Iris, Peony, Maple, Chrysanth, Paulownia, Willow, Rain, Disc };
constexpr auto enum_names(Suit) {
  return game::json::names("pine", "cherry", "wisteria", "iris", "peony", "maple", "chrysanth", "paulownia", "willow",
                           "rain", "disc");
}

}  // namespace client::scenes::menu_art
