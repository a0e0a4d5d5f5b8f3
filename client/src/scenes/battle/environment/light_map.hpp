// Pools of light on the ground, baked into one picture of the ground beneath them.
//
// A pool adds the "glow" texture, tinted, to what lies under it. Additions commute, so a scope's pools drawn one by
// one and their sum drawn once give the same picture; the sum costs one layer of pixels however many pools overlap.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "client/src/geometry.hpp"
#include "client/src/gfx/color.hpp"
#include "client/src/scenes/battle/environment/textures/canvas.hpp"

namespace client::scenes::battle {

struct LightPool {
  Vec2 centre;
  double radius = 0.0;  // world units, from the centre to the middle of the glow's edge
  Color color{};        // its alpha scales the light

  bool operator==(const LightPool&) const = default;
};

struct LightMap {
  Rect ground;  // what the picture covers: every pool's square
  int width = 0;
  int height = 0;
  // RGBA, the row at ground.y first: what the pools add, the alpha as additive blending adds it.
  std::vector<std::uint8_t> pixels;
  // The squares of kLightCell texels, by row, that add anything: the only ones to draw.
  std::vector<Rect> lit_cells;
};

// World units a texel of the map covers at the finest; larger grounds get coarser texels.
inline constexpr double kLightTexel = 4.0;
inline constexpr int kLargestLightMap = 1024;
inline constexpr int kLightCell = 32;

// Pools without a finite, positive size are left out; without any pool the map is empty.
LightMap bake_light_map(std::span<const LightPool> pools, const proctex::Canvas& glow);
// The same into `map`, whose storage is reused, as is that of `sums`, a buffer the bake needs.
void bake_light_map(std::span<const LightPool> pools, const proctex::Canvas& glow, LightMap& map,
                    std::vector<float>& sums);

// Draws the pools on the ground at `level`, baking them again only when they change. Needs a 3D mode.
void draw_light_pools(std::span<const LightPool> pools, double level);
void release_light_maps();
// How many times draw_light_pools has baked a map since the program started.
std::uint64_t light_map_bakes();

}  // namespace client::scenes::battle
