// The rooms of a campaign map: their look in the flat view, their tags, the fog over them and the seals' beacons.
#pragma once

#include "client/src/scenes/battle/render/world_view.hpp"

namespace client::scenes::battle {

// Entrances are never under the fog.
bool is_revealed(const protocol::ArenaRoom& room, const protocol::PvpCampaignFrame& campaign);
// The floor tile of a room in the 3D dungeon. `campaign` may be null, here and below.
std::string_view dungeon_floor_of(const protocol::ArenaRoom& room, const protocol::PvpCampaignFrame* campaign);

// The flat view's floor: tiles and props by card, tint and seal by who holds the room.
void draw_room_map(const Camera& camera, std::span<const protocol::ArenaRoom> rooms,
                   const protocol::PvpCampaignFrame* campaign, double now);
// Flat view only.
void draw_fog(const WorldView& view);
void draw_room_tags(const WorldView& view);
// Pillars of light and rings over the rooms that hold seals; gold for those that `own_team` has to break.
void queue_seal_beacons(const WorldView& view, std::optional<game::types::TeamId> own_team);

// A world rectangle in the flat view.
constexpr Rect flat_rect(const Camera& camera, Rect world) {
  const Vec2 corner = camera.offset + world.corner() * camera.scale;
  return {corner.x, corner.y, world.width * camera.scale, world.height * camera.scale};
}

}  // namespace client::scenes::battle
