#include "client/src/app/state_dump.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "client/src/characters.hpp"
#include "client/src/text.hpp"

namespace client {
namespace {

using game::json::Value;

Value prediction_stats(const FrameSource& source) {
  const auto stats = source.predicted() ? source.predicted()->stats() : std::nullopt;
  if (!stats) return nullptr;
  return {{"frame", stats->frame}, {"rollbacks", stats->rollbacks}, {"resyncs", stats->resyncs}};
}

// A line goes out whole or not at all: a file is put back as it was before the line when only a part went in, as on a
// full disk. Both its length and its position go back, since another stream may share the position, as standard error
// does in `> out 2>&1`, and would write its next line past the end, leaving a hole. A pipe or a terminal cannot be put
// back, but a write to one that is full waits, and fails only when nobody reads any more. Whatever the program wrote
// to the same stream before goes out first.
bool write_whole_line(std::FILE* file, std::string_view line) {
  std::fflush(file);
  const int descriptor = fileno(file);
  struct stat before{};
  const off_t start = lseek(descriptor, 0, SEEK_CUR);
  const bool can_put_back = start >= 0 && fstat(descriptor, &before) == 0 && S_ISREG(before.st_mode);
  while (!line.empty()) {
    const ssize_t written = ::write(descriptor, line.data(), line.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      const int reason = written < 0 ? errno : EIO;
      if (can_put_back) {
        static_cast<void>(ftruncate(descriptor, before.st_size));
        static_cast<void>(lseek(descriptor, start, SEEK_SET));
      }
      errno = reason;
      return false;
    }
    line.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::unexpected<std::string> dump_failure(std::string_view verb, std::string_view name) {
  return std::unexpected(
      fmt::format("cannot {} the state dump {}: {}", verb, name, std::generic_category().message(errno)));
}

}  // namespace

std::string observe(const App& app, Value extra) {
  const Shared& shared = app.shared();
  extra.update({
      {"tMs", shared.now},
      {"scene", app.scene().name()},
      {"sceneDetail", app.scene().observable()},
      {"status", shared.status},
      {"playerId", shared.player_id},
      {"roomCode", shared.room.code ? Value(*shared.room.code) : Value()},
      {"peers", std::vector<std::string>(shared.room.peers.begin(), shared.room.peers.end())},
      {"character", characters::roster_entry(shared.character).key},
      {"frameSource", shared.frame_source.name()},
      {"prediction", prediction_stats(shared.frame_source)},
  });
  // The frame goes in as the text that a server would send; as a value its members would be sorted.
  const protocol::ServerFrame* frame = shared.frame_source.current_frame();
  std::string line = game::json::write(extra);
  line.insert(line.size() - 1, ",\"frame\":" + (frame ? protocol::to_json(*frame) : "null"));
  return line;
}

std::expected<StateDump, std::string> StateDump::open(const std::optional<std::string>& path) {
  if (!path) return StateDump(File(stdout, std::fflush), "on standard output");
  const std::string name = shown_path(*path);
  // Without O_NONBLOCK, opening a pipe that nobody reads would wait for ever. The flag does no harm to a regular file.
  const int descriptor = ::open(path->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
  if (descriptor < 0) return dump_failure("open", name);
  File file(fdopen(descriptor, "w"), std::fclose);
  if (!file) {
    ::close(descriptor);
    return dump_failure("open", name);
  }
  struct stat status{};
  if (fstat(descriptor, &status) != 0) return dump_failure("open", name);
  if (!S_ISREG(status.st_mode)) {
    return std::unexpected(fmt::format("cannot open the state dump {}: not a regular file", name));
  }
  if (fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) != 0) return dump_failure("open", name);
  return StateDump(std::move(file), name);
}

Outcome StateDump::record(const App& app, std::optional<double> wall_ms) {
  const Shared& shared = app.shared();
  const protocol::ServerFrame* drawn = shared.frame_source.render_frame();
  if (const auto* own = drawn ? drawn->find_unit(shared.player_id) : nullptr) {
    trace_.push_back({{"tMs", shared.now}, {"tick", drawn->tick}, {"x", own->x}, {"y", own->y}});
  }
  if (shared.now - last_line_at_ < kIntervalMs) return {};
  last_line_at_ = shared.now;

  Value extra;
  extra["renderTrace"] = std::exchange(trace_, Value::array());
  if (wall_ms) extra["wallMs"] = *wall_ms;
  // Unbuffered, so that another program can follow the run as it goes.
  if (!write_whole_line(file_.get(), observe(app, std::move(extra)) + '\n')) return dump_failure("write", name_);
  return {};
}

}  // namespace client
