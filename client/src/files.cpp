#include "client/src/files.hpp"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace client {
namespace {

std::unexpected<std::string> system_failure(int code) { return std::unexpected(std::generic_category().message(code)); }

Outcome write_to_disk(const std::filesystem::path& path, std::string_view text) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return system_failure(errno);
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0 &&
                       fsync(fileno(file)) == 0;
  const int write_error = errno;
  if (std::fclose(file) != 0) return system_failure(errno);
  return written ? Outcome() : system_failure(write_error);
}

}  // namespace

std::expected<std::string, std::string> read_file(const std::filesystem::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return system_failure(errno);
  std::string text;
  std::array<char, 4096> block{};
  while (const std::size_t count = std::fread(block.data(), 1, block.size(), file)) text.append(block.data(), count);
  const int read_error = std::ferror(file) ? errno : 0;
  std::fclose(file);
  if (read_error != 0) return system_failure(read_error);
  return text;
}

Outcome replace_file(const std::filesystem::path& path, std::string_view text) {
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  if (error) return std::unexpected(error.message());

  // Two clients of one user may save at the same moment.
  const std::filesystem::path draft = fmt::format("{}.{}.tmp", path.string(), getpid());
  Outcome outcome = write_to_disk(draft, text);
  if (outcome && std::rename(draft.c_str(), path.c_str()) != 0) outcome = system_failure(errno);
  if (!outcome) std::filesystem::remove(draft, error);
  return outcome;
}

UserFiles UserFiles::from_environment() {
  const char* home = std::getenv("HOME");
  if (!home || *home == '\0') return {};
  return UserFiles(std::filesystem::path(home) / "Library" / "Application Support" / "veskar");
}

Outcome UserFiles::save(std::string_view name, std::string_view text) const {
  if (!folder_) return std::unexpected("HOME is not set");
  return replace_file(*folder_ / name, text);
}

}  // namespace client
