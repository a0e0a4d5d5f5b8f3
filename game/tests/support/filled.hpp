// Records with every JSON member filled, by way of their own member tables, so that a new member cannot be overlooked.
#pragma once

#include <cmath>
#include <limits>
#include <tuple>

#include "game/src/json/schema.hpp"
#include "game/src/utils/ordered_map.hpp"
#include "game/src/utils/random.hpp"

namespace game::test {

// Gives every optional a value, every list and map two entries (a map's out of alphabetical order), and every number as
// many digits as it can hold. Successive unions take their kinds in turn.
class Filler {
 public:
  template <class T>
  void fill(T& value) {
    if constexpr (std::is_same_v<T, bool>) {
      value = true;
    } else if constexpr (std::is_floating_point_v<T>) {
      const double digits = (rng_.next_fraction() - 0.5) / 3.0;
      value = static_cast<T>(std::ldexp(digits, static_cast<int>(rng_.next_u32() % 120) - 60));
    } else if constexpr (std::is_integral_v<T>) {
      value = std::is_signed_v<T> ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
    } else if constexpr (std::is_enum_v<T>) {
      value = static_cast<T>(rng_.next_u32() % json::kEnumNames<T>.size());
    } else if constexpr (std::is_same_v<T, std::string>) {
      value = "\"é\n" + std::to_string(rng_.next_u32());
    } else if constexpr (requires { T::kWrittenAs; }) {
      fill(value.*T::kWrittenAs);
    } else if constexpr (requires { T::kForm; }) {
      fill_union(value.variant());
    } else if constexpr (requires { std::tuple_size<T>::value; }) {
      std::apply([&](auto&... elements) { (fill(elements), ...); }, value);
    } else if constexpr (requires(Table<T> table) { T::describe(table); }) {
      Table<T> table{*this, value};
      T::describe(table);
    }
  }
  template <class T>
  void fill(std::optional<T>& value) {
    fill(value.emplace());
  }
  template <class T>
  void fill(std::vector<T>& list) {
    list.resize(2);
    for (T& element : list) fill(element);
  }
  template <class T>
  void fill(utils::OrderedMap<T>& map) {
    for (const char* key : {"zed", "abe"}) fill(map[key]);
  }

 private:
  template <class Record>
  struct Table {
    Filler& filler;
    Record& target;

    void record(std::string_view) {}
    void keep_map_order() {}
    void embedded(auto member) { filler.fill(target.*member); }
    void required(std::string_view, auto member, json::Omit omit = json::Omit::Never) {
      if (omit != json::Omit::Always) embedded(member);
    }
    void defaulted(std::string_view name, auto... rest) { required(name, rest...); }
    void optional(std::string_view name, auto... rest) { required(name, rest...); }
    void optional_slot(std::string_view name, auto... rest) { required(name, rest...); }
  };

  template <class... Kinds>
  void fill_union(std::variant<Kinds...>& value) {
    const std::size_t wanted = unions_++ % sizeof...(Kinds);
    std::size_t index = 0;
    ((index++ == wanted ? fill(value.template emplace<Kinds>()) : void()), ...);
  }

  utils::SeededRng rng_;
  std::size_t unions_ = 0;
};

}  // namespace game::test
