#include "client/src/scenes/battle/render/tiles.hpp"

#include <algorithm>
#include <string>

#include "client/src/gfx/gfx.hpp"

namespace client::scenes::battle {

std::optional<gfx::Picture> room_art(std::string_view frame) { return gfx::atlas_frame("environment_dom", frame); }

std::optional<TileSet> TileSet::find(std::string_view name) {
  const auto plain = room_art(name);
  if (!plain) return std::nullopt;
  const auto variant = [&](const char* suffix) { return room_art(std::string(name) + suffix).value_or(*plain); };
  TileSet set;
  set.pictures_ = {variant("_v1"), variant("_v2"), *plain};
  return set;
}

gfx::Picture TileSet::pick(std::uint64_t hash, const gfx::Tile& tile) const {
  return pictures_[std::min<std::uint64_t>(hash % 6, 2)].top_left(tile.share);
}

}  // namespace client::scenes::battle
