#include "client/tests/support/client_process.hpp"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>
#include <thread>
#include <utility>

namespace client::test {

ClientProcess::ClientProcess(const TempFolder& home, const std::vector<std::string>& arguments,
                             const std::vector<std::string>& environment, std::optional<std::size_t> largest_file,
                             Streams streams) {
  // Everything is prepared before the fork: a test may have threads, and the child must not allocate.
  std::vector<std::string> words{"env", "HOME=" + home.path().string()};
  words.insert(words.end(), environment.begin(), environment.end());
  words.emplace_back(VESKAR_CLIENT_PATH);
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const std::string out = streams_.write("out", "");
  const std::string err = streams_.write("err", "");

  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("cannot start the client");
  if (pid_ > 0) return;
  dup2(open(out.c_str(), O_WRONLY), STDOUT_FILENO);
  dup2(streams == Streams::Together ? STDOUT_FILENO : open(err.c_str(), O_WRONLY), STDERR_FILENO);
  if (largest_file) {
    // The program is to ignore the signal of the limit itself: it starts as a shell would start it. Both outlast the
    // exec.
    std::signal(SIGXFSZ, SIG_DFL);
    const rlimit limit{*largest_file, *largest_file};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  if (chdir(home.path().c_str()) == 0) execv("/usr/bin/env", argv.data());
  _exit(127);
}

ClientProcess::~ClientProcess() {
  if (pid_ == 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

ClientRun ClientProcess::wait() {
  int status = 0;
  waitpid(std::exchange(pid_, 0), &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, streams_.read("out"), streams_.read("err")};
}

ClientRun ClientProcess::wait_at_most(std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  const auto has_ended = [&] {
    siginfo_t ended{};  // leaves it to be waited for
    return waitid(P_PID, static_cast<id_t>(pid_), &ended, WEXITED | WNOHANG | WNOWAIT) != 0 || ended.si_pid != 0;
  };
  while (!has_ended() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid_, SIGKILL);  // nothing, if it has ended
  return wait();
}

std::vector<game::json::Value> dump_lines(std::string_view dump) {
  std::vector<game::json::Value> lines;
  for (std::size_t end = dump.find('\n'); end != std::string_view::npos; end = dump.find('\n')) {
    lines.push_back(game::json::read<game::json::Value>(dump.substr(0, end)).value());
    dump.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace client::test
