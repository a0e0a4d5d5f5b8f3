#include <algorithm>
#include <array>

#include "client/src/scenes/battle/environment/akiba.hpp"
#include "client/src/scenes/battle/environment/scatter.hpp"

namespace client::scenes::battle::akiba {
namespace {

using Pieces = std::vector<DistrictPiece>;

// How far the district runs past the arena's sides.
constexpr double kOverhang = 470.0;
constexpr double kPoleLineOffset = 22.0;

struct Row {
  double offset;  // from the arena
  double depth;
  double lowest;
  double highest;

  double height(Scatter scatter) const { return lowest + (highest - lowest) * scatter.fraction(16); }
};
constexpr std::array<Row, 3> kNorthRows{{{130, 90, 150, 250}, {250, 130, 230, 350}, {410, 170, 300, 440}}};
constexpr std::array<Row, 3> kSideRows{{{30, 90, 86, 140}, {150, 130, 140, 220}, {300, 170, 190, 300}}};

void add_viaduct(Pieces& pieces, Rect bounds) {
  constexpr double kClearance = 112.0;
  const Rect deck{bounds.x - kOverhang, bounds.y - 108, bounds.width + 2 * kOverhang, 74};
  pieces.push_back({.kind = PieceKind::Deck, .ground = deck, .height = 38, .bottom = kClearance});
  for (double x = deck.x + 20; x + kPillarWidth < deck.right(); x += kPillarSpacing) {
    pieces.push_back({PieceKind::Pillar, {x, bounds.y - 98, kPillarWidth, 54}, kClearance});
  }
}

void add_north_row(Pieces& pieces, std::size_t index, Rect bounds) {
  const Row& row = kNorthRows[index];
  const Rect span = bounds.grown(kOverhang + 60.0 * static_cast<double>(index));
  LotRow{0xA17A11 + index, 1, span.x, span.right(), 120, 150, 4, 10}.for_each(
      [&](double x, double width, Scatter scatter) {
        pieces.push_back({.ground = {x, bounds.y - row.offset - row.depth, width, row.depth},
                          .height = row.height(scatter) * (scatter.one_in(7, 44) ? 1.45 : 1.0),
                          .row = index,
                          .dark = scatter.one_in(5, 50)});
      });
}

void add_side_rows(Pieces& pieces, std::size_t index, Rect bounds) {
  const Row& row = kSideRows[index];
  const Rect outer = bounds.grown(row.offset + row.depth);
  for (const std::uint64_t side : {0, 1}) {
    const double x = side == 0 ? outer.x : bounds.right() + row.offset;
    const LotRow lots{0xA151DE + index, side, bounds.y - kNorthRows[index].offset, outer.bottom(), 120, 130, 4, 12};
    lots.for_each([&](double z, double depth, Scatter scatter) {
      pieces.push_back({.ground = {x, z, row.depth, depth},
                        .height = row.height(scatter),
                        .row = index,
                        .side = true,
                        .dark = scatter.one_in(5, 50)});
    });
  }
}

// Low, because the camera looks over them.
void add_near_shops(Pieces& pieces, Rect bounds) {
  const LotRow lots{0xA111EA5, 2, bounds.x - kOverhang, bounds.right() + kOverhang, 80, 110, 8, 0};
  lots.for_each([&](double x, double width, Scatter scatter) {
    pieces.push_back({.ground = {x, bounds.bottom() + 300, width, 170},
                      .height = 28 + 16 * scatter.fraction(16),
                      .row = 2,
                      .side = true,
                      .dark = scatter.one_in(4, 50)});
  });
}

void add_pole_line(Pieces& pieces, Vec2 start, Vec2 run) {
  const int spans = std::max(static_cast<int>(std::lround(run.length() / 230)), 1);
  for (int pole = 0; pole <= spans; ++pole) {
    pieces.push_back({PieceKind::Pole, Rect::around(start + run * pole / spans, {10, 10}), 152});
  }
}

void add_vending_machines(Pieces& machines, const DistrictPiece& shop, Rect bounds) {
  const Rect ground = shop.ground;
  const Scatter scatter = scatter_hash(0xA19420, ground);
  if (!scatter.one_in(3, 48)) return;
  for (unsigned i = 0; i <= scatter.below(3, 52); ++i) {
    const double along = 18.0 + 34.0 * i;
    const double side_x = ground.x < bounds.x ? ground.right() + 2 : ground.x - 24;
    const Rect spot =
        shop.side ? Rect{side_x, ground.y + along, 22, 26} : Rect{ground.x + along, ground.bottom() + 3, 26, 26};
    machines.push_back({.kind = PieceKind::Vending, .ground = spot, .height = 62, .side = shop.side});
  }
}

}  // namespace

std::vector<DistrictPiece> layout(Rect bounds) {
  Pieces pieces;
  add_viaduct(pieces, bounds);
  for (std::size_t row = 0; row < kNorthRows.size(); ++row) add_north_row(pieces, row, bounds);
  for (std::size_t row = 0; row < kSideRows.size(); ++row) add_side_rows(pieces, row, bounds);
  add_near_shops(pieces, bounds);

  const Rect lines = bounds.grown(kPoleLineOffset);
  add_pole_line(pieces, {bounds.x, lines.y}, {bounds.width, 0});
  add_pole_line(pieces, {lines.x, bounds.y}, {0, bounds.height});
  add_pole_line(pieces, {lines.right(), bounds.y}, {0, bounds.height});

  Pieces machines;
  for (const DistrictPiece& piece : pieces) {
    if (piece.is_shop()) add_vending_machines(machines, piece, bounds);
  }
  pieces.insert(pieces.end(), machines.begin(), machines.end());
  return pieces;
}

}  // namespace client::scenes::battle::akiba
