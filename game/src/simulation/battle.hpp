// One battle as plain data. The rules are free functions over it; GameSimulation is its public face.
#pragma once

#include "game/src/simulation/events.hpp"
#include "game/src/systems/skill_tree.hpp"
#include "game/src/types/battle.hpp"
#include "game/src/types/sim_state.hpp"
#include "game/src/utils/arithmetic.hpp"

namespace game::simulation {

// The field before a map is installed. Its centre stays the AI's fallback focus whatever the map.
inline constexpr double kDefaultArenaWidth = 600.0;
inline constexpr double kDefaultArenaHeight = 500.0;

// Each unit's compiled skill build, kept while builds change only by set_unit_skill_build or a deployment, which
// forget the unit's entry: during a tick, and while a frame is built (see KeepBuildStats). Nothing is kept between.
struct KeptBuildStats {
  KeptBuildStats() = default;
  // A copy keeps nothing and is held by no one, whatever the original was.
  KeptBuildStats(const KeptBuildStats& /*other*/) {}
  KeptBuildStats& operator=(const KeptBuildStats& other) {
    if (this != &other) by_unit.clear();
    return *this;
  }
  ~KeptBuildStats() = default;

  int holders = 0;
  OrderedMap<CompiledStats> by_unit;
};

struct Battle {
  explicit Battle(BattleConfig setup = {}, OrderedMap<BulletPatternDef> patterns = {});

  GameSimulationState state;
  SimTickResult result;  // of the latest tick

  // The set-up, which no tick changes, apart from a skill build bought in a campaign.
  BattleConfig config;
  OrderedMap<BulletPatternDef> bullet_patterns;  // reach the bullet system on a load
  std::vector<Tavrin> roster;                    // in deployment order; the first entry of an id decides its class
  OrderedMap<BattleUnitConfig> unit_configs;
  OrderedMap<Handedness> handedness;
  DummyMode dummy_mode = DummyMode::None;  // not taken from `config`
  bool dungeon_mode = false;
  bool campaign_mode = false;
  OrderedMap<TeamId> unit_teams;  // empty outside campaign mode, as are the next two
  OrderedMap<Point, TeamId> team_spawn_centers;
  OrderedMap<TeamId> spawn_room_teams;  // by room id

  // Derived, and no part of the state: a tick leaves it empty.
  mutable KeptBuildStats kept_build_stats;

  // Written and read within one tick.
  OrderedMap<double> bleed_this_tick;  // hp lost
  bool replaying_buffered_press = false;

  double now() const { return state.sim_time_ms; }
  void schedule(TimerAction action, double delay_ms) { state.timer_queue.schedule(std::move(action), now(), delay_ms); }

  // A live battle always has a campaign part; outside campaign mode it is all but empty.
  PvpCampaignSimState& campaign() { return *state.pvp_campaign; }
  const PvpCampaignSimState& campaign() const { return *state.pvp_campaign; }
};

}  // namespace game::simulation
