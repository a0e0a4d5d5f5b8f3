#include <gtest/gtest.h>

#include <algorithm>

#include "client/src/gfx/renderer.hpp"
#include "client/src/scenes/battle/environment/akiba.hpp"
#include "client/src/scenes/battle/environment/city.hpp"
#include "client/src/scenes/battle/environment/light_map.hpp"
#include "client/src/scenes/battle/environment/scenery.hpp"
#include "client/src/scenes/battle/environment/textures/recipes.hpp"

namespace client::scenes::battle {
namespace {

using proctex::Canvas;
using proctex::Ink;

constexpr Rect kArena{0, 0, 600, 500};

TEST(Canvas, ClipsOrWrapsAtItsEdgesAndHoldsChannelsToAByte) {
  constexpr Ink kWild{300, -5, 12.9F};
  constexpr Ink kHeld{255, 0, 12};
  Canvas canvas(64, 2);
  canvas.rect(-2, 0, 4, 1, kWild);
  canvas.rect(70, 0, 4, 1, kWild);
  canvas.rect_wrap(-2, 1, 4, 1, kWild);
  for (int x = 0; x < 64; ++x) {
    EXPECT_EQ(canvas.at(x, 0), x < 2 ? kHeld : Ink{}) << x;
    EXPECT_EQ(canvas.at(x, 1), x < 2 || x >= 62 ? kHeld : Ink{}) << x;
  }
}

TEST(Textures, FollowTheirRecipesAtTellingPixels) {
  proctex::PictureRng rng(0);
  EXPECT_EQ(rng.next(), 1013904223U);
  EXPECT_EQ(rng.next(), 1196435762U);

  EXPECT_EQ(proctex::glow().alpha(63, 64), 246);
  EXPECT_EQ(proctex::shadow().alpha(63, 64), 248);
  EXPECT_EQ(proctex::glow().alpha(0, 64), 0);
  EXPECT_EQ(proctex::ring().alpha(64, 64), 0);
  EXPECT_GT(proctex::ring().alpha(114, 64), 250);

  EXPECT_EQ(proctex::facade().at(245, 504), (Ink{10, 11, 18})) << "the last window's frame";
  EXPECT_EQ(proctex::videoboard().at(158, 50), (Ink{12, 12, 18})) << "the border lies over the scanlines";
  EXPECT_EQ(proctex::akiba_hero().at(0, 3), (Ink{17, 13, 25})) << "the scanlines lie over the border";
  const Canvas signs = proctex::sign();
  for (int y = 0; y < 64; ++y) EXPECT_EQ(signs.at(252, y), (Ink{10, 10, 16})) << "no sign crosses the seam";
}

// A pool of radius 256 on texels of 4 units puts each texel's centre on a texel centre of the 128-wide glow.
TEST(LightMap, AddsEachPoolAsAdditiveBlendingWouldAndHoldsTheSumToAByte) {
  const Canvas glow = proctex::glow();
  const LightPool pool{{100, 60}, 256, gfx::rgba(200, 100, 40, 128)};
  const auto texel = [](const LightMap& map, int x, int y) {
    const auto* pixel = &map.pixels[(static_cast<std::size_t>(y) * map.width + x) * 4];
    return std::array<int, 4>{pixel[0], pixel[1], pixel[2], pixel[3]};
  };
  // 128/255 of the colour, times the glow's 246/255 there; the alpha adds the square of that weight.
  const LightMap one = bake_light_map(std::array{pool}, glow);
  EXPECT_EQ(one.ground, (Rect{-156, -196, 512, 512}));
  ASSERT_EQ(one.width, 128);
  ASSERT_EQ(one.height, 128);
  EXPECT_EQ(texel(one, 63, 64), (std::array{97, 48, 19, 60}));
  EXPECT_EQ(texel(one, 0, 0), (std::array{0, 0, 0, 0}));

  const LightPool unusable[] = {{{0, 0}, 0, gfx::kWhite}, {{NAN, 0}, 50, gfx::kWhite}, {{0, 0}, INFINITY, gfx::kWhite}};
  const LightMap two = bake_light_map(std::array{pool, unusable[0], pool, unusable[1], unusable[2]}, glow);
  EXPECT_EQ(two.ground, one.ground);
  EXPECT_EQ(texel(two, 63, 64), (std::array{194, 97, 39, 120}));
  EXPECT_EQ(texel(bake_light_map(std::array{pool, pool, pool}, glow), 63, 64), (std::array{255, 145, 58, 179}));

  EXPECT_TRUE(bake_light_map(std::span(unusable), glow).pixels.empty());
}

TEST(LightMap, ABakeIntoTheStorageOfAnEarlierOneKeepsNothingOfIt) {
  const Canvas glow = proctex::glow();
  const LightPool pool{{100, 60}, 256, gfx::rgba(200, 100, 40, 128)};
  const LightPool far_away{{3000, 60}, 256, gfx::kWhite};
  const LightPool unusable{{0, 0}, 0, gfx::kWhite};
  LightMap map;
  std::vector<float> sums;
  const std::vector<std::vector<LightPool>> bakes{{pool, far_away}, {pool}, {unusable}, {pool}};
  for (const std::vector<LightPool>& pools : bakes) {
    bake_light_map(pools, glow, map, sums);
    const LightMap fresh = bake_light_map(pools, glow);
    EXPECT_EQ(map.ground, fresh.ground);
    EXPECT_EQ(map.width, fresh.width);
    EXPECT_EQ(map.height, fresh.height);
    EXPECT_TRUE(map.pixels == fresh.pixels);
    EXPECT_TRUE(map.lit_cells == fresh.lit_cells);
  }
  // As worked out above for this pool alone.
  ASSERT_EQ(map.width, 128);
  EXPECT_EQ(map.pixels[(64 * 128 + 63) * 4], 97);
}

TEST(LightMap, DrawsOnlyTheCellsThatAddLight) {
  const std::array pools{LightPool{{0, 0}, 64, gfx::kWhite}, LightPool{{1000, 0}, 64, gfx::kWhite}};
  const LightMap map = bake_light_map(pools, proctex::glow());
  const auto lit = [&](Vec2 point) {
    return std::ranges::any_of(map.lit_cells, [&](const Rect& cell) { return cell.contains(point); });
  };
  for (int y = 0; y < map.height; ++y) {
    for (int x = 0; x < map.width; ++x) {
      const Vec2 centre = map.ground.corner() + Vec2{x + 0.5, y + 0.5} * kLightTexel;
      if (map.pixels[(static_cast<std::size_t>(y) * map.width + x) * 4] != 0) {
        EXPECT_TRUE(lit(centre)) << x << " " << y;
      }
    }
  }
  EXPECT_TRUE(lit({0, 0}));
  EXPECT_FALSE(lit({500, 0})) << "between the pools";
}

TEST(Renderer, SoftwareRasterisersAreKnownByName) {
  for (const auto& [name, software] : {std::pair{"llvmpipe (LLVM 15.0.6, 256 bits)", true},
                                       {"softpipe", true},
                                       {"Google SwiftShader", true},
                                       {"Apple Software Renderer", true},
                                       {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                                       {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
                                       {"", false}}) {
    EXPECT_EQ(gfx::is_software_renderer(name), software) << name;
  }
}

TEST(Skyline, LeavesTheArenaAndTheLandmarksGapFree) {
  const auto overlap = [](Rect a, Rect b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
  };
  for (const Rect bounds : {kArena, Rect{-900, 40, 2400, 1800}, Rect{0, 0, 0, 0}}) {
    const std::vector<city::SkylineBlock> blocks = city::layout(bounds);
    ASSERT_TRUE(blocks.front().landmark);
    const Rect gap{bounds.x + 0.36 * bounds.width - 63.9, bounds.y - 120, 127.8, 89};
    for (const city::SkylineBlock& block : blocks) {
      EXPECT_FALSE(overlap(block.ground, bounds));
      EXPECT_TRUE(block.landmark || !overlap(block.ground, gap));
      EXPECT_TRUE(block.height >= 90 || block.massing == city::Massing::Single);
    }
  }
}

TEST(District, StandsAroundTheArenaWithItsViaductAndPoles) {
  using akiba::PieceKind;
  const std::vector<akiba::DistrictPiece> pieces = akiba::layout(kArena);
  EXPECT_EQ(pieces.front().ground, (Rect{-470, -108, 1540, 74}));
  EXPECT_EQ(std::ranges::count(pieces, PieceKind::Pole, &akiba::DistrictPiece::kind), 4 + 3 + 3);
  EXPECT_EQ(std::ranges::count(pieces, PieceKind::Pillar, &akiba::DistrictPiece::kind), 10);

  const Rect city{0, 0, 5000, 5000};
  int machines = 0;
  for (const akiba::DistrictPiece& piece : akiba::layout(city)) {
    if (piece.kind != PieceKind::Vending || !piece.side) continue;
    ++machines;
    EXPECT_TRUE(piece.ground.x == -28 || piece.ground.x == 5006) << "on the arena's side of its shop";
  }
  EXPECT_GT(machines, 0);
}

TEST(Dressing, RefusesPlacesWhoseLoopsWouldNotEnd) {
  EXPECT_TRUE(is_dressable({-10'000, 0, 20'000, 20'000}));
  for (const Rect place :
       {Rect{0, 0, 20'001, 1}, Rect{0, 0, 1, HUGE_VAL}, Rect{std::nan(""), 0, 1, 1}, Rect{1e300, 0, 1, 1}}) {
    EXPECT_FALSE(is_dressable(place));
  }
}

}  // namespace
}  // namespace client::scenes::battle
