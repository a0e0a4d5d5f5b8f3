#include "client/src/asset_search.hpp"

#include <raylib.h>

namespace client {

std::vector<std::filesystem::path> nearby_asset_folders() {
  constexpr int kAncestors = 3;
  std::error_code ignored;
  const std::filesystem::path working = std::filesystem::current_path(ignored);
  // raylib ends the folder's name with a separator.
  const std::filesystem::path program = std::filesystem::path(GetApplicationDirectory()).parent_path();

  std::vector<std::filesystem::path> folders;
  for (std::filesystem::path base : {working, program}) {
    for (int up = 0; up <= kAncestors && !base.empty(); ++up) {
      folders.push_back(base / "assets");
      base = base.has_relative_path() ? base.parent_path() : "";
    }
  }
  return folders;
}

}  // namespace client
