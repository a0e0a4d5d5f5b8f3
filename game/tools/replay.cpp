// Records the inputs of random play in the sample battles, or plays a recording back. Either way it prints the battles'
// states as it goes, so that scripts/determinism can compare builds.
#include <fmt/format.h>

#include <cstdlib>
#include <fstream>

#include "game/src/json/codec.hpp"
#include "game/tests/support/sample_battles.hpp"

namespace {

using namespace game::test;
using TickInputs = std::vector<InputSnapshot>;

constexpr int kTicks = 4000;
constexpr int kTicksBetweenStates = 250;

void play_all(const std::function<TickInputs(Masher&, const Battle&)>& next_inputs) {
  for (int number = 0; Play & play : sample_battles()) {
    Masher masher(++number);
    for (int tick = 1; tick <= kTicks; ++tick) {
      keep_fight_going(play.battle());
      play.sim().tick(next_inputs(masher, play.battle()));
      if (tick % kTicksBetweenStates == 0) fmt::print("battle {} {}\n", number, state_text(play.sim().save_state()));
    }
  }
}

void record(std::ofstream file) {
  file.exceptions(std::ios::failbit | std::ios::badbit);
  play_all([&](Masher& masher, const Battle& battle) {
    const TickInputs inputs = masher.inputs_with_requests(battle);
    file << game::json::write(inputs) << '\n';
    return inputs;
  });
}

void replay(std::ifstream file) {
  file.exceptions(std::ios::failbit | std::ios::badbit);
  play_all([&](Masher&, const Battle&) {
    std::string line;
    std::getline(file, line);
    return game::json::read<TickInputs>(line).value();
  });
}

}  // namespace

int main(int count, char** arguments) try {
  const std::string_view verb = count == 3 ? arguments[1] : "";
  if (verb == "record") {
    record(std::ofstream(arguments[2]));
  } else if (verb == "replay") {
    replay(std::ifstream(arguments[2]));
  } else {
    fmt::print(stderr, "usage: veskar_replay record|replay FILE\n");
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
} catch (const std::exception& error) {
  fmt::print(stderr, "veskar_replay: cannot use {}: {}\n", arguments[2], error.what());
  return EXIT_FAILURE;
}
