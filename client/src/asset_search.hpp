// Where art, sound and texture overrides are looked for when nobody says.
#pragma once

#include <filesystem>
#include <vector>

namespace client {

// "assets" in the working folder and its three nearest ancestors, then the same around the executable. None of them
// need exist.
std::vector<std::filesystem::path> nearby_asset_folders();

}  // namespace client
