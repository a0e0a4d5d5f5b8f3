// Floor tiles, flat and 3D. They vary by hashes of names and places, so every client shows the same floor.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "client/src/gfx/draw.hpp"

namespace client::scenes::battle {

inline constexpr double kTileSize = 128.0;  // world units
inline constexpr std::string_view kPlainFloor = "floor_pine";

// A frame of the atlas that dresses the rooms.
std::optional<gfx::Picture> room_art(std::string_view frame);

constexpr std::uint64_t mix_hash(std::uint64_t hash, std::uint64_t value) { return (hash ^ value) * 1099511628211ULL; }
constexpr std::uint64_t name_hash(std::string_view name) {
  std::uint64_t hash = 1469598103934665603ULL;
  for (const char byte : name) hash = mix_hash(hash, static_cast<unsigned char>(byte));
  return hash;
}

// A floor tile and its two rarer variants.
class TileSet {
 public:
  // None when the art lacks the plain tile.
  static std::optional<TileSet> find(std::string_view name);
  // The variant that `hash` picks, cut to the part that `tile` shows.
  gfx::Picture pick(std::uint64_t hash, const gfx::Tile& tile) const;

 private:
  std::array<gfx::Picture, 3> pictures_;  // the variants, then the plain tile
};

}  // namespace client::scenes::battle
