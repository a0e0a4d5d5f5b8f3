#include "game/src/simulation/modes.hpp"

#include <array>

#include "game/src/simulation/deployment.hpp"

namespace game::simulation {
namespace {
constexpr double kDummyStringGapMs = 800.0;  // a longer pause starts a new string of hits
}  // namespace

void set_dungeon_mode(Battle& battle, DungeonDef def) {
  battle.dungeon_mode = true;
  battle.state.dungeon.emplace(std::move(def));
}

void spawn_next_wave(Battle& battle) {
  auto& waves = battle.state.pending_waves;
  if (waves.empty()) return;
  const ArenaState& arena = battle.state.arena.state;
  const std::array points{Point{0.7 * arena.width, 0.3 * arena.height}, Point{0.7 * arena.width, 0.7 * arena.height}};
  add_enemies(battle, waves.front(), points);
  waves.erase(waves.begin());
}

bool should_dummy_block(Battle& battle, std::string_view fighter_id) {
  const DummyHit* last = battle.state.dummy_hits.find(fighter_id);
  const bool continues_string = last && battle.now() - last->last_hit_ms <= kDummyStringGapMs;
  battle.state.dummy_hits.insert(fighter_id, {battle.now(), continues_string ? saturating_add(last->count, 1U) : 1U});
  return continues_string;
}

}  // namespace game::simulation
