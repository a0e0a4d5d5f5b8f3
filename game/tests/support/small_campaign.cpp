#include "game/tests/support/small_campaign.hpp"

#include <array>
#include <stdexcept>

#include "game/src/simulation/modes.hpp"

namespace game::test {
namespace {

constexpr double kRoomSize = 300.0;
constexpr double kWall = 20.0;
constexpr double kCell = kRoomSize + 2.0 * kWall;
constexpr double kDoorWidth = 100.0;
constexpr double kSideBySide = 40.0;

struct Cell {
  const char* id;
  GridPosition position;
  std::optional<TeamId> owner;
  double points_per_sec = 0.0;
};

constexpr std::array<Cell, 9> kCells{{
    {"base_a", {1, 0}, TeamId::A, 5.0},
    {"hall_a", {1, 1}, TeamId::A, 10.0},
    {"vault_a", {0, 1}, TeamId::A, 5.0},
    {"base_b", {1, 4}, TeamId::B, 5.0},
    {"hall_b", {1, 3}, TeamId::B, 10.0},
    {"vault_b", {2, 3}, TeamId::B, 5.0},
    {"plaza", {1, 2}, std::nullopt, 25.0},
    {"lane_n", {0, 2}},
    {"lane_s", {2, 2}},
}};

DungeonRoomDef room_of(const Cell& cell) {
  return {.id = cell.id,
          .type = std::string_view(cell.id).starts_with("base") ? DungeonRoomType::Entrance : DungeonRoomType::Combat,
          .world_x = kWall + kCell * cell.position.col,
          .world_y = kWall + kCell * cell.position.row,
          .width = kRoomSize,
          .height = kRoomSize};
}

void open_doorway(DungeonDef& map, const std::string& from, WallSide side, const std::string& to) {
  std::ranges::find(map.rooms, from, &DungeonRoomDef::id)
      ->doorways.push_back({"to_" + to, side, 0.5, kDoorWidth, {to, "to_" + from}});
}

DungeonDef campaign_map() {
  DungeonDef map{
      .start_room_id = "base_a", .exit_room_id = "base_b", .world_width = 5 * kCell, .world_height = 3 * kCell};
  for (const Cell& cell : kCells) map.rooms.push_back(room_of(cell));
  for (const auto& [west, east] :
       {std::pair{"base_a", "hall_a"}, {"hall_a", "plaza"}, {"plaza", "hall_b"}, {"hall_b", "base_b"}}) {
    open_doorway(map, west, WallSide::East, east);
    open_doorway(map, east, WallSide::West, west);
  }
  for (const auto& [north, south] :
       {std::pair{"vault_a", "hall_a"}, {"lane_n", "plaza"}, {"plaza", "lane_s"}, {"hall_b", "vault_b"}}) {
    open_doorway(map, north, WallSide::South, south);
    open_doorway(map, south, WallSide::North, north);
  }
  return map;
}

PvpCampaignConfig first_round() {
  const Point spawn_a = room_center("base_a");
  const Point spawn_b = room_center("base_b");
  PvpCampaignConfig round{
      .map_grid = {.neutral_room_id = "plaza"},
      .room_effects = {{"vault_a", RoomCardType::Heal, 2, RoomEffectTrigger::Aura}, {"vault_b", RoomCardType::Pve, 1}},
      .team_a_player_ids = {kA1, kA2},
      .team_b_player_ids = {kB1, kB2},
      .domination = {.score_to_win = 5000.0},
      .economy = {2000.0, 2000.0},
      .spawn_centers = {{spawn_a.x, spawn_a.y}, {spawn_b.x, spawn_b.y}}};
  for (const Cell& cell : kCells) {
    if (cell.points_per_sec > 0.0)
      round.domination.rooms.push_back(
          {.room_id = cell.id, .owner = cell.owner, .points_per_sec = cell.points_per_sec});
    if (!cell.owner) continue;
    round.fog_of_war.visible(*cell.owner).emplace_back(cell.id);
    (cell.owner == TeamId::A ? round.map_grid.team_a_slots : round.map_grid.team_b_slots)
        .push_back({.position = cell.position, .room_id = cell.id});
  }
  return round;
}

}  // namespace

Point room_center(std::string_view room_id) {
  const auto cell = std::ranges::find(kCells, room_id, &Cell::id);
  if (cell == kCells.end()) throw std::out_of_range("the map has no " + std::string(room_id));
  return room_of(*cell).center();
}

BattleConfig small_campaign(std::int32_t seed) {
  return {.map_template_id = "small_campaign",
          .player_party = {unit_config(kA1, UnitClass::Operator), unit_config(kA2, UnitClass::Witch),
                           unit_config(kB1, UnitClass::Heiress), unit_config(kB2, UnitClass::Dictator)},
          .rng_seed = seed,
          .dungeon_def = campaign_map(),
          .pvp_campaign_config = first_round()};
}

Play play_campaign(const BattleConfig& config) {
  const DungeonDef& map = config.dungeon_def.value();
  const PvpCampaignConfig& round = config.pvp_campaign_config.value();
  Play play(config.rng_seed);
  play.battle().config = config;
  set_dungeon_mode(play.battle(), map);
  setup_arena(play.battle(), DungeonSystem(map).build_world_obstacles(), {}, map.world_width, map.world_height);

  for (const TeamId team : {TeamId::A, TeamId::B}) {
    Point at = position_of(round.spawn_centers.of(team));
    for (const std::string& id : team == TeamId::A ? round.team_a_player_ids : round.team_b_player_ids) {
      play.join(*std::ranges::find(config.player_party, id, &BattleUnitConfig::id), at);
      at.y += kSideBySide;
    }
  }
  set_pvp_campaign_mode(play.make_pvp().battle(), round);
  return play;
}

Play late_campaign_brawl(std::int32_t seed) {
  BattleConfig config = small_campaign(seed);
  PvpCampaignConfig& round = config.pvp_campaign_config.value();
  round.carried_hearts = {
      .hearts = create_hearts_state(round.fog_of_war.team_a_visible, round.fog_of_war.team_b_visible, 2), .round = 6};
  round.room_effects.push_back({"plaza", RoomCardType::Pve, 2});  // three guards for everyone who walks in

  Play play = play_campaign(config);
  play.run();
  double angle = 0.0;
  for (const std::string& id : get_pvp_player_ids(play.battle())) {
    play.place(id, point_along(room_center("plaza"), angle += kPi / 2.0, 110.0));
  }
  return play.run();
}

}  // namespace game::test
