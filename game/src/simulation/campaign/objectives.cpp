// What the teams fight over: rooms and their income, the pickups in the lanes, and the hunt's pot.
#include <array>

#include "game/src/simulation/campaign/phases.hpp"

namespace game::simulation {
namespace campaign {
namespace {

constexpr double kMaterialsPerPoint = 0.5;

constexpr std::array<std::string_view, 2> kItemRooms{"lane_n", "lane_s"};
constexpr double kPickupReach = 42.0;
constexpr double kFirstItemMs = 8000.0;
constexpr double kItemReturnMs = 22000.0;
constexpr double kItemMaterials = 18.0;
constexpr double kItemHeal = 40.0;

std::vector<UnitRoom> fighting_units(const Battle& battle) {
  std::vector<UnitRoom> units;
  units.reserve(battle.unit_teams.size());
  for (const auto& [unit_id, body] : battle.state.projections.projections) {
    const auto team = battle.unit_teams.get(unit_id);
    if (team && is_in_the_fight(body)) units.push_back({current_room(battle, unit_id), *team});
  }
  return units;
}

// Forgets the guards that have died.
std::vector<std::string_view> guarded_rooms(Battle& battle) {
  OrderedMap<std::string>& posts = battle.campaign().active_enemy_room_ids;
  posts.retain(
      [&](const std::string& guard_id, const std::string&) { return active_fighter(battle, guard_id) != nullptr; });
  std::vector<std::string_view> room_ids;
  room_ids.reserve(posts.size());
  for (const auto& [guard_id, room_id] : posts) room_ids.emplace_back(room_id);
  return room_ids;
}

// The first deployed player within reach that passes the test, or null.
const ProjectionState* player_reaching(const Battle& battle, Point at, auto test) {
  for (const auto& [unit_id, body] : battle.state.projections.projections) {
    if (body.is_deployed && test(body) && battle.unit_teams.contains(unit_id) &&
        ground_distance(at, position_of(body)) <= kPickupReach)
      return &body;
  }
  return nullptr;
}

void place_item_spawns(Battle& battle) {
  for (const std::string_view room_id : kItemRooms) {
    const DungeonRoomDef* room = find_room(battle, room_id);
    if (room)
      battle.campaign().item_spawns.insert(room_id,
                                           {.x = room->center().x, .y = room->center().y, .timer = kFirstItemMs});
  }
}

void offer_item(Battle& battle, PvpItemSpawn& spawn) {
  const ProjectionState* taker = player_reaching(battle, position_of(spawn), is_in_the_fight);
  if (!taker) return;
  if (const auto team = battle.unit_teams.get(taker->tavrin_id))
    battle.campaign().economy->materials(*team) += kItemMaterials;
  battle.state.projections.heal_hp(taker->tavrin_id, kItemHeal);
  battle.result.emit_parry_flash(position_of(spawn));
  spawn.active = false;
  spawn.timer = kItemReturnMs;
}

}  // namespace

DominationUpdateResult contest_rooms(Battle& battle) {
  PvpCampaignSimState& state = battle.campaign();
  const Captures captures = state.capture_grace_ms > 0.0 ? Captures::Held : Captures::Allowed;
  if (captures == Captures::Held) state.capture_grace_ms -= kTickMs;

  DominationUpdateResult result =
      update_domination(*state.domination, fighting_units(battle), guarded_rooms(battle), captures, kTickMs);
  state.economy->team_a_materials += kMaterialsPerPoint * result.score_delta.team_a;
  state.economy->team_b_materials += kMaterialsPerPoint * result.score_delta.team_b;
  return result;
}

void update_item_spawns(Battle& battle) {
  if (!battle.state.dungeon) return;
  if (battle.campaign().item_spawns.empty()) place_item_spawns(battle);
  for (auto&& [id, spawn] : battle.campaign().item_spawns) {
    if (spawn.active) {
      offer_item(battle, spawn);
    } else {
      spawn.timer -= kTickMs;
      spawn.active = spawn.timer <= 0.0;
    }
  }
}

void update_hunt(Battle& battle) {
  std::optional<HuntState>& hunt = battle.campaign().hunt;
  if (!battle.campaign_mode || !hunt) return;
  if (auto* pending = hunt->phase.as<HuntPending>()) {
    pending->remaining_ms -= kTickMs;
    if (pending->remaining_ms > 0.0) return;
    if (const DungeonRoomDef* plaza = find_room(battle, kPlaza)) spawn_on_ground(*hunt, plaza->center());
  }
  if (const auto* ground = hunt->phase.as<HuntGround>()) {
    const ProjectionState* taker =
        player_reaching(battle, position_of(*ground), [](const ProjectionState&) { return true; });
    if (taker) pick_up_from_ground(*hunt, taker->tavrin_id);
  }
}

}  // namespace campaign

std::vector<PvpActiveItem> get_pvp_item_spawns(const Battle& battle) {
  std::vector<PvpActiveItem> items;
  for (const auto& [id, spawn] : battle.campaign().item_spawns) {
    if (spawn.active) items.push_back({id, spawn.x, spawn.y});
  }
  return items;
}

}  // namespace game::simulation
