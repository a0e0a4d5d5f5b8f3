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

struct Battle {
  explicit Battle(BattleConfig setup = {}, OrderedMap<BulletPatternDef> patterns = {});

  GameSimulationState state;
  SimTickResult result;  // of the latest tick

  // The set-up, which no tick changes, apart from a skill build bought in a campaign.
  BattleConfig config;
  OrderedMap<BulletPatternDef> bullet_patterns;  // reach the bullet system on a load
  std::vector<Tavrin> roster;                    // in deployment order; the first entry of an id decides its class
  utils::ListPlaces roster_places;               // of the roster, refreshed by each `IndexesInUse`
  OrderedMap<BattleUnitConfig> unit_configs;
  OrderedMap<Handedness> handedness;
  DummyMode dummy_mode = DummyMode::None;  // not taken from `config`
  bool dungeon_mode = false;
  bool campaign_mode = false;
  OrderedMap<TeamId> unit_teams;  // empty outside campaign mode, as are the next two
  OrderedMap<Point, TeamId> team_spawn_centers;
  OrderedMap<TeamId> spawn_room_teams;  // by room id

  // Written and read within one tick.
  OrderedMap<double> bleed_this_tick;  // hp lost
  bool replaying_buffered_press = false;

  double now() const { return state.sim_time_ms; }
  void schedule(TimerAction action, double delay_ms) { state.timer_queue.schedule(std::move(action), now(), delay_ms); }

  // A live battle always has a campaign part; outside campaign mode it is all but empty.
  PvpCampaignSimState& campaign() { return *state.pvp_campaign; }
  const PvpCampaignSimState& campaign() const { return *state.pvp_campaign; }
};

// The indexes of the battle's long lists that are found by id answer for as long as this lives: during a tick, and
// while a frame is made of the battle. Each list may grow meanwhile, but the ids it holds keep their places, which the
// end of their use checks in every build; in between anything may happen to it, and the refresh sees it. One made
// within another ends the use of both, which leaves the lists searched.
class IndexesInUse {
 public:
  explicit IndexesInUse(const Battle& battle);
  ~IndexesInUse();
  IndexesInUse(const IndexesInUse&) = delete;
  IndexesInUse& operator=(const IndexesInUse&) = delete;

 private:
  const Battle& battle_;
};

}  // namespace game::simulation
