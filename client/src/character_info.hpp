// What the roster browser says of each character. Moves are listed under the default keys.
#pragma once

#include <string_view>
#include <vector>

#include "game/src/types/tavrin.hpp"

namespace client::characters {

struct MovesetRow {
  std::string_view name;
  std::string_view text;
};

struct CharacterInfo {
  std::string_view tagline;
  std::vector<std::string_view> description;  // lines
  std::vector<MovesetRow> moveset;
};

// The maid's for a class that no character has.
const CharacterInfo& info_for(game::types::UnitClass unit_class);

}  // namespace client::characters
