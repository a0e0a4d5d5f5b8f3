// What prediction pays in every frame: a tick, a save, and now and then a rollback of the whole history.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include "bench/recording.hpp"
#include "game/src/simulation/combat/loadout.hpp"
#include "game/tests/support/counted_new.hpp"
#include "game/tests/support/small_campaign.hpp"
#include "protocol/src/frame_builder.hpp"

namespace game::test {
namespace {

// Four players at close quarters, with this many further rounds kept in flight.
Recording busy_battle(std::int64_t extra_rounds) {
  Play play = Play::duel(UnitClass::Operator, UnitClass::Witch);
  play.join("p3", UnitClass::Dictator, {300, 150}).join("p4", UnitClass::Vampire, {300, 350}).make_pvp();
  Recording recording = record(play, keep_fight_going);
  for (Stretch& stretch : recording.stretches) {
    for (std::int64_t i = 0; i < extra_rounds; ++i) {
      const Point at{600.0 * static_cast<double>(i) / static_cast<double>(extra_rounds), 5.0};
      stretch.start.friendly_projectiles.push_back(friendly_projectile(kP1, at, 20.0, 0.0, 3.0, 3.0));
    }
  }
  return recording;
}

// Keeps the dozen guards standing and the hearts beating, so that every stretch is of a full round.
void keep_round_going(Battle& battle) {
  keep_fight_going(battle);
  for (Fighter& guard : battle.state.enemies.fighters) guard.hp = guard.max_hp = 1000.0;
  for (auto&& [id, body] : battle.state.projections.projections) body.bonus_hp = 100.0;
}

// What one round of the benchmark allocates, on average.
class CountAllocations {
 public:
  explicit CountAllocations(benchmark::State& bench) : bench_(bench), start_(allocations()) {}
  ~CountAllocations() {
    bench_.counters["allocations"] =
        benchmark::Counter(static_cast<double>(allocations() - start_), benchmark::Counter::kAvgIterations);
  }
  CountAllocations(const CountAllocations&) = delete;
  CountAllocations& operator=(const CountAllocations&) = delete;

 private:
  benchmark::State& bench_;
  std::uint64_t start_;
};

void Tick(benchmark::State& bench) {
  auto [sim, stretches] = busy_battle(bench.range());
  const CountAllocations count(bench);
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
  sim.save_state(slot);
  const CountAllocations count(bench);
  for (auto _ : bench) {
    sim.save_state(slot);
    benchmark::DoNotOptimize(slot);
  }
}
BENCHMARK(SaveState)->Arg(20);

void LoadState(benchmark::State& bench) {
  auto [sim, stretches] = busy_battle(bench.range());
  const CountAllocations count(bench);
  for (std::size_t i = 0; bench.KeepRunning(); ++i) sim.load_state(stretches[i % kScenes].start);
}
BENCHMARK(LoadState)->Arg(20);

// A received state whose pack roles name this many fighters, as a hostile server may send. A load merges the roles
// of repeated ids, each looked for among those merged before it.
void LoadReceivedPackRoles(benchmark::State& bench) {
  Play play = Play::duel(UnitClass::Operator, UnitClass::Witch);
  GameSimulationState received = play.state();
  received.is_complete = false;
  for (std::int64_t n = 0; n < bench.range(); ++n) {
    received.combat_ai.pack_roles.emplace_back(fmt::format("guard-{}", n), PackRole::Flank);
  }
  for (auto _ : bench) play.sim().load_state(received);
}
BENCHMARK(LoadReceivedPackRoles)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

// Saves each tick into a slot of the history, as prediction does. With fewer slots than ticks they are reused within
// the rollback and stay in the nearest caches, which shows what the coldness of a history's slots costs.
void roll_back(benchmark::State& bench, Recording recording, std::size_t slots = kHistoryTicks) {
  auto& [sim, stretches] = recording;
  std::vector<GameSimulationState> history(slots);
  const CountAllocations count(bench);
  std::uint64_t in_loads = 0;
  std::uint64_t in_saves = 0;
  for (std::size_t i = 0; bench.KeepRunning(); ++i) {
    const Stretch& stretch = stretches[i % kScenes];
    const std::uint64_t before_load = allocations();
    sim.load_state(stretch.start);
    in_loads += allocations() - before_load;
    for (int tick = 0; tick < kHistoryTicks; ++tick) {
      const std::uint64_t before_save = allocations();
      sim.save_state(history[static_cast<std::size_t>(tick) % slots]);
      in_saves += allocations() - before_save;
      sim.tick(stretch.inputs[tick]);
    }
  }
  bench.counters["in_loads"] = benchmark::Counter(static_cast<double>(in_loads), benchmark::Counter::kAvgIterations);
  bench.counters["in_saves"] = benchmark::Counter(static_cast<double>(in_saves), benchmark::Counter::kAvgIterations);
}

void RollBackTwelveTicks(benchmark::State& bench) { roll_back(bench, busy_battle(bench.range())); }
BENCHMARK(RollBackTwelveTicks)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

void RollBackIntoOneSlot(benchmark::State& bench) { roll_back(bench, busy_battle(bench.range()), 1); }
BENCHMARK(RollBackIntoOneSlot)->Arg(20)->Unit(benchmark::kMicrosecond);

void RollBackLateCampaignRound(benchmark::State& bench) {
  Recording recording = record(late_campaign_brawl(), keep_round_going);
  bench.counters["guards"] = static_cast<double>(get_active_fighters(recording.sim.battle()).size());
  roll_back(bench, std::move(recording));
}
BENCHMARK(RollBackLateCampaignRound)->Unit(benchmark::kMicrosecond);

// Every unit's magazine, asked twice as a tick or a frame may ask it.
void MagazineSize(benchmark::State& bench) {
  auto [sim, stretches] = busy_battle(0);
  sim.load_state(stretches.back().start);
  const Battle& battle = sim.battle();
  for (auto _ : bench) {
    for (int ask = 0; ask < 2; ++ask) {
      for (const Tavrin& unit : battle.roster) benchmark::DoNotOptimize(get_unit_magazine_size(battle, unit.id));
    }
  }
  bench.counters["units"] = static_cast<double>(battle.roster.size());
}
BENCHMARK(MagazineSize);

void BuildFrame(benchmark::State& bench) {
  auto [sim, stretches] = busy_battle(bench.range());
  sim.load_state(stretches.back().start);
  const protocol::FrameRecorder recorder;
  for (auto _ : bench) benchmark::DoNotOptimize(recorder.frame(sim));
}
BENCHMARK(BuildFrame)->Arg(20);

// A frame of a battle that a server has filled with this many units, each of which the frame asks the class of.
void BuildCrowdedFrame(benchmark::State& bench) {
  Play play = Play::practice(UnitClass::Operator);
  for (std::int64_t n = 0; n < bench.range(); ++n) {
    play.join(fmt::format("u{}", n), UnitClass::Witch,
              {100.0 + static_cast<double>(n % 50), 100.0 + static_cast<double>(n / 50)});
  }
  const protocol::FrameRecorder recorder;
  for (auto _ : bench) benchmark::DoNotOptimize(recorder.frame(play.sim()));
}
BENCHMARK(BuildCrowdedFrame)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace game::test
