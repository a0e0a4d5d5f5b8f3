#include "client/src/scenes/battle/render/boxes.hpp"

#include "client/src/scenes/battle/environment/proctex.hpp"
#include "client/src/scenes/battle/environment/scenery.hpp"
#include "client/src/scenes/battle/render/tiles.hpp"

namespace client::scenes::battle {

using namespace gfx;

void draw_box_solid(const Box& box, Color color) {
  draw_faces(proctex::white(), box, {kTileSize, kTileSize}, {1.35, 0.85, 0.62}, color);
}

// The tile is one frame of an atlas, so it cannot repeat: the top stretches it, and the sides show as much as they are
// high.
bool draw_box_tiled(const Box& box, Color tint) {
  const auto tile = room_art("floor_cherry");
  if (!tile) return false;
  const UvRect side = uv_of(tile->top_left({1.0, (box.max.y - box.min.y) / kTileSize}));
  draw_quad(tile->texture.id, level_quad(ground_of(box), box.max.y), uv_of(*tile), shaded(tint, 0.8));
  for (const Face face : kFaces) {
    const bool is_end = face == Face::West || face == Face::East;
    draw_quad(tile->texture.id, face_of(box, face), side, shaded(tint, is_end ? 0.5 : 0.6));
  }
  return true;
}

void draw_floor_tiled(std::string_view tile, Rect floor) {
  const auto tiles = TileSet::find(tile);
  if (!tiles) return;
  const std::uint64_t seed = name_hash(tile);
  for_each_tile(floor, {kTileSize, kTileSize}, [&](const Tile& place) {
    const std::uint64_t hash = mix_hash(mix_hash(seed, place.column), place.row);
    Picture picture = tiles->pick(hash, place);
    if ((hash >> 8U & 1U) != 0) picture = picture.mirrored();
    if ((hash >> 9U & 1U) != 0) picture = picture.upside_down();
    const double brightness = 0.88 + 0.01 * static_cast<double>((hash >> 16U) % 19);
    draw_quad(picture.texture.id, level_quad(place.rect, kDressingLevel), uv_of(picture), shaded(kWhite, brightness));
  });
}

}  // namespace client::scenes::battle
