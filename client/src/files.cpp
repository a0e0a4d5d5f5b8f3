#include "client/src/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <fmt/ranges.h>

#include "game/src/json/value.hpp"

namespace client {
namespace {

namespace fs = std::filesystem;
namespace json = game::json;

// Beyond this many kept copies of one file, its next save fails rather than lose one of them.
constexpr int kMostKeptCopies = 1000;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::unexpected<std::string> system_failure(int code) { return std::unexpected(std::generic_category().message(code)); }

std::string size_text(std::size_t bytes) {
  if (bytes % kMebibyte == 0) return fmt::format("{} MiB", bytes / kMebibyte);
  return fmt::format("{} bytes", bytes);
}

Outcome write_to_disk(const fs::path& path, std::string_view text) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return system_failure(errno);
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0 &&
                       fsync(fileno(file)) == 0;
  const int write_error = errno;
  if (std::fclose(file) != 0) return system_failure(errno);
  return written ? Outcome() : system_failure(write_error);
}

class Descriptor {
 public:
  explicit Descriptor(int number) : number_(number) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (number_ >= 0) close(number_);
  }
  int get() const { return number_; }

 private:
  int number_;
};

// Why a per-user file gives nothing at all.
struct Unreadable {
  std::string reason;
  bool keep = false;  // a regular file, whose bytes are worth keeping when a save replaces it
};

// The object a per-user file holds; none when there is no file.
std::expected<std::optional<json::Value>, Unreadable> inspect(const fs::path& path) {
  std::error_code unknown;
  const fs::file_status status = fs::status(path, unknown);
  if (status.type() == fs::file_type::not_found) return std::nullopt;
  const bool regular = fs::is_regular_file(status);

  const auto text = read_file(path, kMostUserFileBytes);
  if (!text) return std::unexpected(Unreadable{text.error(), regular});
  std::string_view rest = *text;
  if (rest.starts_with(kByteOrderMark)) rest.remove_prefix(kByteOrderMark.size());
  auto value = json::read<json::Value>(rest);
  if (!value) return std::unexpected(Unreadable{value.error().message, true});
  if (!value->is_object()) {
    return std::unexpected(Unreadable{fmt::format("a JSON {}, not an object", value->type_name()), true});
  }
  return std::move(*value);
}

// Beside the file: "settings.unreadable.json", then "settings.unreadable-2.json" and on.
std::optional<fs::path> free_name_to_keep(const fs::path& path) {
  for (int copy = 1; copy <= kMostKeptCopies; ++copy) {
    const std::string number = copy == 1 ? "" : fmt::format("-{}", copy);
    fs::path kept = path;
    kept.replace_filename(fmt::format("{}.unreadable{}{}", path.stem().string(), number, path.extension().string()));
    std::error_code unknown;
    if (fs::symlink_status(kept, unknown).type() == fs::file_type::not_found) return kept;
  }
  return std::nullopt;
}

}  // namespace

std::expected<std::string, std::string> read_file(const fs::path& path, std::size_t most_bytes) {
  // Without O_NONBLOCK, opening a pipe that nobody writes to would wait for ever.
  const Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.get() < 0) return system_failure(errno);
  struct stat status{};
  if (fstat(file.get(), &status) != 0) return system_failure(errno);
  if (S_ISDIR(status.st_mode)) return system_failure(EISDIR);
  if (!S_ISREG(status.st_mode)) return std::unexpected("not a regular file");
  const auto too_large = [&] { return std::unexpected(fmt::format("larger than {}", size_text(most_bytes))); };
  if (static_cast<std::uintmax_t>(status.st_size) > most_bytes) return too_large();

  // The file may grow while it is read.
  std::string text;
  std::array<char, 65536> block{};
  for (;;) {
    const ssize_t count = read(file.get(), block.data(), block.size());
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return system_failure(errno);
    if (count == 0) return text;
    text.append(block.data(), static_cast<std::size_t>(count));
    if (text.size() > most_bytes) return too_large();
  }
}

Outcome replace_file(const fs::path& path, std::string_view text) {
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  if (error) return std::unexpected(error.message());

  // Two clients of one user may save at the same moment.
  const fs::path draft = fmt::format("{}.{}.tmp", path.string(), getpid());
  Outcome outcome = write_to_disk(draft, text);
  if (outcome && std::rename(draft.c_str(), path.c_str()) != 0) outcome = system_failure(errno);
  if (!outcome) fs::remove(draft, error);
  return outcome;
}

UserFiles UserFiles::from_environment() {
  const char* home = std::getenv("HOME");
  if (!home || *home == '\0') return {};
  return UserFiles(fs::path(home) / "Library" / "Application Support" / "veskar");
}

std::optional<std::string> UserFiles::readable_members(std::string_view name, std::string_view log_tag,
                                                       Complaint complaint) const {
  if (!folder_) return std::nullopt;
  const fs::path path = *folder_ / name;
  auto found = inspect(path);
  if (!found) {
    std::string kept;
    if (found.error().keep) {
      const auto free = free_name_to_keep(path);
      kept = free ? fmt::format("; the next save keeps it as {}", free->string())
                  : "; there is no free name to keep it under, so it will not be saved over";
    }
    log_line(log_tag, "{} is not readable ({}); using defaults{}", path.string(), loggable(found.error().reason), kept);
    return std::nullopt;
  }
  if (!*found) return std::nullopt;

  json::Value readable = json::Value::object();
  std::vector<std::string> dropped;
  for (const auto& [member, value] : found->value().items()) {
    json::Value alone = json::Value::object();
    alone[member] = value;
    if (const auto why = complaint(json::write(alone))) {
      dropped.push_back(fmt::format("{} ({})", json::write(json::Value(member)), *why));
    } else {
      readable[member] = value;
    }
  }
  if (!dropped.empty()) {
    log_line(log_tag, "{}: what does not read takes its default: {}", path.string(),
             loggable(fmt::format("{}", fmt::join(dropped, ", "))));
  }
  return json::write(readable);
}

Outcome UserFiles::save(std::string_view name, std::string_view text) const {
  if (!folder_) return std::unexpected("HOME is not set");
  const fs::path path = *folder_ / name;
  if (const auto found = inspect(path); !found && found.error().keep) {
    const auto kept = free_name_to_keep(path);
    if (!kept) {
      return std::unexpected(
          fmt::format("{} is not readable and there is no free name to keep it under", path.string()));
    }
    // Gone already: another client of the user has kept it.
    if (std::rename(path.c_str(), kept->c_str()) != 0 && errno != ENOENT) {
      const std::string reason = std::generic_category().message(errno);
      return std::unexpected(
          fmt::format("cannot keep the unreadable {} as {}: {}", path.string(), kept->string(), reason));
    }
  }
  return replace_file(path, text);
}

}  // namespace client
