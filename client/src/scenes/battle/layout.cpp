#include "client/src/scenes/battle/layout.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "client/src/lists.hpp"
#include "client/src/scenes/battle/render/queries.hpp"

namespace client::scenes::battle {
namespace {

using protocol::ArenaRoom;
using protocol::RespawnOption;

constexpr std::size_t kGridSide = 3;
using Grid = std::array<const RespawnOption*, kGridSide * kGridSide>;  // row by row

Vec2 column_and_row(std::size_t cell) { return {cell % kGridSide, cell / kGridSide}; }

// The room's centre in cells, so that the middle of the first cell is (0, 0).
Vec2 place_on_grid(const ArenaRoom& room, std::span<const ArenaRoom> rooms) {
  Vec2 low = rect_of(room).corner();
  Vec2 high = low;
  for (const ArenaRoom& other : rooms) {
    const Rect area = rect_of(other);
    low = {std::fmin(low.x, area.x), std::fmin(low.y, area.y)};
    high = {std::fmax(high.x, area.right()), std::fmax(high.y, area.bottom())};
  }
  const Vec2 centre = rect_of(room).centre() - low;
  return Vec2{clamp01(centre.x / (high.x - low.x)), clamp01(centre.y / (high.y - low.y))} * kGridSide - Vec2{0.5, 0.5};
}

void put_in_nearest_free_cell(Grid& grid, const RespawnOption& option, Vec2 wanted) {
  const auto distance_to = [&](std::size_t cell) { return (column_and_row(cell) - wanted).length(); };
  std::optional<std::size_t> nearest;
  for (std::size_t cell = 0; cell < grid.size(); ++cell) {
    if (!grid[cell] && (!nearest || distance_to(cell) < distance_to(*nearest))) nearest = cell;
  }
  if (nearest) grid[*nearest] = &option;
}

}  // namespace

std::vector<RespawnCell> respawn_cells(const protocol::RespawnInfo& respawn, const ArenaState* arena) {
  const std::span<const RespawnOption> options = items_of(respawn.options);
  const std::span<const ArenaRoom> rooms = arena ? items_of(arena->rooms) : std::span<const ArenaRoom>();

  Grid grid{};
  for (std::size_t cell = 0; cell < grid.size(); ++cell) {
    grid[cell] = find_by(options, &RespawnOption::room_id, fmt::format("r{}_{}", cell / kGridSide, cell % kGridSide));
  }
  for (const RespawnOption& option : options) {
    const bool placed = std::ranges::any_of(
        grid, [&](const RespawnOption* other) { return other && other->room_id == option.room_id; });
    const ArenaRoom* room = find_by(rooms, &ArenaRoom::id, option.room_id);
    if (!placed && room) put_in_nearest_free_cell(grid, option, place_on_grid(*room, rooms));
  }

  std::vector<RespawnCell> cells;
  for (std::size_t cell = 0; cell < grid.size(); ++cell) {
    const Vec2 place = column_and_row(cell);
    if (grid[cell]) cells.push_back({{322 + 218 * place.x, 354 + 110 * place.y, 200, 92}, grid[cell]});
  }
  return cells;
}

}  // namespace client::scenes::battle
