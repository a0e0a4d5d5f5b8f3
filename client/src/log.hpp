// Diagnostics: single lines on standard error, each behind a bracketed tag.
#pragma once

#include <fmt/format.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

namespace client {

// One write, so that lines from the socket threads never interleave.
template <class... Args>
void log_line(std::string_view tag, fmt::format_string<Args...> format, Args&&... args) {
  const std::string line = fmt::format("[{}] {}\n", tag, fmt::format(format, std::forward<Args>(args)...));
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace client
