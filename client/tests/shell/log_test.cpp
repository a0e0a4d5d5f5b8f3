#include "client/src/log.hpp"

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

}  // namespace
}  // namespace client::test
