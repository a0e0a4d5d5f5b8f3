// What a Source is. Private to the codec, so that nothing else compiles the parser's header.
#pragma once

#include <simdjson.h>

#include <cstddef>
#include <string_view>
#include <vector>

#include "game/src/json/engine.hpp"

namespace game::json {

// An integer beyond 64 bits that the text held, which the parser was given as a float.
struct HugeInteger {
  std::size_t numbers_before = 0;  // in the text
  std::string_view text;
};

struct Source {
  simdjson::dom::element element;
  bool last_member_wins = false;
  bool sorts_maps = false;
  const std::vector<HugeInteger>* huge_integers = nullptr;
  // The array or object that holds the value, and its place there in document order; none for the whole text. The
  // parent outlives the read of its child.
  const Source* parent = nullptr;
  std::size_t position = 0;

  Source child(simdjson::dom::element value, std::size_t at) const {
    return {value, last_member_wins, sorts_maps, huge_integers, this, at};
  }
};

}  // namespace game::json
