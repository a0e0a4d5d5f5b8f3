// What a Source is. Private to the codec, so that nothing else compiles the parser's header.
#pragma once

#include <simdjson.h>

#include "game/src/json/engine.hpp"

namespace game::json {

struct Source {
  simdjson::dom::element element;
  bool last_member_wins = false;
  bool sorts_maps = false;

  Source child(simdjson::dom::element value) const { return {value, last_member_wins, sorts_maps}; }
};

}  // namespace game::json
