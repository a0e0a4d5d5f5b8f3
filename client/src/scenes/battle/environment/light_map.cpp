#include "client/src/scenes/battle/environment/light_map.hpp"

#include <rlgl.h>

#include <algorithm>
#include <array>
#include <optional>

#include "client/src/gfx/draw3d.hpp"
#include "client/src/scenes/battle/environment/proctex.hpp"
#include "client/src/scenes/battle/environment/scenery.hpp"
#include "client/src/scenes/battle/environment/textures/recipes.hpp"

namespace client::scenes::battle {
namespace {

constexpr int kChannels = 4;

bool is_drawable(const LightPool& pool) {
  return std::isfinite(pool.centre.x) && std::isfinite(pool.centre.y) && std::isfinite(pool.radius) &&
         pool.radius > 0.0;
}

Rect square_of(const LightPool& pool) { return Rect::around(pool.centre, {2 * pool.radius, 2 * pool.radius}); }

Rect union_of(Rect a, Rect b) {
  const double left = std::fmin(a.x, b.x);
  const double top = std::fmin(a.y, b.y);
  return {left, top, std::fmax(a.right(), b.right()) - left, std::fmax(a.bottom(), b.bottom()) - top};
}

// The glow's alpha as a texture unit reads it when magnifying: bilinear, clamped to the edge, on 0..1.
class GlowSampler {
 public:
  explicit GlowSampler(const proctex::Canvas& glow) : glow_(glow) {}

  double at(double u, double v) const {
    const double x = u * glow_.width() - 0.5;
    const double y = v * glow_.height() - 0.5;
    const double left = std::floor(x);
    const double top = std::floor(y);
    const double across = x - left;
    const double down = y - top;
    const int column = static_cast<int>(left);
    const int row = static_cast<int>(top);
    const double upper = alpha(column, row) * (1 - across) + alpha(column + 1, row) * across;
    const double lower = alpha(column, row + 1) * (1 - across) + alpha(column + 1, row + 1) * across;
    return (upper * (1 - down) + lower * down) / 255.0;
  }

 private:
  double alpha(int x, int y) const {
    const auto index = [](int at, int size) { return static_cast<std::size_t>(std::clamp(at, 0, size - 1)); };
    return glow_.pixels()[(index(y, glow_.height()) * glow_.width() + index(x, glow_.width())) * kChannels + 3];
  }

