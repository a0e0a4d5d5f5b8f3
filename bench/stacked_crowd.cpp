// A received state of thousands of brawlers around one player, once most of them are swinging: stacked on one spot,
// where every swing has hit every body and is asked about each of them again every tick, or spread over the field.
//
// The time is that of the tick alone, in manual time: loading the state again before each tick is left out. The
// push-apart of bodies, which compares every pair, is timed on its own on the same state and given as a counter.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <chrono>

#include "game/src/simulation/step/phases.hpp"
#include "game/tests/support/play.hpp"
#include "game/tests/support/random_play.hpp"

namespace game::test {
namespace {

constexpr std::int64_t kCrowdBrawlers = 3000;
constexpr int kCrowdRampTicks = 60;  // at most, before the state is taken

std::vector<InputSnapshot> idle_player_input(const Battle& battle) {
  return {InputSnapshot{.frame_number = battle.state.frame_number, .player_id = kP1}};
}

std::size_t running_swings(const GameSimulationState& state) {
  return static_cast<std::size_t>(std::ranges::count_if(
      state.melee.attacks, [](const MeleeAttack& swing) { return swing.active && !swing.frozen; }));
}

// The brawlers on a square grid this far apart around the player, or all on the player's spot for a spacing of 0;
// ticked until this many swings run at once, or for as long as the ramp allows.
void gather_crowd(Play& play, double spacing, std::size_t swings_wanted) {
  const auto columns = static_cast<std::int64_t>(std::ceil(std::sqrt(static_cast<double>(kCrowdBrawlers))));
  const double side = std::fmax(spacing * static_cast<double>(columns + 1), 600.0);
  Battle& battle = play.battle();
  battle.state.arena.state.width = battle.state.bullets.arena_width = side;
  battle.state.arena.state.height = battle.state.bullets.arena_height = side;
  const Point middle{0.5 * side, 0.5 * side};
  play.join(kP1, UnitClass::Operator, middle);
  for (std::int64_t n = 0; n < kCrowdBrawlers; ++n) {
    const Point on_grid{spacing * static_cast<double>(n % columns + 1), spacing * static_cast<double>(n / columns + 1)};
    play.add_fighter(brawler_def(fmt::format("brawler-{}", n)), spacing > 0.0 ? on_grid : middle);
  }
  GameSimulation& sim = play.sim();
  for (int tick = 0; tick < kCrowdRampTicks && running_swings(battle.state) < swings_wanted; ++tick) {
    keep_fight_going(battle);
    sim.tick(idle_player_input(battle));
  }
  keep_fight_going(battle);
}

void tick_crowd(benchmark::State& bench, double spacing, std::size_t swings_wanted) {
  using Clock = std::chrono::steady_clock;
  Play play;
  gather_crowd(play, spacing, swings_wanted);
  GameSimulation& sim = play.sim();
  const GameSimulationState received = sim.battle().state;
  Battle apart = sim.battle();
  double push_apart_seconds = 0.0;
  for (auto _ : bench) {
    sim.load_state(received);
    const std::vector<InputSnapshot> inputs = idle_player_input(sim.battle());
    const Clock::time_point start = Clock::now();
    sim.tick(inputs);
    const Clock::time_point end = Clock::now();
    bench.SetIterationTime(std::chrono::duration<double>(end - start).count());

    apart.state = received;
    const Clock::time_point apart_start = Clock::now();
    separate_bodies(apart);
    push_apart_seconds += std::chrono::duration<double>(Clock::now() - apart_start).count();
  }
  bench.counters["push_apart"] = benchmark::Counter(push_apart_seconds, benchmark::Counter::kAvgIterations);
  bench.counters["swings"] = static_cast<double>(running_swings(received));
  bench.counters["bodies"] = static_cast<double>(received.enemies.fighters.size() + 1);
}

// Most of them swinging, each swing having hit most of the others.
void StackedCrowd(benchmark::State& bench) { tick_crowd(bench, 0.0, 2400); }
BENCHMARK(StackedCrowd)->UseManualTime()->Unit(benchmark::kMillisecond);

// Those next to the player swinging.
void SpreadCrowd(benchmark::State& bench) { tick_crowd(bench, 30.0, 5); }
BENCHMARK(SpreadCrowd)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace game::test
