// Stretches of a mashed fight, recorded once so that a benchmark replays the same inputs on every run.
#pragma once

#include "game/src/simulation/combat/verbs.hpp"
#include "game/tests/support/random_play.hpp"

namespace game::test {

inline constexpr int kHistoryTicks = 12;
inline constexpr int kScenes = 16;  // stretches of one fight, so that no single moment decides the figure

struct Stretch {
  GameSimulationState start;
  std::vector<std::vector<InputSnapshot>> inputs;
};

struct Recording {
  GameSimulation sim;
  std::vector<Stretch> stretches;
};

// Where many mash, one of them starts a super nearly every stretch.
enum class Supers : std::uint8_t { Mashed, Left };

// Everyone mashes. Frozen ticks cost next to nothing, so no stretch has one.
inline Recording record(Play play, void (*sustain)(Battle&), Supers supers = Supers::Mashed) {
  for (const Tavrin& unit : play.battle().roster) play.give_nodes(unit.id, {});
  Recording recording{play.sim(), {}};
  Battle& battle = recording.sim.battle();
  Masher masher(7);
  while (recording.stretches.size() < kScenes) {
    Stretch stretch{recording.sim.save_state(), {}};
    bool froze = false;
    for (int tick = 0; tick < 4 * kHistoryTicks; ++tick) {
      stretch.inputs.push_back(masher.inputs(battle));
      if (supers == Supers::Left) {
        for (InputSnapshot& input : stretch.inputs.back()) input.super_activate = false;
      }
      sustain(battle);
      recording.sim.tick(stretch.inputs.back());
      froze |= battle.state.super_freeze_frames > 0;
    }
    stretch.inputs.resize(kHistoryTicks);
    if (!froze) recording.stretches.push_back(std::move(stretch));
  }
  return recording;
}

}  // namespace game::test
