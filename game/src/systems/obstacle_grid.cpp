#include "game/src/systems/obstacle_grid.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

namespace game::systems {
namespace {

// Whether an obstacle is listed in a cell is decided by `grid_cell_of`, which never decreases as its argument grows,
// applied to the same sums that the searches compute. That is what makes the grid exact: no rounding can leave out an
// obstacle that a search would find.
constexpr double kGridCell = 64.0;             // a power of two
constexpr double kCellMargin = 16.0;           // an obstacle is listed in every cell that it comes this near
constexpr std::size_t kMostCells = 128;        // along each side; the last cell takes whatever lies beyond
constexpr double kFarthest = 1099511627776.0;  // 2^40: a coordinate beyond is left to the plain search

// Dividing by a power of two is exact, and from 1 up truncation is the floor.
std::size_t grid_cell_of(double coordinate, std::size_t cells) {
  const double at = coordinate / kGridCell;
  if (!(at >= 1.0)) return 0;
  return at >= static_cast<double>(cells - 1) ? cells - 1 : static_cast<std::size_t>(at);
}

bool within_reach(double coordinate) { return std::fabs(coordinate) <= kFarthest; }

bool takes(const Obstacle& obstacle) {
  const double right = obstacle.x + obstacle.width;
  const double bottom = obstacle.y + obstacle.height;
  return within_reach(obstacle.x) && within_reach(obstacle.y) && within_reach(right) && within_reach(bottom) &&
         obstacle.width >= 0.0 && obstacle.height >= 0.0;
}

bool same_bits(double left, double right) {
  return std::bit_cast<std::uint64_t>(left) == std::bit_cast<std::uint64_t>(right);
}

}  // namespace

bool ObstacleGrid::built_from(std::span<const Obstacle> obstacles) const {
  if (built_from_.size() != 4 * obstacles.size()) return false;
  const double* at = built_from_.data();
  for (const Obstacle& obstacle : obstacles) {
    if (!same_bits(at[0], obstacle.x) || !same_bits(at[1], obstacle.y) || !same_bits(at[2], obstacle.width) ||
        !same_bits(at[3], obstacle.height))
      return false;
    at += 4;
  }
  return true;
}

void ObstacleGrid::refresh(std::span<const Obstacle> obstacles) {
  if (!built_from(obstacles)) build(obstacles);
  in_use_ = true;
}

void ObstacleGrid::build(std::span<const Obstacle> obstacles) {
  built_from_.clear();
  for (const Obstacle& obstacle : obstacles) {
    built_from_.insert(built_from_.end(), {obstacle.x, obstacle.y, obstacle.width, obstacle.height});
  }
  usable_ = !obstacles.empty() && std::ranges::all_of(obstacles, takes);
  starts_.clear();
  entries_.clear();
  if (!usable_) return;

  double right = 0.0;
  double bottom = 0.0;
  for (const Obstacle& obstacle : obstacles) {
    right = std::max(right, (obstacle.x + obstacle.width) + kCellMargin);
    bottom = std::max(bottom, (obstacle.y + obstacle.height) + kCellMargin);
  }
  columns_ = grid_cell_of(right, kMostCells) + 1;
  rows_ = grid_cell_of(bottom, kMostCells) + 1;

  struct Span {
    std::size_t first_column, last_column, first_row, last_row;
  };
  const auto span_of = [&](const Obstacle& obstacle) {
    return Span{grid_cell_of(obstacle.x - kCellMargin, columns_),
                grid_cell_of((obstacle.x + obstacle.width) + kCellMargin, columns_),
                grid_cell_of(obstacle.y - kCellMargin, rows_),
                grid_cell_of((obstacle.y + obstacle.height) + kCellMargin, rows_)};
  };
  starts_.assign(columns_ * rows_ + 1, 0);
  for (const Obstacle& obstacle : obstacles) {
    const Span span = span_of(obstacle);
    for (std::size_t row = span.first_row; row <= span.last_row; ++row) {
      for (std::size_t column = span.first_column; column <= span.last_column; ++column) {
        ++starts_[row * columns_ + column + 1];
      }
    }
  }
  for (std::size_t cell = 1; cell < starts_.size(); ++cell) starts_[cell] += starts_[cell - 1];
  entries_.resize(starts_.back());
  std::vector<std::uint32_t> filled(starts_.begin(), starts_.end() - 1);
  for (std::size_t at = 0; at < obstacles.size(); ++at) {
    const Span span = span_of(obstacles[at]);
    for (std::size_t row = span.first_row; row <= span.last_row; ++row) {
      for (std::size_t column = span.first_column; column <= span.last_column; ++column) {
        entries_[filled[row * columns_ + column]++] = static_cast<std::uint32_t>(at);
      }
    }
  }
}

// An obstacle that meets the box has x <= high.x and x + width >= low.x, so it reaches from at most the cell of
// high.x - margin to at least the cell of low.x + margin. When those two are one cell, that cell lists it.
std::optional<std::span<const std::uint32_t>> ObstacleGrid::near(Point low, Point high) const {
  if (!in_use_ || !usable_) return std::nullopt;
  if (!within_reach(low.x) || !within_reach(low.y) || !within_reach(high.x) || !within_reach(high.y)) {
    return std::nullopt;
  }
  const std::size_t column = grid_cell_of(low.x + kCellMargin, columns_);
  const std::size_t row = grid_cell_of(low.y + kCellMargin, rows_);
  if (grid_cell_of(high.x - kCellMargin, columns_) > column || grid_cell_of(high.y - kCellMargin, rows_) > row) {
    return std::nullopt;
  }
  const std::size_t cell = row * columns_ + column;
  return std::span<const std::uint32_t>(entries_).subspan(starts_[cell], starts_[cell + 1] - starts_[cell]);
}

}  // namespace game::systems
