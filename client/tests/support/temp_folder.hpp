// A folder of a test's own, removed afterwards.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace client::test {

class TempFolder {
 public:
  TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();

  const std::filesystem::path& path() const { return path_; }
  // Creates the folders on the way, and gives the file's full path.
  std::string write(const std::filesystem::path& name, std::string_view text) const;
  // Empty for a file that is not there.
  std::string read(const std::filesystem::path& name) const;

 private:
  std::filesystem::path path_;
};

}  // namespace client::test
