#include <chrono>
#include <thread>

#include "client/src/app/run.hpp"
#include "client/src/app/state_dump.hpp"

namespace client {

Outcome run_headless(const Options& options, ScriptInput script) {
  using game::utils::kTickMs;
  App app(options, make_player_id(options.name), UserFiles::from_environment());
  auto dump = StateDump::open(options.dump_state);
  if (!dump) return std::unexpected(dump.error());

  auto next_update = std::chrono::steady_clock::now();
  while (app.shared().now < options.run_for_ms && !app.wants_to_quit()) {
    ScriptFrame scripted = script.advance_to(app.shared().now + kTickMs);
    app.update(InputFrame{scripted.input}, std::move(scripted.actions), kTickMs);
    if (Outcome written = dump->record(app); !written) return written;

    // After a stall, such as a slow connect, go on at the usual pace: a burst of inputs would only flood the server.
    constexpr std::chrono::milliseconds kPace{static_cast<int>(kTickMs)};
    next_update = std::max(next_update + kPace, std::chrono::steady_clock::now() - kPace);
    std::this_thread::sleep_until(next_update);
  }
  return {};
}

}  // namespace client
