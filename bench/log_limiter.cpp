// The cost of one line of a flood of 20,000 a second through the limiter, against writing every line as it comes. The
// limiter should cost a small fraction of a written line, so that a flood costs less with it than without.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "client/src/log.hpp"

namespace {

using client::LogLimiter;

constexpr auto kFloodSpacing = std::chrono::microseconds(50);
constexpr std::string_view kReadError = "missing field `tick` at line 1 column 26";

struct NullFile {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file{std::fopen("/dev/null", "w"), std::fclose};
};

void flood_through_the_limiter(benchmark::State& state) {
  const NullFile sink;
  std::int64_t lines = 0;
  {
    LogLimiter limiter("net", "unparseable messages dropped", sink.file.get());
    auto now = LogLimiter::Clock::now();
    for (auto _ : state) {
      now += kFloodSpacing;
      limiter.line_at(now, "dropping unparseable message: {}", kReadError);
      ++lines;
    }
  }
  state.SetItemsProcessed(lines);
}
BENCHMARK(flood_through_the_limiter);

void flood_written_whole(benchmark::State& state) {
  const NullFile sink;
  for (auto _ : state) {
    client::write_line(sink.file.get(), "net", fmt::format("dropping unparseable message: {}", kReadError));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(flood_written_whole);

}  // namespace
