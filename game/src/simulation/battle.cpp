#include "game/src/simulation/battle.hpp"

namespace game::simulation {

Battle::Battle(BattleConfig setup, OrderedMap<BulletPatternDef> patterns)
    : config(std::move(setup)), bullet_patterns(std::move(patterns)) {
  state.is_complete = true;
  state.rng = {config.rng_seed};
  state.pvp_campaign.emplace();
}

}  // namespace game::simulation
