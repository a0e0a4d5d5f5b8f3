// Changes JSON texts so that they stay JSON. Changing bytes at random seldom gets an input past its reader.
//
// An input is any number of JSON values, one to a line. Text that is not JSON is tolerated and changed as well as may
// be.
#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <string_view>

namespace fuzz {

class JsonMutator {
 public:
  explicit JsonMutator(unsigned seed) : random_(seed) {}

  // Makes numbers extreme, swaps ids, and drops, empties or repeats members and elements.
  void mutate(std::string& text);
  // Gives a list or object of `text` an entry that one of the same name has in `donor`.
  void graft(std::string& text, std::string_view donor);

  bool one_in(std::size_t odds) { return below(odds) == 0; }

 private:
  struct Node;
  class Outline;

  std::size_t below(std::size_t limit) { return random_() % limit; }
  const auto& any_of(const auto& list) { return list[below(std::size(list))]; }

  std::string other_number(std::string_view number);
  std::string other_string(const Outline& outline);
  std::string other_value(const Outline& outline, const Node& node);
  void spoil_many_numbers(std::string& text, const Outline& outline);

  std::mt19937 random_;
};

}  // namespace fuzz
