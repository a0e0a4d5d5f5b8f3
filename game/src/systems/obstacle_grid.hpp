// Which of the arena's fixed obstacles lie near a point or a small box, so that a step or a round need not test
// every rectangle of a large map.
//
// A grid of square cells lists, for each cell and in the obstacles' order, every obstacle that comes within a margin of
// it. The grid is derived from the obstacles alone: a copy starts empty, an assignment keeps what it had, and
// `refresh` builds it again whenever the rectangles differ from those it was built from. It answers only between a
// `refresh` and the next `stop`, or an assignment, so that searches outside a tick never see a grid of other obstacles.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "game/src/types/arena.hpp"

namespace game::systems {

class ObstacleGrid {
 public:
  ObstacleGrid() = default;
  ObstacleGrid(const ObstacleGrid& /*other*/) {}
  ObstacleGrid& operator=(const ObstacleGrid& other) {
    if (this != &other) in_use_ = false;
    return *this;
  }
  ObstacleGrid(ObstacleGrid&& /*other*/) noexcept {}
  ObstacleGrid& operator=(ObstacleGrid&& /*other*/) noexcept {
    in_use_ = false;
    return *this;
  }
  ~ObstacleGrid() = default;

  bool operator==(const ObstacleGrid& /*other*/) const { return true; }  // derived from what is compared already

  // Builds the grid again unless it was built from these very rectangles, and lets it answer.
  void refresh(std::span<const Obstacle> obstacles);
  void stop() { in_use_ = false; }
  bool built_from(std::span<const Obstacle> obstacles) const;

  // The positions, ascending, of a set of obstacles that holds every one whose rectangle meets the box from `low` to
  // `high`, as `Rect::contains` reckons its edges: x <= high.x, x + width >= low.x, and the same along y. None when
  // the grid cannot answer (not in use, a box wider than the margin, a coordinate far out or not a number, or an
  // obstacle of no size or not a number): then every obstacle must be searched.
  std::optional<std::span<const std::uint32_t>> near(Point low, Point high) const;

 private:
  void build(std::span<const Obstacle> obstacles);

  std::vector<double> built_from_;  // x, y, width and height of each obstacle, as given
  bool usable_ = false;
  bool in_use_ = false;
  std::size_t columns_ = 0;
  std::size_t rows_ = 0;
  std::vector<std::uint32_t>
      starts_;  // where each cell's run of `entries_` starts, row by row, and where the last ends
  std::vector<std::uint32_t> entries_;
};

}  // namespace game::systems
