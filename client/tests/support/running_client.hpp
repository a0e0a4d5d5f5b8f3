// The real program in a window, with a home of its own, watched through its state dump and its screenshots and worked
// with real key and mouse events.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/tests/support/client_process.hpp"
#include "client/tests/support/window.hpp"
#include "game/src/json/value.hpp"

namespace client::test {

class RunningClient {
 public:
  using State = game::json::Value;

  // It finds no art or sound unless `assets` names a folder of them. Its sound goes nowhere.
  explicit RunningClient(std::vector<std::string> arguments, const std::filesystem::path& assets = {});

  // Reads on in the dump to the first line that `is_wanted`. Throws, with the program's log, after a minute.
  State wait_for(const std::function<bool(const State&)>& is_wanted);
  // One that is taken after this call; needs --screenshot-every-ms.
  Screenshot next_screenshot();
  // Arguments for xdotool, such as "keydown d".
  void operate(const std::string& events);
  // Returns once a whole update has begun and ended after this call. No line of the dump is used up.
  void let_frames_pass();
  // Ends the program and starts it again in the same home.
  void restart();
  // Its standard error so far.
  std::string log() const { return process_->err(); }

 private:
  void wait_until(const std::function<bool()>& is_done);

  TempFolder home_;
  std::vector<std::string> arguments_;
  std::filesystem::path assets_;
  std::optional<ClientProcess> process_;
  std::size_t bytes_read_ = 0;  // of the dump
};

}  // namespace client::test
