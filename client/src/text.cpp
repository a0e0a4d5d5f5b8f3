#include "client/src/text.hpp"

#include <fmt/format.h>

#include <bit>

namespace client {
namespace {

constexpr std::size_t kShortIdCharacters = 6;

bool continues_a_character(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

std::string with_letters_moved(std::string_view text, char from, char to) {
  std::string moved(text);
  for (char& byte : moved) {
    if (byte >= from && byte < from + 26) byte = static_cast<char>(byte - from + to);
  }
  return moved;
}

// Removes the first character from a text that is not empty.
std::string_view take_character(std::string_view& text) {
  const std::string_view character = first_characters(text, 1);
  text.remove_prefix(character.size());
  return character;
}

char32_t decode(std::string_view character) {
  const auto lead = static_cast<unsigned char>(character.front());
  char32_t value = lead & (0x7FU >> std::countl_one(lead));
  for (const char byte : character.substr(1)) value = (value << 6) | (static_cast<unsigned char>(byte) & 0x3FU);
  return value;
}

std::string escaped(std::string_view character) {
  const char32_t point = decode(character);
  switch (point) {
    case '\\': return "\\\\";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    default: break;
  }
  if (is_control(point) || is_bidi_control(point)) return fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(point));
  return std::string(character);
}

}  // namespace

std::string upper_case(std::string_view text) { return with_letters_moved(text, 'a', 'A'); }
std::string lower_case(std::string_view text) { return with_letters_moved(text, 'A', 'a'); }

std::string_view first_characters(std::string_view text, std::size_t count) {
  std::size_t end = 0;
  for (; count > 0 && end < text.size(); --count) {
    ++end;
    while (end < text.size() && continues_a_character(text[end])) ++end;
  }
  return text.substr(0, end);
}

std::string_view last_characters(std::string_view text, std::size_t count) {
  std::size_t start = text.size();
  while (count > 0 && start > 0) {
    if (!continues_a_character(text[--start])) --count;
  }
  return text.substr(start);
}

std::vector<char32_t> code_points(std::string_view text) {
  std::vector<char32_t> points;
  while (!text.empty()) points.push_back(decode(take_character(text)));
  return points;
}

std::string_view short_id(std::string_view id) {
  const std::size_t dash = id.rfind('-');
  if (dash != std::string_view::npos && dash + 1 < id.size()) return id.substr(dash + 1);
  return last_characters(id, kShortIdCharacters);
}

std::string strip_controls(std::string_view text) {
  std::string kept;
  while (!text.empty()) {
    const std::string_view character = take_character(text);
    const char32_t point = decode(character);
    if (!is_control(point) && !is_bidi_control(point)) kept += character;
  }
  return kept;
}

std::string shown_text(std::string_view text) { return strip_controls(first_characters(text, kLongestShownText)); }

std::string loggable(std::string_view text) {
  std::string logged;
  while (!text.empty()) {
    const std::string piece = escaped(take_character(text));
    if (logged.size() + piece.size() > kLongestLoggedText) return logged + "...";
    logged += piece;
  }
  return logged;
}

std::string quoted_start(std::string_view value) {
  return fmt::format("\"{}...\"", loggable(first_characters(value, kArgumentEndShown)));
}

std::string quoted_argument(std::string_view value) {
  if (first_characters(value, kLongestArgumentShown).size() < value.size()) {
    return fmt::format("one of {} bytes: {}", value.size(), quoted_start(value));
  }
  return fmt::format("\"{}\"", loggable(value));
}

std::string shown_path(std::string_view path) {
  if (first_characters(path, kLongestArgumentShown).size() < path.size()) {
    return fmt::format("one of {} bytes: \"{}...{}\"", path.size(), loggable(first_characters(path, kArgumentEndShown)),
                       loggable(last_characters(path, kArgumentEndShown)));
  }
  return loggable(path);
}

}  // namespace client
