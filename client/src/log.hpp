// Diagnostics: single lines on standard error, each behind a bracketed tag.
#pragma once

#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

namespace client {

// One write, so that lines from the socket threads never interleave.
inline void write_line(std::FILE* file, std::string_view tag, std::string_view text) {
  const std::string line = fmt::format("[{}] {}\n", tag, text);
  std::fwrite(line.data(), 1, line.size(), file);
}

template <class... Args>
void log_line(std::string_view tag, fmt::format_string<Args...> format, Args&&... args) {
  write_line(stderr, tag, fmt::format(format, std::forward<Args>(args)...));
}

// The lines of one kind that a peer can cause as often as it likes. The first are written as they come, then one each
// half second at most; before the next that is written, one line counts those left out, and so does the end. A line
// that is left out is not even formatted. One thread uses it at a time.
class LogLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  static constexpr std::uint64_t kFirstLines = 10;
  static constexpr Clock::duration kSpacing = std::chrono::milliseconds(500);

  // The count line reads "[tag] <count> more <left_out>", as in "unparseable messages dropped".
  LogLimiter(std::string tag, std::string left_out, std::FILE* file = stderr)
      : tag_(std::move(tag)), left_out_(std::move(left_out)), file_(file) {}
  LogLimiter(const LogLimiter&) = delete;
  LogLimiter& operator=(const LogLimiter&) = delete;
  ~LogLimiter() { report_left_out(); }

  template <class... Args>
  void line(fmt::format_string<Args...> format, Args&&... args) {
    line_at(Clock::now(), format, std::forward<Args>(args)...);
  }

  template <class... Args>
  void line_at(Clock::time_point now, fmt::format_string<Args...> format, Args&&... args) {
    if (!admit(now)) return;
    report_left_out();
    write_line(file_, tag_, fmt::format(format, std::forward<Args>(args)...));
    std::fflush(file_);
  }

 private:
  bool admit(Clock::time_point now) {
    if (written_ < kFirstLines || now >= next_at_) {
      ++written_;
      next_at_ = now + kSpacing;
      return true;
    }
    ++left_out_count_;
    return false;
  }

  void report_left_out() {
    if (left_out_count_ == 0) return;
    write_line(file_, tag_, fmt::format("{} more {}", std::exchange(left_out_count_, 0), left_out_));
    std::fflush(file_);
  }

  std::string tag_;
  std::string left_out_;
  std::FILE* file_;
  std::uint64_t written_ = 0;
  std::uint64_t left_out_count_ = 0;
  Clock::time_point next_at_{};
};

}  // namespace client
