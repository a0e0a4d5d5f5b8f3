#include "client/tests/support/campaign_config.hpp"

namespace client::test {
namespace {

using namespace game::types;

constexpr int kRooms = 3;
constexpr double kRoomSize = 300.0;

std::string room_id(int column) { return "r1_" + std::to_string(column); }

DungeonRoomDef make_room(int column) {
  constexpr double kDoorWidth = 200.0;
  DungeonRoomDef room{.id = room_id(column),
                      .type = column == 1 ? DungeonRoomType::Entrance : DungeonRoomType::Combat,
                      .world_x = kRoomSize * column,
                      .width = kRoomSize,
                      .height = kRoomSize};
  if (column > 0) room.doorways.push_back({"west", WallSide::West, 0.5, kDoorWidth, {room_id(column - 1), "east"}});
  if (column < kRooms - 1) {
    room.doorways.push_back({"east", WallSide::East, 0.5, kDoorWidth, {room_id(column + 1), "west"}});
  }
  return room;
}

}  // namespace

BattleConfig make_campaign_config(const std::vector<BattleUnitConfig>& team_a,
                                  const std::vector<BattleUnitConfig>& team_b) {
  PvpCampaignConfig campaign{
      .map_grid = {.neutral_room_id = room_id(1)},
      .room_effects = {{.room_id = room_id(0), .card_type = RoomCardType::Heal, .strength = 1}},
      .domination = {.rooms = {{.room_id = room_id(0), .owner = TeamId::A, .points_per_sec = 1.0},
                               {.room_id = room_id(1), .points_per_sec = 2.0},
                               {.room_id = room_id(2), .owner = TeamId::B, .points_per_sec = 1.0}},
                     .score_to_win = 1000.0},
      .economy = {2000.0, 2000.0},
      .spawn_centers = {{0.5 * kRoomSize, 0.5 * kRoomSize}, {2.5 * kRoomSize, 0.5 * kRoomSize}}};
  for (const BattleUnitConfig& unit : team_a) campaign.team_a_player_ids.push_back(unit.id);
  for (const BattleUnitConfig& unit : team_b) campaign.team_b_player_ids.push_back(unit.id);

  BattleConfig config{.map_template_id = "pvp_campaign",
                      .player_party = team_a,
                      .rng_seed = 7,
                      .dungeon_def = DungeonDef{.rooms = {make_room(0), make_room(1), make_room(2)},
                                                .start_room_id = room_id(1),
                                                .exit_room_id = room_id(1),
                                                .world_width = kRooms * kRoomSize,
                                                .world_height = kRoomSize},
                      .pvp_campaign_config = std::move(campaign)};
  config.player_party.insert(config.player_party.end(), team_b.begin(), team_b.end());
  return config;
}

}  // namespace client::test
