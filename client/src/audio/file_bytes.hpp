// Reading a sound file's bytes by position, where a file may end anywhere: past its end there is nothing to read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace client::audio {

// The byte at `at`, or 0 past the end.
inline std::uint8_t byte_at(std::string_view bytes, std::size_t at) {
  return at < bytes.size() ? static_cast<std::uint8_t>(bytes[at]) : 0;
}

// Whether `what` begins at `at`.
inline bool holds_at(std::string_view bytes, std::size_t at, std::string_view what) {
  return at <= bytes.size() && bytes.substr(at).starts_with(what);
}

// Past the bytes of value `value`, 0 or 0xFF, from `at` on, as far as `until`: the zero bytes that pad a tag, or the
// 0xFF bytes that erased memory reads as. A block of 4 kB at a time is compared with one of that value, as fast as
// memchr passes bytes, a fifth of the time of a word at a time; then a word, then a byte.
std::size_t past_repeated(std::string_view bytes, std::size_t at, std::size_t until, std::uint8_t value);

}  // namespace client::audio
