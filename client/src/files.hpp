// Whole-file reading and writing, and the folder that holds a user's settings and bindings.
#pragma once

#include <cstddef>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "client/src/log.hpp"
#include "client/src/text.hpp"
#include "game/src/json/codec.hpp"
#include "game/src/utils/function_ref.hpp"

namespace client {

// The error is one line, fit to be shown.
using Outcome = std::expected<void, std::string>;

inline constexpr std::size_t kMebibyte = std::size_t{1} << 20U;

// How large a settings or bindings file may be: hundreds of times what a real one holds.
inline constexpr std::size_t kMostUserFileBytes = kMebibyte;

// Reads a regular file of at most `most_bytes`. Anything else (a folder, a device, a pipe, a file beyond the limit) is
// refused without waiting for it or reading it to its end.
std::expected<std::string, std::string> read_file(const std::filesystem::path& path, std::size_t most_bytes);

// Creates the folder. A crash or a full disk leaves the old file whole.
Outcome replace_file(const std::filesystem::path& path, std::string_view text);

// Where one user's files are kept. Without a folder nothing is loaded and saving fails.
class UserFiles {
 public:
  // The reader's complaint about a JSON object's text, none when it reads.
  using Complaint = game::utils::FunctionRef<std::optional<std::string>(std::string_view object)>;

  UserFiles() = default;
  explicit UserFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}
  // Under HOME, and the same on every platform.
  static UserFiles from_environment();

  // Read member by member: a member that does not read is left out, so that the record's default takes its place, and
  // one line names each. A record may refuse a value that reads but that it cannot hold, through
  // `std::optional<std::string> invalid_value() const`. None when the file is not there, and also, after a line, when
  // it holds no object to read.
  template <class Record>
  std::optional<Record> load(std::string_view name, std::string_view log_tag) const {
    const auto complaint = [](std::string_view object) -> std::optional<std::string> {
      auto record = game::json::read<Record>(object);
      if (!record) return std::move(record.error().message);
      if constexpr (requires { record->invalid_value(); }) return record->invalid_value();
      return std::nullopt;
    };
    const std::optional<std::string> members = readable_members(name, log_tag, complaint);
    if (!members) return std::nullopt;
    auto record = game::json::read<Record>(*members);
    if (record) return std::move(*record);
    log_line(log_tag, "{} is not readable ({}); using defaults", (*folder_ / name).string(),
             loggable(record.error().message));
    return std::nullopt;
  }

  // A file there that could not be read at all is first kept beside under another name, as its load said.
  Outcome save(std::string_view name, std::string_view text) const;

 private:
  // The text of an object of the members of the file that read.
  std::optional<std::string> readable_members(std::string_view name, std::string_view log_tag,
                                              Complaint complaint) const;

  std::optional<std::filesystem::path> folder_;
};

}  // namespace client
