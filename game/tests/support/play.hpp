// A battle to be played in a test, through the same inputs that a player sends:
//
//   Play play = Play::practice(UnitClass::Witch);
//   play.place(kDummy, {260, 250}).press(kP1, MeleeA).run(10);
//   EXPECT_EQ(play.hp(kDummy), ...);
#pragma once

#include <functional>
#include <set>

#include "game/src/simulation/deployment.hpp"
#include "game/src/simulation/game_simulation.hpp"
#include "game/src/simulation/queries.hpp"

namespace game::test {

using namespace simulation;

inline const std::string kP1 = "p1";
inline const std::string kP2 = "p2";
inline const std::string kDummy = "training-dummy";

enum Key : std::uint8_t {
  MeleeA,
  MeleeB,
  MeleeC,
  SpecialA,  // space and a melee button; space counts as already down, so there is no parry
  SpecialB,
  SpecialC,
  Guard,  // space: a parry, then a block for as long as it is held
  Trigger,
  Super,
  Form,  // space and super
  Taunt,
  SwitchUnit,
};

// The class's weapons as its character carries them (sword and pistol for the four without one), and no skill build.
BattleUnitConfig unit_config(const std::string& id, UnitClass unit_class);
// Stationary, with 500 hp. Unlike the one in the client's practice it does not heal, so damage stays readable.
FighterDef dummy_def(const std::string& id = kDummy);
// 100 hp; walks up, swings for 10 and, when given `ring_pattern`'s id, shoots.
FighterDef brawler_def(const std::string& id);
BulletPatternDef ring_pattern();

class Play {
 public:
  // An empty 600 x 500 field, with the countdown over and `ring_pattern` registered.
  explicit Play(std::int32_t seed = 1);
  // kP1 at (200, 250) and kDummy at (400, 250).
  static Play practice(UnitClass unit_class, std::int32_t seed = 1);
  // kP1 at (200, 250) against kP2 at (400, 250).
  static Play duel(UnitClass first, UnitClass second, std::int32_t seed = 1);

  // Every unit that joins sends an input each tick, in joining order.
  Play& join(const std::string& id, UnitClass unit_class, Point at) { return join(unit_config(id, unit_class), at); }
  Play& join(const BattleUnitConfig& config, Point at);
  Play& add_fighter(const FighterDef& def, Point at);
  // Lists everyone who has joined as a PvP player.
  Play& make_pvp();
  // Moves a unit or a fighter.
  Play& place(const std::string& id, Point at);
  // Super meter, shadow bank and ether.
  Play& fill_meters(const std::string& id);
  // The default build plus these nodes. Stats that apply at deployment need `join` with a configuration instead.
  Play& give_nodes(const std::string& id, const std::vector<std::string>& node_ids);

  // Down for the next tick only.
  Play& press(const std::string& id, Key key);
  // Goes down in the next tick and stays down.
  Play& hold(const std::string& id, Key key);
  Play& release(const std::string& id, Key key);
  // Both last until changed. Until `aim` is called, a unit aims at its nearest opponent.
  Play& move(const std::string& id, double dx, double dy);
  Play& aim(const std::string& id, Point at);
  // The unit's next input, for whatever has no key: purchases, orders, slot presses.
  InputSnapshot& next_input(const std::string& id);

  Play& run(int ticks = 1);
  // As many ticks as it takes for this much time to pass.
  Play& run_ms(double ms) { return run(static_cast<int>(std::ceil(ms / kTickMs))); }
  // The number of ticks it took; fails the test at the limit.
  int run_until(const std::function<bool()>& done, int limit = 2000);
  Play& skip_freeze() { return run(static_cast<int>(state().super_freeze_frames)); }

  GameSimulation& sim() { return sim_; }
  Battle& battle() { return sim_.battle(); }
  GameSimulationState& state() { return battle().state; }
  // These throw when there is no such unit or fighter. A fighter may be dead.
  ProjectionState& body(const std::string& id);
  CombatState& timers(const std::string& id);
  Fighter& fighter(const std::string& id = kDummy);
  // Of a unit or a fighter.
  double hp(const std::string& id);
  double hp_lost(const std::string& id);
  Point position(const std::string& id);

  // Everything that has happened since the start or `forget_events`; `sim().tick_result()` is the last tick alone.
  const SimTickResult& events() const { return events_; }
  Play& forget_events();
  std::vector<std::string> flashes() const;
  bool flashed(std::string_view text) const;
  std::vector<double> damage_numbers() const;

 private:
  struct Controller {
    InputSnapshot next;
    std::set<Key> held;
    std::set<Key> pressed;
    std::optional<Point> aim;
    bool space_was_down = false;
  };

  InputSnapshot take_input(Controller& controller);
  void record_events();

  GameSimulation sim_;
  OrderedMap<Controller> controllers_;
  SimTickResult events_;
};

}  // namespace game::test
