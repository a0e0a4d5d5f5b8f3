#include "game/src/simulation/game_simulation.hpp"
#include "game/src/simulation/specials/rays.hpp"

namespace game::simulation {
namespace {

// What a received state does not carry, the battle keeps or rebuilds from its own set-up.
void complete_received_state(Battle& battle, UnsentState own) {
  static_cast<UnsentState&>(battle.state) = std::move(own);
  battle.state.combat_ai.merge_repeated_roles();
  restore_ray_definitions(battle);
}

void restore_skill_builds(Battle& battle, const auto& builds) {
  for (const auto& [unit_id, build] : builds) {
    if (BattleUnitConfig* config = battle.unit_configs.find(unit_id)) config->skill_build = build;
  }
}

}  // namespace

void GameSimulation::save_state(GameSimulationState& slot) const {
  auto builds = std::move(slot.saved_skill_builds);  // set aside, so that its strings are reused too
  slot = battle_.state;
  if (!battle_.campaign_mode) slot.pvp_campaign.reset();

  builds.resize(battle_.unit_configs.size());
  auto saved = builds.begin();
  for (const auto& [unit_id, config] : battle_.unit_configs) {
    saved->first = unit_id;
    saved->second = config.skill_build;
    ++saved;
  }
  slot.saved_skill_builds = std::move(builds);
}

GameSimulationState GameSimulation::save_state() const {
  GameSimulationState snapshot;
  save_state(snapshot);
  return snapshot;
}

void GameSimulation::load_state(const GameSimulationState& snapshot) {
  GameSimulationState& state = battle_.state;
  // A load never switches a mode on or off.
  const bool takes_dungeon = state.dungeon && snapshot.dungeon;
  auto own_dungeon = takes_dungeon ? std::nullopt : std::move(state.dungeon);
  auto own_campaign = snapshot.pvp_campaign ? std::nullopt : std::move(state.pvp_campaign);
  UnsentState own_unsent = snapshot.is_complete ? UnsentState{} : std::move(static_cast<UnsentState&>(state));

  state = snapshot;

  if (!takes_dungeon) state.dungeon = std::move(own_dungeon);
  if (!snapshot.pvp_campaign) state.pvp_campaign = std::move(own_campaign);
  if (snapshot.is_complete) {
    restore_skill_builds(battle_, snapshot.saved_skill_builds);
    state.saved_skill_builds.clear();
  } else {
    complete_received_state(battle_, std::move(own_unsent));
    if (snapshot.pvp_campaign) restore_skill_builds(battle_, snapshot.pvp_campaign->skill_builds);
  }
  for (const auto& [id, pattern] : battle_.bullet_patterns) state.bullets.register_patterns({&pattern, 1});
  state.projections.restore_roster(battle_.roster);
}

}  // namespace game::simulation
