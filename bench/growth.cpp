// How a tick's cost grows with the number of players, fighters, guards, bullets and rounds.
//
// The push-apart of bodies compares every pair, so it alone grows with the square of their number. Each benchmark
// times it on its own, on the same states, and reports the tick without it; the counters give both parts.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/recording.hpp"
#include "game/src/simulation/campaign/phases.hpp"
#include "game/src/simulation/step/phases.hpp"
#include "game/tests/support/small_campaign.hpp"

namespace game::test {
namespace {

constexpr std::array kCast{UnitClass::Operator, UnitClass::Witch,   UnitClass::Dictator,
                           UnitClass::Vampire,  UnitClass::Heiress, UnitClass::Star,
                           UnitClass::Assassin, UnitClass::Agent,   UnitClass::Fighter};
constexpr double kPlayerSpacing = 120.0;
constexpr double kFighterSpacing = 60.0;

std::size_t grid_columns(std::int64_t count) {
  return static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(count))));
}

// The n-th of a square grid's points, a spacing apart and a spacing in from the corner.
Point grid_point(std::int64_t n, std::size_t columns, double spacing) {
  const auto column = static_cast<double>(static_cast<std::size_t>(n) % columns);
  const auto row = static_cast<double>(static_cast<std::size_t>(n) / columns);
  return {spacing * (column + 1.0), spacing * (row + 1.0)};
}

// Square, with room for the grid, so that bodies stand as close whatever their number.
void fit_field(Battle& battle, std::size_t columns, double spacing) {
  const double side = std::fmax(spacing * (static_cast<double>(columns) + 1.0), 500.0);
  battle.state.arena.state.width = battle.state.bullets.arena_width = side;
  battle.state.arena.state.height = battle.state.bullets.arena_height = side;
}

void keep_fighters_standing(Battle& battle) {
  keep_fight_going(battle);
  for (Fighter& fighter : battle.state.enemies.fighters) fighter.hp = fighter.max_hp = 1000.0;
}

// Everyone against everyone, each of the nine characters in turn.
Recording crowd_of_players(std::int64_t count) {
  Play play;
  const std::size_t columns = grid_columns(count);
  fit_field(play.battle(), columns, kPlayerSpacing);
  for (std::int64_t n = 0; n < count; ++n) {
    play.join(fmt::format("p{}", n + 1), kCast[static_cast<std::size_t>(n) % kCast.size()],
              grid_point(n, columns, kPlayerSpacing));
  }
  return record(play.make_pvp(), keep_fight_going, Supers::Left);
}

// Two players in the middle of a grid of brawlers, who close in on them.
Recording swarm_of_fighters(std::int64_t count) {
  Play play;
  const std::size_t columns = grid_columns(count);
  fit_field(play.battle(), columns, kFighterSpacing);
  const double middle = 0.5 * play.battle().state.arena.state.width;
  play.join(kP1, UnitClass::Operator, {middle - 20.0, middle}).join(kP2, UnitClass::Witch, {middle + 20.0, middle});
  for (std::int64_t n = 0; n < count; ++n) {
    play.add_fighter(brawler_def(fmt::format("brawler-{}", n)), grid_point(n, columns, kFighterSpacing));
  }
  return record(std::move(play), keep_fighters_standing, Supers::Left);
}

// The four campaign players in the plaza with guards that belong to no team.
Recording guarded_plaza(std::int64_t count) {
  Play play = play_campaign();
  double angle = 0.0;
  for (const std::string& id : get_pvp_player_ids(play.battle())) {
    play.place(id, point_along(room_center("plaza"), angle += kPi / 2.0, 110.0));
  }
  campaign::spawn_guards(play.battle(), "plaza", 2.0, static_cast<std::uint32_t>(count));
  return record(std::move(play.run()), keep_fighters_standing, Supers::Left);
}

Recording four_player_brawl() {
  Play play = Play::duel(UnitClass::Operator, UnitClass::Witch);
  play.join("p3", UnitClass::Dictator, {300, 150}).join("p4", UnitClass::Vampire, {300, 350}).make_pvp();
  return record(std::move(play), keep_fight_going, Supers::Left);
}

