#include "game/src/simulation/battle.hpp"

namespace game::simulation {

Battle::Battle(BattleConfig setup, OrderedMap<BulletPatternDef> patterns)
    : config(std::move(setup)), bullet_patterns(std::move(patterns)) {
  state.is_complete = true;
  state.rng = {config.rng_seed};
  state.pvp_campaign.emplace();
}

IndexesInUse::IndexesInUse(const Battle& battle) : battle_(battle) {
  using RoleEntry = std::pair<std::string, systems::PackRole>;
  const GameSimulationState& state = battle.state;
  state.enemies.places.refresh(std::span<const Fighter>(state.enemies.fighters), &Fighter::id);
  state.combat_ai.role_places.refresh(std::span<const RoleEntry>(state.combat_ai.pack_roles), &RoleEntry::first);
  state.pvp_player_places.refresh(std::span<const std::string>(state.pvp_player_ids), std::identity{});
  battle.roster_places.refresh(std::span<const Tavrin>(battle.roster), &Tavrin::id);
}

IndexesInUse::~IndexesInUse() {
  using RoleEntry = std::pair<std::string, systems::PackRole>;
  const GameSimulationState& state = battle_.state;
  state.enemies.places.stop(std::span<const Fighter>(state.enemies.fighters), &Fighter::id);
  state.combat_ai.role_places.stop(std::span<const RoleEntry>(state.combat_ai.pack_roles), &RoleEntry::first);
  state.pvp_player_places.stop(std::span<const std::string>(state.pvp_player_ids), std::identity{});
  battle_.roster_places.stop(std::span<const Tavrin>(battle_.roster), &Tavrin::id);
}

}  // namespace game::simulation
