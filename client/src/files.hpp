// Whole-file reading and writing, and the folder that holds a user's settings and bindings.
#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "client/src/log.hpp"
#include "game/src/json/codec.hpp"

namespace client {

// The error is one line, fit to be shown.
using Outcome = std::expected<void, std::string>;

std::expected<std::string, std::string> read_file(const std::filesystem::path& path);

// Creates the folder. A crash or a full disk leaves the old file whole.
Outcome replace_file(const std::filesystem::path& path, std::string_view text);

// Where one user's files are kept. Without a folder nothing is loaded and saving fails.
class UserFiles {
 public:
  UserFiles() = default;
  explicit UserFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}
  // Under HOME, and the same on every platform.
  static UserFiles from_environment();

  // None when the file is not there, and also, after a log line, when it is unreadable.
  template <class Record>
  std::optional<Record> load(std::string_view name, std::string_view log_tag) const {
    std::error_code unknown;
    if (!folder_ || !(std::filesystem::exists(*folder_ / name, unknown) || unknown)) return std::nullopt;
    const auto text = read_file(*folder_ / name);
    auto record = game::json::read<Record>(text.value_or(""));
    if (record) return std::move(*record);
    log_line(log_tag, "{} is not readable ({}); using defaults", (*folder_ / name).string(),
             text ? record.error().message : text.error());
    return std::nullopt;
  }

  Outcome save(std::string_view name, std::string_view text) const;

 private:
  std::optional<std::filesystem::path> folder_;
};

}  // namespace client
