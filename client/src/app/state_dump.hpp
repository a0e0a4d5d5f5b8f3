// The application's observable state, as one line of JSON every quarter second. The format is in docs/scripts.md.
#pragma once

#include <cstdio>
#include <expected>
#include <memory>
#include <optional>
#include <string>

#include "client/src/app/app.hpp"

namespace client {

// One JSON object: the members of `extra` and what the application shows now.
std::string observe(const App& app, game::json::Value extra = game::json::Value::object());

class StateDump {
 public:
  static constexpr double kIntervalMs = 250.0;

  // Replaces the file; without a path it writes to standard output.
  static std::expected<StateDump, std::string> open(const std::optional<std::string>& path);

  // After each update. `wall_ms` is the real time of a windowed run. A line that cannot be written whole, as on a full
  // disk, is an error, and a file keeps none of it.
  Outcome record(const App& app, std::optional<double> wall_ms = std::nullopt);

 private:
  using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;
  StateDump(File file, std::string name) : file_(std::move(file)), name_(std::move(name)) {}

  File file_;
  std::string name_;  // as its lines show it
  double last_line_at_ = 0.0;
  game::json::Value trace_ = game::json::Value::array();  // since the last line
};

}  // namespace client
