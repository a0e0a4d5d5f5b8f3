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

}  // namespace client::audio
