// What hangs on the arena's own walls and blocks in the two city themes.
#include <fmt/format.h>

#include <algorithm>

#include "client/src/scenes/battle/environment/akiba.hpp"
#include "client/src/scenes/battle/environment/city.hpp"
#include "client/src/scenes/battle/environment/proctex.hpp"
#include "client/src/scenes/battle/environment/scenery.hpp"

namespace client::scenes::battle {
namespace {

constexpr int kShopfrontVariants = 20;
constexpr double kOffWall = 0.6;

// Calls `place(variant, quad)` for each shopfront along the two long sides of a barrier.
void for_each_shopfront(const Box& barrier, auto place) {
  const Rect ground = ground_of(barrier);
  const double length = std::max(ground.width, ground.height);
  if (length < 70 || !is_dressable(ground)) return;
  const bool along_x = ground.width >= ground.height;
  const auto count = static_cast<std::uint64_t>(std::lround(length / 118));
  const double step = length / static_cast<double>(count);
  for (std::uint64_t i = 0; i < count; ++i) {
    const double start = static_cast<double>(i) * step;
    const Box shop = gfx::box_on(along_x ? Rect{ground.x + start, ground.y, step, ground.height}
                                         : Rect{ground.x, ground.y + start, ground.width, step},
                                 barrier.max.y);
    const auto panel = [&](std::uint64_t key, Face face) {
      const Scatter scatter =
          scatter_hash(0x5407, scatter_key(4 * ground.x) + 977 * key, scatter_key(4 * ground.y) + 31 * key);
      const int variant = static_cast<int>(kShopfrontVariants * scatter.fraction(17));
      place(std::min(variant, kShopfrontVariants - 1), face_of(shop, face, kOffWall));
    };
    panel(2 * i + 1, along_x ? Face::Front : Face::East);
    panel(2 * i, along_x ? Face::Back : Face::West);
  }
}

enum class Decor : std::uint8_t { None, Sign, Screen };
constexpr std::uint64_t kDecorStream = 0xA1BA22;

Decor decor_of(Rect ground) {
  const unsigned roll = scatter_hash(kDecorStream, ground).below(256, 20);
  if (roll < 140) return Decor::Sign;
  if (roll < 186) return Decor::Screen;
  return roll < 220 && std::max(ground.width, ground.height) >= 190 ? Decor::Sign : Decor::None;
}

struct PanelBand {
  Decor decor;
  std::string_view texture;
  double top_share;  // of the barrier's height
  double height_share;
};
constexpr std::array kPanelBands{PanelBand{Decor::Sign, "akiba_sign", 0.94, 0.52},
                                 PanelBand{Decor::Screen, "akiba_crt", 0.72, 0.62}};

void draw_band(unsigned texture, const PanelBand& band, const Box& barrier, Color tint) {
  const Rect ground = ground_of(barrier);
  const double top = band.top_share * barrier.max.y;
  const Box panels = box_between(ground, std::max(top - std::min(band.height_share * barrier.max.y, 34.0), 1.0), top);
  const double start = 4 * scatter_hash(kDecorStream, ground).fraction(12);
  for (const Face face : kFaces) {
    gfx::UvRect uv{start, 0, start + face_width(panels, face) / kSignRepeat, 1};
    if (face == Face::Back) std::swap(uv.left, uv.right);
    gfx::draw_quad(texture, face_of(panels, face, face == Face::Back || face == Face::Front ? 0.7 : kOffWall), uv,
                   tint);
  }
}

Color light_of(Decor decor, Rect ground) {
  if (decor == Decor::Screen) return gfx::rgb(190, 228, 255);
  constexpr std::uint64_t kLightStream = ((kScatterBasis ^ kDecorStream) - 9999) ^ kScatterBasis;
  const Scatter scatter = scatter_hash(kLightStream, ground);
  return scatter.one_in(3, 41) ? scatter.pick(kNeonPalette, 33) : kWarmWhite;
}

}  // namespace

void city::draw_barrier_shopfronts(std::span<const Box> barriers, std::uint8_t alpha) {
  const gfx::TwoSided two_sided;
  for (int variant = 0; variant < kShopfrontVariants; ++variant) {
    const auto texture = proctex::texture(fmt::format("front_{}", variant));
    if (!texture) continue;
    for (const Box& barrier : barriers) {
      for_each_shopfront(barrier, [&](int panel_variant, const gfx::Quad& panel) {
        if (panel_variant == variant) gfx::draw_quad(texture->id, panel, {}, gfx::with_alpha(gfx::kWhite, alpha));
      });
    }
  }
}

void akiba::draw_barrier_signs(std::span<const Box> barriers, std::uint8_t alpha) {
  for (const PanelBand& band : kPanelBands) {
    const auto texture = proctex::texture(band.texture);
    if (!texture) continue;
    for (const Box& barrier : barriers) {
      if (decor_of(ground_of(barrier)) != band.decor) continue;
      draw_band(texture->id, band, barrier, gfx::with_alpha(gfx::kWhite, alpha));
    }
  }

  Lights lights;
  for (const Box& barrier : barriers) {
    const Rect ground = ground_of(barrier);
    const Decor decor = decor_of(ground);
    if (decor == Decor::None) continue;
    lights.pool(ground.centre(), 46 + 0.8 * std::max(ground.width, ground.height),
                gfx::with_alpha(light_of(decor, ground), alpha * 54.0 / 255.0));
  }
}

}  // namespace client::scenes::battle