// The same brawl with this many slow enemy bullets spread over the field at the start of each stretch.
Recording brawl_in_bullets(std::int64_t count) {
  Recording recording = four_player_brawl();
  for (Stretch& stretch : recording.stretches) {
    for (std::int64_t i = 0; i < count; ++i) {
      const double along = static_cast<double>(i) / static_cast<double>(count);
      stretch.start.bullets.spawn_single_bullet(ring_pattern().id, 600.0 * along, 500.0 * std::fmod(7.0 * along, 1.0),
                                                kTau * along, 30.0, 4.0);
    }
  }
  return recording;
}

// The same brawl with this many of the first player's rounds in flight.
Recording brawl_in_rounds(std::int64_t count) {
  Recording recording = four_player_brawl();
  for (Stretch& stretch : recording.stretches) {
    for (std::int64_t i = 0; i < count; ++i) {
      const double along = static_cast<double>(i) / static_cast<double>(count);
      const Point at{600.0 * along, 500.0 * std::fmod(7.0 * along, 1.0)};
      stretch.start.friendly_projectiles.push_back(friendly_projectile(kP1, at, 20.0, kTau * along, 3.0, 3.0));
    }
  }
  return recording;
}

// Ticks without the push-apart, in manual time; the counters are per tick.
void tick_growth(benchmark::State& bench, Recording recording) {
  using Clock = std::chrono::steady_clock;
  auto& [sim, stretches] = recording;
  Battle apart = sim.battle();
  double push_apart_seconds = 0.0;
  double whole_seconds = 0.0;
  for (std::size_t i = 0; bench.KeepRunningBatch(kHistoryTicks); ++i) {
    const Stretch& stretch = stretches[i % kScenes];
    sim.load_state(stretch.start);
    const Clock::time_point ticks_start = Clock::now();
    for (const auto& inputs : stretch.inputs) sim.tick(inputs);
    const Clock::time_point ticks_end = Clock::now();

    apart.state = stretch.start;
    const Clock::time_point apart_start = Clock::now();
    for (int tick = 0; tick < kHistoryTicks; ++tick) separate_bodies(apart);
    const Clock::time_point apart_end = Clock::now();

    const double whole = std::chrono::duration<double>(ticks_end - ticks_start).count();
    const double push_apart = std::chrono::duration<double>(apart_end - apart_start).count();
    whole_seconds += whole;
    push_apart_seconds += push_apart;
    bench.SetIterationTime(std::fmax(whole - push_apart, 0.0));
  }
  bench.counters["push_apart"] = benchmark::Counter(push_apart_seconds, benchmark::Counter::kAvgIterations);
  bench.counters["whole_tick"] = benchmark::Counter(whole_seconds, benchmark::Counter::kAvgIterations);
  bench.counters["bodies"] =
      static_cast<double>(get_active_fighters(sim.battle()).size() + sim.battle().state.projections.projections.size());
}

void Players(benchmark::State& bench) { tick_growth(bench, crowd_of_players(bench.range())); }
BENCHMARK(Players)->RangeMultiplier(2)->Range(2, 64)->UseManualTime()->Unit(benchmark::kMicrosecond);

void Fighters(benchmark::State& bench) { tick_growth(bench, swarm_of_fighters(bench.range())); }
BENCHMARK(Fighters)->RangeMultiplier(2)->Range(2, 512)->UseManualTime()->Unit(benchmark::kMicrosecond);

void CampaignGuards(benchmark::State& bench) { tick_growth(bench, guarded_plaza(bench.range())); }
BENCHMARK(CampaignGuards)->RangeMultiplier(2)->Range(4, 384)->UseManualTime()->Unit(benchmark::kMicrosecond);

void EnemyBullets(benchmark::State& bench) { tick_growth(bench, brawl_in_bullets(bench.range())); }
BENCHMARK(EnemyBullets)->RangeMultiplier(4)->Range(16, 1024)->UseManualTime()->Unit(benchmark::kMicrosecond);

void PlayerRounds(benchmark::State& bench) { tick_growth(bench, brawl_in_rounds(bench.range())); }
BENCHMARK(PlayerRounds)->RangeMultiplier(4)->Range(16, 1024)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace game::test
