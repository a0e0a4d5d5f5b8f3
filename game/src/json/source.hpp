// What a Source is. Private to the codec, so that nothing else compiles the parser's header.
#pragma once

#include <simdjson.h>

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "game/src/json/engine.hpp"

namespace game::json {

// Where the text held integers beyond 64 bits, which the parser was given as floats. Each is found by the places that
// lead to it from the whole text: its place in each array or object that holds it, in document order. Those that share
// arrays and objects share their places, so that a text of many of them, deep down, takes room for each only once.
// Built while the text is rewritten for the parser, and dropped with the parsed text; nothing changes it in between.
// A text without such integers has none, and a read pays for it only when a float fails to read.
class HugeIntegers {
 public:
  // `places` are those of the arrays and objects open at the integer, outermost first. In document order.
  void add(std::span<const std::size_t> places, std::string_view text);
  // `places` outermost first; empty for the whole text.
  std::optional<std::string_view> text_at(std::span<const std::size_t> places) const;
  bool empty() const { return nodes_.size() == 1 && nodes_.front().text.empty(); }

 private:
  struct Node {
    std::vector<std::pair<std::size_t, std::size_t>> children;  // by place, ascending: the child's index in `nodes_`
    std::string_view text;                                      // of an integer; empty for an array or object
  };
  std::vector<Node> nodes_{1};  // the first is the whole text
};

struct Source {
  simdjson::dom::element element;
  bool last_member_wins = false;
  bool sorts_maps = false;
  const HugeIntegers* huge_integers = nullptr;
  // The array or object that holds the value, and its place there in document order; none for the whole text. The
  // parent outlives the read of its child.
  const Source* parent = nullptr;
  std::size_t position = 0;

  Source child(simdjson::dom::element value, std::size_t at) const {
    return {value, last_member_wins, sorts_maps, huge_integers, this, at};
  }
};

}  // namespace game::json
