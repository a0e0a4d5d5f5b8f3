#include "game/src/json/tag.hpp"

#include <simdjson.h>

namespace game::json {

std::optional<std::string> string_member(std::string_view text, std::string_view name) {
  namespace ondemand = simdjson::ondemand;
  const simdjson::padded_string padded(text);
  ondemand::parser parser;
  ondemand::document document;
  ondemand::object object;
  if (parser.iterate(padded).get(document) != simdjson::SUCCESS) return std::nullopt;
  if (document.get_object().get(object) != simdjson::SUCCESS) return std::nullopt;

  std::optional<std::string> found;
  for (auto member : object) {
    ondemand::field field;
    std::string_view key;
    if (std::move(member).get(field) != simdjson::SUCCESS) return std::nullopt;
    if (field.unescaped_key().get(key) != simdjson::SUCCESS) return std::nullopt;
    if (key != name) continue;
    std::string_view value;
    if (field.value().get_string().get(value) == simdjson::SUCCESS) {
      found = std::string(value);
    } else {
      found.reset();
    }
  }
  return found;
}

}  // namespace game::json
