// Seeded button mashing, and the checks that are built on it.
#pragma once

#include <gtest/gtest.h>

#include "game/tests/support/play.hpp"

namespace game::test {

// Plays every roster unit: closes in on an opponent, and presses, holds and lets go of everything.
class Masher {
 public:
  explicit Masher(std::int32_t seed) : rng_{seed} {}

  std::vector<InputSnapshot> inputs(const Battle& battle);
  // In a campaign, these now and then have `add_requests` too.
  std::vector<InputSnapshot> inputs_with_requests(const Battle& battle);

 private:
  bool one_in(std::uint32_t odds) { return rng_.next_u32() % odds == 0; }
  double between(double low, double high) { return low + rng_.next_fraction() * (high - low); }
  void steer(InputSnapshot& input, const Battle& battle);
  void mash(InputSnapshot& input);

  SeededRng rng_;
  OrderedMap<InputSnapshot> previous_;
};

// For a campaign: a purchase and a room to respawn in, and sometimes an order.
void add_requests(const Battle& battle, InputSnapshot& input, SeededRng& rng);

// Fills every unit's meters now and then and keeps it alive, so that a long fight reaches supers. It depends on the
// state alone, so a replay does the same.
void keep_fight_going(Battle& battle);

struct RollbackCheck {
  std::int32_t seed = 1;
  int ticks = 1000;
  // Runs before every tick, the replayed ones included.
  std::function<void(Battle&)> before_tick = keep_fight_going;
  // Adds to a mashed input whatever the mode under test needs, such as purchases.
  std::function<void(const Battle&, InputSnapshot&, SeededRng&)> amend_input;
};

// Mashes through the battle beside a copy that keeps running 1 to 12 ticks ahead on wrong inputs and rolling back, and
// compares state and events tick by tick. `play` is left at the end of the run.
testing::AssertionResult rolls_back_exactly(Play& play, const RollbackCheck& check = {});

std::string state_text(const GameSimulationState& state);
// As a peer would receive it. Throws the reader's message when the text does not read.
GameSimulationState received_state(std::string_view text);
// Fails when the state's text does not come back unchanged, as happens when it holds a number that is not finite.
testing::AssertionResult survives_json(const GameSimulationState& state);

}  // namespace game::test
