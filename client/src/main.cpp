#include <csignal>
#include <cstdio>
#include <string_view>
#include <vector>

#include "client/src/app/run.hpp"

namespace {

constexpr int kFailureExit = 1;
constexpr int kUsageExit = 2;

client::Outcome run(const client::Options& options) {
  std::optional<client::ScriptInput> script;
  if (options.script) {
    auto loaded = client::ScriptInput::load(*options.script);
    if (!loaded) return std::unexpected(loaded.error());
    script = std::move(*loaded);
  }
  if (options.headless) return client::run_headless(options, std::move(script).value_or(client::ScriptInput()));
  return client::run_windowed(options, std::move(script));
}

}  // namespace

int main(int argc, char** argv) {
  // A write past the limit on the size of files then fails as one on a full disk does, which the state dump and the
  // user's files report and come through whole. The signal would end the program in the middle of a line, unheard.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string_view> arguments(argv + (argc > 0), argv + argc);
  const auto options = client::parse_options(arguments);
  if (!options) {
    if (!options.error().empty()) client::log_line("client", "{}", options.error());
    fmt::print(stderr, "{}\n", client::usage_text());
    return kUsageExit;
  }
  const client::Outcome outcome = run(*options);
  if (outcome) return 0;
  client::log_line("client", "{}", outcome.error());
  return kFailureExit;
}
