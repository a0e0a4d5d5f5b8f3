#include <gmock/gmock.h>

#include <nlohmann/json.hpp>
#include "game/src/types/sim_state_json.hpp"
#include "game/tests/support/sample_battles.hpp"

namespace game::test {
namespace {

using Document = nlohmann::ordered_json;

constexpr auto kClasses = json::enum_values<UnitClass>();

class EveryClass : public testing::TestWithParam<UnitClass> {
 protected:
  static std::int32_t seed() { return 100 + std::to_underlying(GetParam()); }
  static UnitClass rival() { return kClasses[(std::to_underlying(GetParam()) + 5) % kClasses.size()]; }
};

INSTANTIATE_TEST_SUITE_P(Battle, EveryClass, testing::ValuesIn(kClasses),
                         [](const auto& it) { return std::string(json::name_of(it.param)); });

void mash(GameSimulation& sim, Masher& masher, int ticks) {
  for (int tick = 0; tick < ticks; ++tick) {
    keep_fight_going(sim.battle());
    sim.tick(masher.inputs(sim.battle()));
  }
}

TEST_P(EveryClass, RollsBackExactlyInADuel) {
  Play play = Play::duel(rival(), GetParam(), seed());
  give_every_skill(play, kP2);
  EXPECT_TRUE(rolls_back_exactly(play, {.seed = seed(), .ticks = 1500}));
  EXPECT_GT(play.state().melee.next_id, 5U) << "the check means little unless they fought";
}

TEST_P(EveryClass, RollsBackExactlyAgainstFightersAndTheDummy) {
  Play play = Play::practice(GetParam(), seed());
  add_hazards(play).join(kP2, rival(), {100, 100});
  play.battle().dummy_mode = json::enum_values<DummyMode>()[seed() % json::kEnumNames<DummyMode>.size()];
  EXPECT_TRUE(rolls_back_exactly(play, {.seed = seed(), .ticks = 1000}));
  EXPECT_GT(play.state().bullets.next_bullet_id, 0U);
}

// The peer shares the fight's past, as a predicting client does, and takes the state from the wire again and again.
TEST_P(EveryClass, PlaysOnTheSameFromAStateSentInTheMiddleOfItsSuper) {
  Play play = Play::duel(rival(), GetParam(), seed());
  play.place(kP1, {330, 250}).fill_meters(kP2).press(kP2, Super).run();
  ASSERT_EQ(play.events().super_activations.size(), 1U);

  GameSimulation& sender = play.sim();
  Masher masher(seed());
  for (int leg = 0; leg < 25; ++leg) {
    GameSimulation peer = sender;
    peer.load_state(received_state(state_text(sender.save_state())));
    Masher same_hands = masher;
    mash(sender, masher, 17);
    mash(peer, same_hands, 17);
    ASSERT_EQ(state_text(peer.state()), state_text(sender.state())) << "leg " << leg;
  }
}

TEST_P(EveryClass, KeepsEveryNumberFiniteAgainstEveryClass) {
  for (const UnitClass opponent : kClasses) {
    const std::int32_t pairing = seed() * 100 + std::to_underlying(opponent);
    Play play = Play::duel(GetParam(), opponent, pairing);
    if (pairing % 2 == 0) give_every_skill(play, kP1);
    Masher masher(pairing);
    for (int leg = 0; leg < 20; ++leg) {
      mash(play.sim(), masher, 50);
      ASSERT_TRUE(survives_json(play.sim().save_state())) << "against " << json::name_of(opponent);
    }
  }
}

// Turns a state from a real fight into one that still reads but that no server would send.
class Vandal {
 public:
  explicit Vandal(std::int32_t seed) : rng_{seed} {}

  GameSimulationState spoil(Document state) {
    for (Document* node : nodes_of(state)) {
      if (node->is_number_float() && pick(12) == 0) *node = kNumbers[pick(std::size(kNumbers))];
    }
    for (int attempt = 0; attempt < 6; ++attempt) {
      Document changed = state;
      const std::vector<Document*> nodes = nodes_of(changed);
      change_shape(*nodes[pick(nodes.size())]);
      if (json::read<GameSimulationState>(changed.dump())) state = std::move(changed);
    }
    return received_state(state.dump());
  }

 private:
  static constexpr double kNumbers[] = {0.0, -1.0, 5e-324, 1e-9, 1e9, -1e9, 1e19, 1.7e308, -1.7e308};
  static constexpr std::uint64_t kIntegers[] = {0, 19, 255, 0x7FFFFFFF, 0xFFFFFFFF, 0xFFFFFFFFFFFFFFFF};

  std::size_t pick(std::size_t count) { return rng_.next_u32() % count; }

  static std::vector<Document*> nodes_of(Document& root) {
    std::vector<Document*> nodes{&root};
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      if (!nodes[i]->is_structured()) continue;
      for (Document& child : *nodes[i]) nodes.push_back(&child);
    }
    return nodes;
  }

  void change_shape(Document& node) {
    if (node.is_number_integer()) node = kIntegers[pick(std::size(kIntegers))];
    if (node.is_boolean()) node = !node.get<bool>();
    if (node.is_string()) node = pick(2) == 0 ? "clone_" : kP2;
    if (node.is_structured() && !node.empty()) node.erase(std::next(node.begin(), static_cast<int>(pick(node.size()))));
  }

  SeededRng rng_;
};

// A hang or a crash fails this test, as does any report of the sanitizers.
TEST_P(EveryClass, OutlivesHostileReceivedStates) {
  Play play = Play::duel(GetParam(), rival(), seed());
  add_hazards(play);
  Masher masher(seed());
  Vandal vandal(seed());
  for (int round = 0; round < 30; ++round) {
    mash(play.sim(), masher, 23);
    GameSimulation victim = play.sim();
    victim.load_state(vandal.spoil(Document::parse(state_text(victim.save_state()))));
    const std::uint64_t loaded_frame = victim.state().frame_number;
    Masher same_hands = masher;
    mash(victim, same_hands, 40);
    ASSERT_EQ(victim.state().frame_number, saturating_add(loaded_frame, 40));
  }
}

}  // namespace
}  // namespace game::test
