// The asset folder and its sprite atlases: a JSON table of named frames over one image.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "client/src/gfx/draw.hpp"
#include "client/src/gfx/picture_file.hpp"
#include "game/src/utils/ordered_map.hpp"

namespace client::gfx {

struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
// Searched by string_view, so that a lookup while drawing allocates nothing.
template <class Value>
using NameMap = std::unordered_map<std::string, Value, NameHash, std::equal_to<>>;

// The folder given, if it holds the one required atlas; with none given, the nearest "assets" around the working folder
// or the executable.
std::optional<std::filesystem::path> resolve_asset_root(const std::optional<std::string>& chosen);

// How large an atlas's table may be: far beyond any real one.
inline constexpr std::size_t kMostAtlasTableBytes = std::size_t{64} << 20U;

// What an atlas's JSON file says.
struct AtlasTable {
  NameMap<Rect> frames;
  std::optional<std::string> image;

  static std::expected<AtlasTable, std::string> parse(std::string_view text);
};

struct Atlas {
  OwnedTexture texture;
  NameMap<Rect> frames;

  // Reads `name`.json and its image from the sprites folder; the error is one line. Needs the window.
  static std::expected<Atlas, std::string> load(const std::filesystem::path& sprites, std::string_view name);

  std::optional<Picture> frame(std::string_view name) const;
};

// In load order.
using AtlasSet = game::utils::OrderedMap<Atlas>;

// What a scan for placeholders found.
struct PlaceholderScan {
  std::vector<std::string> dropped;   // the animations removed, sorted
  std::vector<std::string> unjudged;  // those kept, sorted, because a frame was left unread once the scan had its fill
};

// The scan reads each area of the image that frames cut out once, however many frames of how many animations share
// it, and all the areas together for at most this many times the image's pixels, or the pixels of a 4096 x 4096 image
// if the image is smaller. A table's frames tile its image, so they add up to one.
inline constexpr std::uint64_t kScanPasses = 4;
inline constexpr std::uint64_t kLeastScanPixels = std::uint64_t{4096} * 4096;

// Removes the animations whose every frame is an opaque block of a few colours: stand-ins for art still to be drawn,
// which look worse than the plain shapes.
PlaceholderScan drop_placeholders(NameMap<Rect>& frames, const Image& image);

}  // namespace client::gfx