  const proctex::Canvas& glow_;
};

// Texels whose centres lie in [from, to), along one axis of the map.
std::pair<int, int> texels_between(double from, double to, double texel, int count) {
  const auto first = saturating_cast<int>(std::ceil(from / texel - 0.5));
  const auto end = saturating_cast<int>(std::ceil(to / texel - 0.5));
  return {std::clamp(first, 0, count), std::clamp(end, 0, count)};
}

void add_pool(const LightPool& pool, const LightMap& map, double texel, const GlowSampler& glow,
              std::vector<float>& sums) {
  const Rect square = square_of(pool);
  const double strength = pool.color.a / 255.0;
  const auto [first_column, end_column] =
      texels_between(square.x - map.ground.x, square.right() - map.ground.x, texel, map.width);
  const auto [first_row, end_row] =
      texels_between(square.y - map.ground.y, square.bottom() - map.ground.y, texel, map.height);
  for (int row = first_row; row < end_row; ++row) {
    const double v = (map.ground.y + (row + 0.5) * texel - square.y) / square.height;
    for (int column = first_column; column < end_column; ++column) {
      const double u = (map.ground.x + (column + 0.5) * texel - square.x) / square.width;
      // What additive blending adds: the tinted glow, weighted by its own alpha.
      const double weight = strength * glow.at(u, v);
      float* sum = &sums[(static_cast<std::size_t>(row) * map.width + column) * kChannels];
      sum[0] += static_cast<float>(pool.color.r * weight);
      sum[1] += static_cast<float>(pool.color.g * weight);
      sum[2] += static_cast<float>(pool.color.b * weight);
      sum[3] += static_cast<float>(255.0 * weight * weight);
    }
  }
}

// A cell is lit when it or the texels around it add anything, since filtering reaches half a texel over its edge.
bool is_lit(const LightMap& map, int cell_column, int cell_row) {
  const int left = std::max(cell_column * kLightCell - 1, 0);
  const int right = std::min((cell_column + 1) * kLightCell + 1, map.width);
  const int top = std::max(cell_row * kLightCell - 1, 0);
  const int bottom = std::min((cell_row + 1) * kLightCell + 1, map.height);
  for (int row = top; row < bottom; ++row) {
    const std::uint8_t* pixel = &map.pixels[(static_cast<std::size_t>(row) * map.width + left) * kChannels];
    if (std::any_of(pixel, pixel + static_cast<std::size_t>(right - left) * kChannels, [](auto c) { return c != 0; }))
      return true;
  }
  return false;
}

void find_lit_cells(LightMap& map, double texel) {
  std::vector<Rect>& cells = map.lit_cells;
  cells.clear();
  const double side = kLightCell * texel;
  for (int row = 0; row * kLightCell < map.height; ++row) {
    for (int column = 0; column * kLightCell < map.width; ++column) {
      if (!is_lit(map, column, row)) continue;
      const Rect cell{map.ground.x + column * side, map.ground.y + row * side, side, side};
      cells.push_back({cell.x, cell.y, std::fmin(cell.right(), map.ground.right()) - cell.x,
                       std::fmin(cell.bottom(), map.ground.bottom()) - cell.y});
    }
  }
}

struct BakedPools {
  std::vector<LightPool> pools;
  Rect ground;
  std::vector<Rect> lit_cells;
  Texture2D texture{};
  std::uint64_t last_use = 0;
};

// The scopes of a frame each have their own pools, which mostly stay as they were.
std::array<BakedPools, 8> baked;
std::uint64_t uses = 0;
std::uint64_t bakes = 0;

void upload(BakedPools& slot, const LightMap& map) {
  constexpr int kFormat = PIXELFORMAT_UNCOMPRESSED_R8G8B8A8;
  if (slot.texture.id != 0 && slot.texture.width == map.width && slot.texture.height == map.height) {
    rlUpdateTexture(slot.texture.id, 0, 0, map.width, map.height, kFormat, map.pixels.data());
    return;
  }
  if (slot.texture.id != 0) rlUnloadTexture(slot.texture.id);
  slot.texture = {rlLoadTexture(map.pixels.data(), map.width, map.height, kFormat, 1), map.width, map.height, 1,
                  kFormat};
  if (slot.texture.id == 0) return;
  rlTextureParameters(slot.texture.id, RL_TEXTURE_WRAP_S, RL_TEXTURE_WRAP_CLAMP);
  rlTextureParameters(slot.texture.id, RL_TEXTURE_WRAP_T, RL_TEXTURE_WRAP_CLAMP);
  rlTextureParameters(slot.texture.id, RL_TEXTURE_MIN_FILTER, RL_TEXTURE_FILTER_LINEAR);
  rlTextureParameters(slot.texture.id, RL_TEXTURE_MAG_FILTER, RL_TEXTURE_FILTER_LINEAR);
}

const BakedPools& baked_for(std::span<const LightPool> pools) {
  ++uses;
  const auto same = [&](const BakedPools& slot) { return std::ranges::equal(slot.pools, pools); };
  auto* slot = std::ranges::find_if(baked, same);
  if (slot == baked.end()) {
    slot = std::ranges::min_element(baked, {}, &BakedPools::last_use);
    static const proctex::Canvas glow = proctex::glow();
    // A map of the largest size is 16 MB of sums: the buffers stay from one bake to the next.
    static LightMap map;
    static std::vector<float> sums;
    bake_light_map(pools, glow, map, sums);
    ++bakes;
    slot->pools.assign(pools.begin(), pools.end());
    slot->ground = map.ground;
    slot->lit_cells.assign(map.lit_cells.begin(), map.lit_cells.end());
    if (!map.pixels.empty()) upload(*slot, map);
  }
  slot->last_use = uses;
  return *slot;
}

}  // namespace

LightMap bake_light_map(std::span<const LightPool> pools, const proctex::Canvas& glow) {
  LightMap map;
  std::vector<float> sums;
  bake_light_map(pools, glow, map, sums);
  return map;
}

void bake_light_map(std::span<const LightPool> pools, const proctex::Canvas& glow, LightMap& map,
                    std::vector<float>& sums) {
  map.ground = {};
  map.width = map.height = 0;
  map.pixels.clear();
  map.lit_cells.clear();
  std::optional<Rect> ground;
  for (const LightPool& pool : pools) {
    if (is_drawable(pool)) ground = ground ? union_of(*ground, square_of(pool)) : square_of(pool);
  }
  if (!ground || !std::isfinite(ground->width) || !std::isfinite(ground->height)) return;

  const double texel = std::max(kLightTexel, std::max(ground->width, ground->height) / kLargestLightMap);
  map.ground = *ground;
  map.width = std::clamp(saturating_cast<int>(std::ceil(ground->width / texel)), 1, kLargestLightMap);
  map.height = std::clamp(saturating_cast<int>(std::ceil(ground->height / texel)), 1, kLargestLightMap);
  map.ground.width = map.width * texel;
  map.ground.height = map.height * texel;

  sums.assign(static_cast<std::size_t>(map.width) * map.height * kChannels, 0.0F);
  const GlowSampler sampler(glow);
  for (const LightPool& pool : pools) {
    if (is_drawable(pool)) add_pool(pool, map, texel, sampler, sums);
  }
  map.pixels.resize(sums.size());
  // Sums are never negative, so adding a half and truncating rounds them, without a library call for each channel.
  std::ranges::transform(sums, map.pixels.begin(), [](float sum) {
    return static_cast<std::uint8_t>((sum < 255.0F ? sum : 255.0F) + 0.5F);  // NOLINT(bugprone-incorrect-roundings)
  });
  find_lit_cells(map, texel);
}

void draw_light_pools(std::span<const LightPool> pools, double level) {
  // Without the glow's texture there are no pools, as when they were drawn one by one.
  if (pools.empty() || !proctex::texture("glow")) return;
  const BakedPools& slot = baked_for(pools);
  if (slot.texture.id == 0) return;
  // The map holds what the pools add, already weighted.
  rlSetBlendFactors(RL_ONE, RL_ONE, RL_FUNC_ADD);
  BeginBlendMode(BLEND_CUSTOM);
  const Rect ground = slot.ground;
  for (const Rect& cell : slot.lit_cells) {
    const gfx::UvRect uv{(cell.x - ground.x) / ground.width, (cell.y - ground.y) / ground.height,
                         (cell.right() - ground.x) / ground.width, (cell.bottom() - ground.y) / ground.height};
    gfx::draw_quad(slot.texture.id, gfx::level_quad(cell, level), uv, gfx::kWhite);
  }
  EndBlendMode();
}

std::uint64_t light_map_bakes() { return bakes; }

void release_light_maps() {
  for (BakedPools& slot : baked) {
    if (slot.texture.id != 0) rlUnloadTexture(slot.texture.id);
    slot = {};
  }
  uses = 0;
}

}  // namespace client::scenes::battle
