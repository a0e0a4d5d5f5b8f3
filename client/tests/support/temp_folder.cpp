#include "client/tests/support/temp_folder.hpp"

#include <unistd.h>

#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "client/src/files.hpp"

namespace client::test {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "veskar-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::write(const std::filesystem::path& name, std::string_view text) const {
  if (const Outcome written = replace_file(path_ / name, text); !written) throw std::runtime_error(written.error());
  return (path_ / name).string();
}

std::string TempFolder::read(const std::filesystem::path& name) const {
  return read_file(path_ / name, std::numeric_limits<std::size_t>::max()).value_or("");
}

}  // namespace client::test
