// What prediction pays in every frame: a tick, a save, and now and then a rollback of the whole history.
#include <benchmark/benchmark.h>

#include "game/src/simulation/combat/verbs.hpp"
#include "game/tests/support/random_play.hpp"

namespace game::test {
namespace {

constexpr int kHistoryTicks = 12;
constexpr int kScenes = 16;  // stretches of one fight, so that no single moment decides the figure

struct Stretch {
  GameSimulationState start;
  std::vector<std::vector<InputSnapshot>> inputs;
};

struct Recording {
  GameSimulation sim;
  std::vector<Stretch> stretches;
};

// Four players mashing at close quarters, with this many further rounds kept in flight. Frozen ticks cost next to
// nothing, so no stretch has one.
Recording busy_battle(std::int64_t extra_rounds) {
  Play play = Play::duel(UnitClass::Operator, UnitClass::Witch);
  play.join("p3", UnitClass::Dictator, {300, 150}).join("p4", UnitClass::Vampire, {300, 350}).make_pvp();
  for (const Tavrin& unit : play.battle().roster) play.give_nodes(unit.id, {});

  Recording recording{play.sim(), {}};
  Battle& battle = recording.sim.battle();
  Masher masher(7);
  while (recording.stretches.size() < kScenes) {
    Stretch stretch{recording.sim.save_state(), {}};
    bool froze = false;
    for (int tick = 0; tick < 4 * kHistoryTicks; ++tick) {
      stretch.inputs.push_back(masher.inputs(battle));
      keep_fight_going(battle);
      recording.sim.tick(stretch.inputs.back());
      froze |= battle.state.super_freeze_frames > 0;
    }
    stretch.inputs.resize(kHistoryTicks);
    for (std::int64_t i = 0; i < extra_rounds; ++i) {
      const Point at{600.0 * static_cast<double>(i) / static_cast<double>(extra_rounds), 5.0};
      stretch.start.friendly_projectiles.push_back(friendly_projectile(kP1, at, 20.0, 0.0, 3.0, 3.0));
    }
    if (!froze) recording.stretches.push_back(std::move(stretch));
  }
  return recording;
}

void Tick(benchmark::State& bench) {
  auto [sim, stretches] = busy_battle(bench.range());
  for (std::size_t i = 0; bench.KeepRunningBatch(kHistoryTicks); ++i) {
    const Stretch& stretch = stretches[i % kScenes];
    sim.load_state(stretch.start);  // a twelfth of this is counted in
    for (const auto& inputs : stretch.inputs) sim.tick(inputs);
  }
}
BENCHMARK(Tick)->Arg(20);

void SaveState(benchmark::State& bench) {
  auto [sim, stretches] = busy_battle(bench.range());
  sim.load_state(stretches.back().start);
  GameSimulationState slot;
  for (auto _ : bench) {
    sim.save_state(slot);
    benchmark::DoNotOptimize(slot);
  }
}
BENCHMARK(SaveState)->Arg(20);

void RollBackTwelveTicks(benchmark::State& bench) {
  auto [sim, stretches] = busy_battle(bench.range());
  std::vector<GameSimulationState> history(kHistoryTicks);
  for (std::size_t i = 0; bench.KeepRunning(); ++i) {
    const Stretch& stretch = stretches[i % kScenes];
    sim.load_state(stretch.start);
    for (int tick = 0; tick < kHistoryTicks; ++tick) {
      sim.save_state(history[tick]);
      sim.tick(stretch.inputs[tick]);
    }
  }
}
BENCHMARK(RollBackTwelveTicks)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace game::test
