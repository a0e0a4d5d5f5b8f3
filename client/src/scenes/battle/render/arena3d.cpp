#include "client/src/scenes/battle/render/arena3d.hpp"

#include <vector>

#include "client/src/scenes/battle/environment/dress.hpp"
#include "client/src/scenes/battle/render/boxes.hpp"
#include "client/src/scenes/battle/render/culling.hpp"
#include "client/src/scenes/battle/render/rooms.hpp"
#include "client/src/scenes/battle/render/tiles.hpp"

namespace client::scenes::battle {
namespace {

using namespace gfx;

constexpr Color kFloor = rgb(27, 27, 43);
constexpr Color kOtherFloor = rgb(33, 33, 52);
constexpr std::uint8_t kSeeThroughAlpha = 96;

enum class Solidity : std::uint8_t { Solid, SeeThrough };

struct WallLook {
  Color face{};
  Color wire{};
};

Occluders occluders;
// The walls of one pass, for the theme to decorate. Keeps its storage from frame to frame.
std::vector<Box> barriers;

WallLook wall_look(MapTheme theme) {
  if (theme == MapTheme::Shibuya) return {rgb(43, 47, 66), rgb(77, 232, 255)};
  if (theme == MapTheme::Akihabara) return {rgb(60, 56, 74), rgb(255, 46, 166)};
  return {rgb(124, 140, 184), rgb(157, 172, 232)};
}

void draw_wall(const Box& box, MapTheme theme, Solidity solidity) {
  constexpr Vec3 kWireClearance{0.3, 0.3, 0.3};
  const bool solid = solidity == Solidity::Solid;
  const WallLook look = wall_look(theme);
  const Color face = with_alpha(look.face, solid ? 255 : kSeeThroughAlpha);
  const Color wire = with_alpha(look.wire, solid ? 255 : 210);
  if (theme != MapTheme::Dungeon) {
    draw_box_solid(box, face);
    barriers.push_back(box);
  } else if (!draw_box_tiled(box, face)) {
    draw_cube(box, rgba(42, 42, 74, face.a));
    if (solid) draw_cube_wires(box, wire);
    return;
  }
  draw_cube_wires({box.min - kWireClearance, box.max + kWireClearance}, wire);
}

// What the city is built around.
Rect map_bounds(std::span<const protocol::ArenaRoom> rooms) {
  if (rooms.empty()) return kDefaultArena;
  Vec2 low = rect_of(rooms.front()).corner();
  Vec2 high = low;
  for (const auto& room : rooms) {
    const Rect rect = rect_of(room);
    low = {std::fmin(low.x, rect.x), std::fmin(low.y, rect.y)};
    high = {std::fmax(high.x, rect.right()), std::fmax(high.y, rect.bottom())};
  }
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

void draw_ground(MapTheme theme, Rect floor, Color color, std::string_view dungeon_tile, dress::Room place) {
  const bool covered = dress::room_ground(theme, place, floor, kDressingLevel);
  // Hidden wholly beneath a dressed ground, so it would only cost its pixels' depth tests.
  if (!covered) draw_plane(floor, color);
  if (theme == MapTheme::Dungeon) draw_floor_tiled(dungeon_tile, floor);
}

void draw_single_arena(Rect floor, MapTheme theme) {
  draw_ground(theme, floor, kFloor, kPlainFloor, dress::Room::Central);
  for (const Box& wall : outer_walls(floor)) draw_wall(wall, theme, Solidity::Solid);
}

void draw_rooms(const WorldView& view, MapTheme theme, Vec2 map_centre) {
  const auto* campaign = view.campaign();
  const auto rooms = rooms_of(view.arena);
  for (std::size_t i = 0; i < rooms.size(); ++i) {
    if (campaign && !is_revealed(rooms[i], *campaign)) continue;
    const Rect floor = rect_of(rooms[i]);
    draw_ground(theme, floor, i % 2 == 0 ? kFloor : kOtherFloor, dungeon_floor_of(rooms[i], campaign),
                floor.contains(map_centre) ? dress::Room::Central : dress::Room::Outer);
  }
}

std::optional<Vec2> place_of(const ServerFrameUnit* unit) {
  return unit ? std::optional(position_of(*unit)) : std::nullopt;
}

}  // namespace

void draw_world_3d(const WorldView& view, MapTheme theme) {
  if (!view.camera.persp) return;
  const Persp& persp = *view.camera.persp;
  const Rect bounds = map_bounds(rooms_of(view.arena));
  occluders.update(persp, place_of(deployed_unit(view.frame, view.player_id)), obstacles_of(view.arena));
  barriers.clear();
  dress::sky(theme, persp, bounds, kDressingLevel);

  const Mode3d mode(persp);
  if (view.arena && view.arena->rooms) {
    draw_rooms(view, theme, bounds.centre());
  } else {
    draw_single_arena(arena_floor(view.arena), theme);
  }
  for (const auto& obstacle : obstacles_of(view.arena)) {
    const Box box = obstacle_box(obstacle);
    if (!eye_culls(persp, box) && !occluders.contains(box)) draw_wall(box, theme, Solidity::Solid);
  }
  // After what hides most of it, so that the depth test spares those pixels their texturing.
  dress::street(theme, bounds, kDressingLevel);
  dress::barrier_decor(theme, barriers, 255);
  dress::backdrop(theme, persp, place_of(living_unit(view.frame, view.player_id)), bounds);
  dress::ground_glow(theme, bounds, kDressingLevel);
}

void draw_occluders_3d(const WorldView& view, MapTheme theme) {
  if (!view.camera.persp || occluders.empty()) return;
  barriers.clear();
  const Mode3d mode(*view.camera.persp);
  const NoDepthWrites see_through;
  for (const auto& obstacle : obstacles_of(view.arena)) {
    const Box box = obstacle_box(obstacle);
    if (occluders.contains(box)) draw_wall(box, theme, Solidity::SeeThrough);
  }
  dress::barrier_decor(theme, barriers, kSeeThroughAlpha);
}

}  // namespace client::scenes::battle
