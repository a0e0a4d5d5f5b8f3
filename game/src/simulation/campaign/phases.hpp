// The phases of the campaign step and what they share. Private to this folder.
//
// A phase runs only when the campaign has its domination, economy, fog and effects, and relies on that.
#pragma once

#include <algorithm>
#include <span>

#include "game/src/simulation/campaign/campaign.hpp"
#include "game/src/simulation/queries.hpp"
#include "game/src/systems/domination.hpp"

namespace game::simulation::campaign {

// The room in the middle of the map.
inline constexpr std::string_view kPlaza = "plaza";

void advance_buy_channels(Battle& battle);
void expire_ai_orders(Battle& battle);
void advance_respawns(Battle& battle);
void track_rooms(Battle& battle);
void run_room_auras(Battle& battle);
DominationUpdateResult contest_rooms(Battle& battle);
void update_item_spawns(Battle& battle);
void update_hunt(Battle& battle);
void break_seal_at(Battle& battle, std::string_view room_id, TeamId captor);
void bleed_hearts(Battle& battle);
// Who loses the match, once at least one heart is at zero; none in a dead heat.
std::optional<TeamId> dead_heart_team(const Battle& battle);
void end_round_if_decided(Battle& battle, std::optional<TeamId> domination_winner);

// A room that the map does not have gets nobody, and no random numbers are drawn for it.
void deploy_garrison(Battle& battle, const std::string& room_id, TeamId team);
void spawn_guards(Battle& battle, const std::string& room_id, double level, std::uint32_t count);
void spawn_boss(Battle& battle, const std::string& room_id, double level);

inline const DungeonRoomDef* find_room(const Battle& battle, std::string_view room_id) {
  return battle.state.dungeon ? battle.state.dungeon->find_room(room_id) : nullptr;
}

inline const DungeonRoomDef* room_at(const Battle& battle, Point point) {
  return battle.state.dungeon ? battle.state.dungeon->room_at(point) : nullptr;
}

// The room in which the unit was last recorded; empty when there is none.
inline std::string_view current_room(const Battle& battle, std::string_view unit_id) {
  const std::string* room_id = battle.campaign().unit_current_room.find(unit_id);
  return room_id ? *room_id : std::string_view{};
}

inline std::optional<TeamId> room_owner(const Battle& battle, std::string_view room_id) {
  const RoomControlState* room = find_room_control(battle.campaign().domination, room_id);
  return room ? room->owner : std::nullopt;
}

inline ExplosionEvent blast_over(const DungeonRoomDef& room) {
  return {room.center().x, room.center().y, 0.5 * std::fmax(room.width, room.height)};
}

inline double ground_distance(Point from, Point to) { return std::hypot(to.x - from.x, to.y - from.y); }

inline bool is_in_the_fight(const ProjectionState& body) { return body.is_deployed && body.hp > 0.0; }

// True when the id was not yet in the list.
inline bool add_once(std::vector<std::string>& ids, std::string_view id) {
  if (std::ranges::find(ids, id) != ids.end()) return false;
  ids.emplace_back(id);
  return true;
}

}  // namespace game::simulation::campaign
