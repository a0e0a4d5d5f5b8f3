// The deterministic battle as its owner sees it: set it up, tick it, save and load it.
#pragma once

#include <span>

#include "game/src/simulation/battle.hpp"
#include "game/src/types/net_input.hpp"

namespace game::simulation {

class GameSimulation {
 public:
  using State = GameSimulationState;

  explicit GameSimulation(BattleConfig config, OrderedMap<BulletPatternDef> bullet_patterns = {})
      : battle_(std::move(config), std::move(bullet_patterns)) {}

  // Advances the battle by 16 ms. Inputs apply in the order given.
  void tick(std::span<const InputSnapshot> inputs);

  // Saving into a slot that held an earlier snapshot reuses its memory.
  void save_state(GameSimulationState& slot) const;
  GameSimulationState save_state() const;
  // A snapshot made by `save_state` comes back exactly. One read from JSON is completed from this simulation's set-up.
  void load_state(const GameSimulationState& snapshot);

  const GameSimulationState& state() const { return battle_.state; }
  const SimTickResult& tick_result() const { return battle_.result; }

  // For setting up (deployment.hpp, campaign/), for queries.hpp, and for practice aids between ticks.
  Battle& battle() { return battle_; }
  const Battle& battle() const { return battle_; }

 private:
  Battle battle_;
  std::vector<std::string> active_before_;  // the ids of the fighters active as a tick began
};

}  // namespace game::simulation
