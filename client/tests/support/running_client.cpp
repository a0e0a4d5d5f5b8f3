#include "client/tests/support/running_client.hpp"

#include <fmt/format.h>

#include <chrono>
#include <thread>

namespace client::test {

using namespace std::chrono_literals;

RunningClient::RunningClient(std::vector<std::string> arguments, const std::filesystem::path& assets)
    : arguments_(std::move(arguments)), assets_(assets.empty() ? home_.path() : assets) {
  home_.write(".asoundrc", "pcm.!default { type null }\n");
  arguments_.insert(arguments_.end(), {"--dump-state", "dump", "--assets", assets_});
  restart();
}

void RunningClient::restart() {
  process_.reset();
  home_.write("dump", "");
  bytes_read_ = 0;
  process_.emplace(home_, arguments_, std::vector{"VESKAR_ASSETS=" + (assets_ / "audio").string()});
}

void RunningClient::wait_until(const std::function<bool()>& is_done) {
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (!is_done()) {
    if (std::chrono::steady_clock::now() > deadline)
      throw std::runtime_error("waited in vain for the client:\n" + log());
    std::this_thread::sleep_for(20ms);
  }
}

RunningClient::State RunningClient::wait_for(const std::function<bool(const State&)>& is_wanted) {
  State state;
  wait_until([&] {
    const std::string dump = home_.read("dump");
    for (std::size_t end = 0; (end = dump.find('\n', bytes_read_)) != std::string::npos;) {
      state = State::parse(dump.substr(bytes_read_, end - bytes_read_));
      bytes_read_ = end + 1;
      if (is_wanted(state)) return true;
    }
    return false;
  });
  return state;
}

Screenshot RunningClient::next_screenshot() {
  const auto file = [&](int number) { return home_.path() / fmt::format("shot-{}.png", number); };
  int unwritten = 1;
  while (std::filesystem::exists(file(unwritten))) ++unwritten;
  // That one may have been taken already; the next is whole once the one after it appears.
  wait_until([&] { return std::filesystem::exists(file(unwritten + 2)); });
  return Screenshot::from_file(file(unwritten + 1));
}

void RunningClient::let_frames_pass() {
  const auto lines = [&] { return std::ranges::count(home_.read("dump"), '\n'); };
  const auto wanted = lines() + 2;
  wait_until([&] { return lines() >= wanted; });
}

void RunningClient::operate(const std::string& events) {
  // Without a window manager, nobody else gives the window the keyboard.
  const std::string command = "xdotool search --name '^Veskar$' windowfocus --sync && xdotool " + events;
  if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

}  // namespace client::test
