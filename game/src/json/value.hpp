// Free-form JSON values, for payloads and reports that no record describes. Objects keep their members sorted by name.
// Parse one with `json::read<json::Value>(text)`. The simulation's headers do not include this one.
#pragma once

#include <nlohmann/json.hpp>

#include "game/src/json/codec.hpp"

namespace game::json {

using Value = nlohmann::json;

template <>
struct Form<Value> {
  static void read(const Source& source, Value& value);
  static void write(std::string& text, const Value& value);
};

// Indented by two spaces, for files that people read.
std::string write_pretty(const Value& value);

template <class T>
Value to_value(const T& record) {
  return read<Value>(write(record)).value_or(Value());
}

template <class T>
std::expected<T, Error> from_value(const Value& value) {
  return read<T>(write(value));
}

}  // namespace game::json
