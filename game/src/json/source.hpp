// What a Source is. Private to the codec, so that nothing else compiles the parser's header.
#pragma once

#include <simdjson.h>

#include <string_view>
#include <vector>

#include "game/src/json/engine.hpp"

namespace game::json {

// An integer beyond 64 bits that the text held, which the parser was given as a float.
struct HugeInteger {
  double value = 0.0;
  std::string_view text;
};

struct Source {
  simdjson::dom::element element;
  bool last_member_wins = false;
  bool sorts_maps = false;
  const std::vector<HugeInteger>* huge_integers = nullptr;

  Source child(simdjson::dom::element value) const { return {value, last_member_wins, sorts_maps, huge_integers}; }
};

}  // namespace game::json
