// Small operations on UTF-8 text that never cut a character in two.
#pragma once

#include <charconv>
#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace client {

// Only ASCII letters change.
std::string upper_case(std::string_view text);
std::string lower_case(std::string_view text);

std::string_view first_characters(std::string_view text, std::size_t count);
std::string_view last_characters(std::string_view text, std::size_t count);
std::vector<char32_t> code_points(std::string_view text);

// What players see of an id: the part after its last dash, or else its last six characters.
std::string_view short_id(std::string_view id);

constexpr bool is_control(char32_t point) { return point < 0x20 || (point >= 0x7F && point <= 0x9F); }
// The embeddings, overrides and isolates, which turn the text after them around where it is shown.
constexpr bool is_bidi_control(char32_t point) {
  return (point >= 0x202A && point <= 0x202E) || (point >= 0x2066 && point <= 0x2069);
}
// For text from a server, which must not steer a terminal, forge a log line or turn the footer's text around.
std::string strip_controls(std::string_view text);

// More characters than a line of the screen can show: the default font draws no smaller than size 10, where its
// narrowest character takes two pixels, so 640 of them fill the 1280 pixels across.
inline constexpr std::size_t kLongestShownText = 640;
// What of a server's text is drawn: its first kLongestShownText characters, without controls. Texts are cut when they
// arrive, so that one of megabytes costs nothing frame after frame.
std::string shown_text(std::string_view text);

inline constexpr std::size_t kLongestLoggedText = 400;  // bytes, before "..."
// A server's or a file's text as a log line carries it: backslashes and control characters written as escapes, so
// that it can neither steer a terminal nor forge a line, and cut after kLongestLoggedText bytes.
std::string loggable(std::string_view text);

// A value from the command line, as the program's lines tell it: escaped as a log line carries a file's text, so that
// it cannot steer the terminal, and, when it is longer than a line, told by its length and its start.
inline constexpr std::size_t kLongestArgumentShown = 80;  // characters
inline constexpr std::size_t kArgumentEndShown = 32;      // characters, of the start or the end of a longer one
// Its first kArgumentEndShown characters, quoted and followed by "...".
std::string quoted_start(std::string_view value);
// As a refused value is told: quoted, or by its length and its quoted start.
std::string quoted_argument(std::string_view value);
// As a line that names the file at a path tells it: whole, as paths are, or by its length, its start and its end,
// which names the file.
std::string shown_path(std::string_view path);

// The whole text as decimal digits after an optional "+"; none on anything else and on overflow.
template <std::unsigned_integral Int>
std::optional<Int> parse_unsigned(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  Int value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace client
