#include <fmt/compile.h>
#include <fmt/format.h>

#include <cmath>

#include "game/src/json/engine.hpp"

namespace game::json::detail {
namespace {

// The shortest digits that read back exactly, and never the look of an integer.
template <class Real>
void write_real(std::string& text, Real value) {
  if (!std::isfinite(value)) {
    text += "null";
    return;
  }
  std::array<char, 32> buffer{};
  const std::string_view digits(buffer.data(), fmt::format_to(buffer.data(), FMT_COMPILE("{}"), value));
  text += digits;
  if (digits.find_first_of(".e") == std::string_view::npos) text += ".0";
}

}  // namespace

void write_double(std::string& text, double value) { write_real(text, value); }
void write_float(std::string& text, float value) { write_real(text, value); }
void write_signed(std::string& text, std::int64_t value) { text += fmt::format_int(value).c_str(); }
void write_unsigned(std::string& text, std::uint64_t value) { text += fmt::format_int(value).c_str(); }

void write_string(std::string& text, std::string_view value) {
  text += '"';
  for (const char byte : value) {
    switch (byte) {
      case '"': text += "\\\""; break;
      case '\\': text += "\\\\"; break;
      case '\b': text += "\\b"; break;
      case '\f': text += "\\f"; break;
      case '\n': text += "\\n"; break;
      case '\r': text += "\\r"; break;
      case '\t': text += "\\t"; break;
      default:
        if (static_cast<unsigned char>(byte) < 0x20) {
          text += fmt::format("\\u{:04x}", static_cast<int>(byte));
        } else {
          text += byte;
        }
    }
  }
  text += '"';
}

void write_separator(std::string& text) {
  if (text.back() != '{' && text.back() != '[') text += ',';
}

void write_key(std::string& text, std::string_view key) {
  write_separator(text);
  write_string(text, key);
  text += ':';
}

void write_members(std::string& text, const RecordTable& table, const void* record) {
  for (const Member& member : table.members) {
    const void* value = static_cast<const std::byte*>(record) + member.offset;
    if (member.is_omitted && member.is_omitted(value)) continue;
    write_key(text, member.name);
    member.write(text, value);
  }
}

}  // namespace game::json::detail
