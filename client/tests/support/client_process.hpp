// The real program, run in a folder that is also its HOME.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/tests/support/temp_folder.hpp"
#include "game/src/json/value.hpp"

namespace client::test {

// Where the program keeps a user's files, below HOME.
inline const std::filesystem::path kUserFolder = "Library/Application Support/veskar";

struct ClientRun {
  int exit_code = -1;  // -1 when a signal ended it
  std::string out;
  std::string err;
};

// Where standard error goes: to a file of its own, or into standard output's, as with `> out 2>&1`.
enum class Streams : std::uint8_t { Apart, Together };

class ClientProcess {
 public:
  // `environment` holds further "NAME=value" entries. With `largest_file`, a write that would make a file larger takes
  // only what fits, and the next fails, as on a full disk, unless the program lets the signal of the limit end it.
  ClientProcess(const TempFolder& home, const std::vector<std::string>& arguments,
                const std::vector<std::string>& environment = {},
                std::optional<std::size_t> largest_file = std::nullopt, Streams streams = Streams::Apart);
  ClientProcess(const ClientProcess&) = delete;
  ClientProcess& operator=(const ClientProcess&) = delete;
  // Ends a program that nobody waited for.
  ~ClientProcess();

  ClientRun wait();
  // For a run that might hang: one still going after `limit` is ended, and its exit code is -1.
  ClientRun wait_at_most(std::chrono::seconds limit);
  // Its standard error so far.
  std::string err() const { return streams_.read("err"); }

 private:
  TempFolder streams_;
  pid_t pid_ = 0;
};

inline ClientRun run_client(const TempFolder& home, const std::vector<std::string>& arguments,
                            const std::vector<std::string>& environment = {}) {
  return ClientProcess(home, arguments, environment).wait();
}

// The complete lines of a state dump.
std::vector<game::json::Value> dump_lines(std::string_view dump);

}  // namespace client::test
