#include <array>

#include "client/src/scenes/battle/environment/city.hpp"
#include "client/src/scenes/battle/environment/scatter.hpp"

namespace client::scenes::battle::city {
namespace {

struct Band {
  double offset;  // from the arena
  double depth;
  double lowest;
  double highest;
};
constexpr std::array<Band, 3> kBands{{{30, 90, 70, 150}, {150, 130, 140, 250}, {300, 180, 220, 380}}};

Massing massing_for(double height, Scatter scatter) {
  if (height < 90) return Massing::Single;
  return static_cast<Massing>(static_cast<int>(7 * scatter.fraction(33)) / 2);
}

void add_band(std::vector<SkylineBlock>& blocks, std::size_t index, Rect bounds, Rect landmark) {
  const Band& band = kBands[index];
  const Rect inner = bounds.grown(band.offset);
  const Rect outer = inner.grown(band.depth);
  // The blocks beside and in front of the arena are lower, so that they hide less of it.
  const auto add = [&](Rect ground, double stature, Scatter scatter) {
    const double height = (band.lowest + (band.highest - band.lowest) * scatter.fraction(16)) * stature;
    blocks.push_back({ground, height, index, massing_for(height, scatter)});
  };

  LotRow north{0x7A11 + index, 1, outer.x, outer.right(), 130, 170, 8, 20};
  if (index == 0) {
    north.reserved_start = landmark.x - 14;
    north.reserved_end = landmark.right() + 14;
  }
  north.for_each([&](double x, double width, Scatter scatter) { add({x, outer.y, width, band.depth}, 1.0, scatter); });

  for (const std::uint64_t side : {0, 1}) {
    const double x = side == 0 ? outer.x : inner.right();
    LotRow{0x51DE + index, side, inner.y, inner.bottom(), 130, 150, 8, 22}.for_each(
        [&](double z, double depth, Scatter scatter) { add({x, z, band.depth, depth}, 0.55, scatter); });
  }

  LotRow{0x11EA5 + index, 2, outer.x, outer.right(), 130, 150, 8, 22}.for_each(
      [&](double x, double width, Scatter scatter) { add({x, inner.bottom(), width, band.depth}, 0.7, scatter); });
}

}  // namespace

std::vector<SkylineBlock> layout(Rect bounds) {
  const Rect landmark{bounds.x + 0.36 * bounds.width - 50, bounds.y - 130, 100, 100};
  std::vector<SkylineBlock> blocks{{.ground = landmark, .height = 200, .landmark = true}};
  for (std::size_t band = 0; band < kBands.size(); ++band) add_band(blocks, band, bounds, landmark);
  return blocks;
}

}  // namespace client::scenes::battle::city
