// Reads and writes the JSON text of anything that declares its form as schema.hpp describes.
//
// The first use of a record compiles the tables of everything it nests. For a large one, declare
// `extern template const RecordTable& table_of<X>();` or wrap read and write in a .cpp of their own.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "game/src/json/forms.hpp"

namespace game::json {

// Gives the whole value or an error, never a partly read one.
template <class T>
std::expected<T, Error> read(std::string_view text, Origin origin = Origin::Direct) {
  std::expected<T, Error> result;
  if (auto error = detail::parse(text, origin, [&](const Source& root) { Form<T>::read(root, *result); })) {
    result = std::unexpected(std::move(*error));
  }
  return result;
}

// Compact text, members in declaration order.
template <class T>
std::string write(const T& value) {
  std::string text;
  Form<T>::write(text, value);
  return text;
}

}  // namespace game::json
