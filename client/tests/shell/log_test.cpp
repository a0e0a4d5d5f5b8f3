#include "client/src/log.hpp"

#include "client/src/text.hpp"

#include <gmock/gmock.h>

#include <memory>

namespace client::test {
namespace {

using namespace std::chrono_literals;

// What a limiter wrote for lines at these times, its own last line included.
std::string written_at(const std::vector<std::chrono::milliseconds>& times) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), std::fclose);
  const auto start = LogLimiter::Clock::now();
  {
    LogLimiter limiter("net", "lines left out", file.get());
    for (const auto time : times) limiter.line_at(start + time, "at {} ms", time.count());
  }
  std::string text(static_cast<std::size_t>(std::ftell(file.get())), '\0');
  std::fseek(file.get(), 0, SEEK_SET);
  text.resize(std::fread(text.data(), 1, text.size(), file.get()));
  return text;
}

TEST(LogLimiter, WritesTheFirstTenThenOneEachHalfSecondAndCountsTheRest) {
  std::vector<std::chrono::milliseconds> times;
  for (int i = 0; i < 12; ++i) times.emplace_back(i);
  std::string expected;
  for (int i = 0; i < 10; ++i) expected += fmt::format("[net] at {} ms\n", i);
  // The tenth line was at 9 ms, so the next may come at 509 ms.
  for (const auto time : {508ms, 509ms, 1008ms, 1009ms, 1010ms, 2000ms}) times.push_back(time);
  expected +=
      "[net] 3 more lines left out\n[net] at 509 ms\n[net] 1 more lines left out\n[net] at 1009 ms\n"
      "[net] 1 more lines left out\n[net] at 2000 ms\n";
  EXPECT_EQ(written_at(times), expected);

  EXPECT_EQ(written_at({0ms, 1ms}), "[net] at 0 ms\n[net] at 1 ms\n") << "nothing left out, nothing counted";
  times.push_back(2001ms);
  EXPECT_THAT(written_at(times), testing::EndsWith("[net] at 2000 ms\n[net] 1 more lines left out\n"))
      << "the end counts the last left out";
}

// The default font draws no smaller than size 10, where its narrowest character takes two pixels: 640 fill a line.
TEST(ShownText, IsWhatALineOfTheScreenCanShowWithoutControls) {
  EXPECT_EQ(shown_text(std::string(4 << 20, 'x')), std::string(640, 'x'));
  std::string greek;
  for (int i = 0; i < 700; ++i) greek += "λ";
  EXPECT_EQ(shown_text(greek), greek.substr(0, 2 * 640)) << "characters are counted, not bytes";
  // The cut comes first: the escape counts among the 640 characters, and then goes.
  EXPECT_EQ(shown_text("a\x1b[2J" + std::string(700, 'x')), "a[2J" + std::string(635, 'x'));
  EXPECT_EQ(shown_text("a\u202Eb\nc"), "abc");
}

// Each character that could steer a terminal or break the line is written as an escape, and so is the backslash, so
// that an escape in the text itself cannot pass for one. At most 400 bytes are written, then three dots.
TEST(LoggedText, EscapesControlsAndStopsAfterAFixedLength) {
  std::string greek;
  for (int i = 0; i < 300; ++i) greek += "λ";
  std::string escapes;
  for (int i = 0; i < 66; ++i) escapes += "\\u{1b}";
  const std::pair<std::string, std::string> cases[] = {
      {"room-42 é", "room-42 é"},
      {"a\nb\tc\rd", "a\\nb\\tc\\rd"},
      {"back\\slash \\u{1b}", "back\\\\slash \\\\u{1b}"},
      {"\x1b[2J\x7f\x01", "\\u{1b}[2J\\u{7f}\\u{1}"},
      {"c1 \u0085 bidi \u202E \u2069 kept \u202F", "c1 \\u{85} bidi \\u{202e} \\u{2069} kept \u202F"},
      {std::string(4 << 20, 'x'), std::string(400, 'x') + "..."},
      {greek, greek.substr(0, 400) + "..."},            // 200 whole characters of two bytes
      {std::string(4 << 20, '\x1b'), escapes + "..."},  // 66 escapes of six bytes: a 67th would pass 400
      {std::string(400, 'y'), std::string(400, 'y')},
  };
  for (const auto& [text, logged] : cases) EXPECT_EQ(loggable(text), logged) << text.substr(0, 40);
}

}  // namespace
}  // namespace client::test
