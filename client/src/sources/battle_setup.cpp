#include "client/src/sources/battle_setup.hpp"

#include "game/src/simulation/campaign/campaign.hpp"
#include "game/src/simulation/deployment.hpp"
#include "game/src/simulation/modes.hpp"

namespace client {

using namespace game::simulation;

GameSimulation set_up_battle(const BattleConfig& config, std::span<const game::types::Point> spawn_points) {
  GameSimulation simulation(config);
  Battle& battle = simulation.battle();
  if (const auto& dungeon = config.dungeon_def) {
    set_dungeon_mode(battle, *dungeon);
    setup_arena(battle, battle.state.dungeon->build_world_obstacles(), {}, dungeon->world_width, dungeon->world_height);
  }
  for (std::size_t i = 0; i < config.player_party.size(); ++i) {
    const BattleUnitConfig& unit = config.player_party[i];
    const auto at = spawn_points.empty() ? game::types::Point{} : spawn_points[i % spawn_points.size()];
    deploy_unit(battle, create_tavrin(unit.id, unit.name, unit.unit_class), unit, at);
  }
  if (const auto& campaign = config.pvp_campaign_config) {
    std::vector<std::string> players = campaign->team_a_player_ids;
    players.insert(players.end(), campaign->team_b_player_ids.begin(), campaign->team_b_player_ids.end());
    set_pvp_players(battle, std::move(players));
    set_pvp_campaign_mode(battle, *campaign);
  }
  return simulation;
}

}  // namespace client
