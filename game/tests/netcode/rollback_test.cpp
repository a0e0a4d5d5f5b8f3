#include "game/src/netcode/rollback.hpp"

#include <gtest/gtest.h>

namespace game::netcode {
namespace {

// Its state is its whole past, one word a tick: for each input "<", "." or ">" as it moves, and "!" for a press.
struct Transcript {
  using State = std::string;

  State text;

  void save_state(State& slot) const { slot = text; }
  void load_state(const State& snapshot) { text = snapshot; }
  void tick(std::span<const InputSnapshot> inputs) {
    for (const InputSnapshot& input : inputs) {
      text += input.player_id + "<.>"[static_cast<int>(input.move_x) + 1] + (has_presses(input) ? "!" : "");
    }
    text += ' ';
  }
};

const InputSnapshot kIdle{};
const InputSnapshot kRight{.move_x = 1.0};
const InputSnapshot kPress{.attack_button = 0};
const InputSnapshot kRightPress{.move_x = 1.0, .attack_button = 0};

class Rollback : public testing::Test {
 protected:
  void run(int frames) {
    for (int i = 0; i < frames; ++i) ASSERT_TRUE(engine_.advance_frame());
  }
  InputVerdict confirm(std::uint64_t frame, const InputSnapshot& a, const InputSnapshot& b) {
    return engine_.receive_remote_input(frame, {{"a", a}, {"b", b}});
  }
  const std::string& corrected() {
    if (const auto frame = engine_.earliest_mismatch()) engine_.rollback_and_resimulate(*frame);
    return battle_.text;
  }
  Frame lead() const { return engine_.current_frame() - engine_.confirmed_frame(); }

  Transcript battle_;
  RollbackEngine<Transcript> engine_{battle_, {.players = {"b", "a"}, .local_player = "a"}, 0};
};

TEST_F(Rollback, ReplaysOnceFromTheEarliestMismatchAndPredictsHeldInputsWithoutPresses) {
  run(4);
  confirm(0, kIdle, kIdle);
  confirm(1, kIdle, kRight);
  confirm(2, kIdle, kRightPress);
  EXPECT_EQ(engine_.earliest_mismatch(), 1);
  EXPECT_EQ(corrected(), "b.a. b>a. b>!a. b>a. ");
  EXPECT_EQ(engine_.rollbacks(), 1U);
  EXPECT_EQ(*engine_.snapshot(2), "b.a. b>a. ");
}

TEST_F(Rollback, AnInputBelongsToItsKeyWhateverItSaysOfItself) {
  run(1);
  engine_.receive_remote_input(0, {{"a", kIdle}, {"b", {.frame_number = 99, .player_id = "a"}}, {"stranger", kRight}});
  EXPECT_EQ(engine_.earliest_mismatch(), std::nullopt);

  run(2);
  engine_.receive_remote_input(1, {{"a", kIdle}});
  EXPECT_EQ(corrected(), "b.a. a. a. ") << "the server ticked without b";
}

TEST_F(Rollback, ALocalPressIsUsedOnceEvenWhenALaterInputReplacesIt) {
  engine_.set_local_input(kPress);
  engine_.set_local_input(kRight);
  run(2);
  EXPECT_EQ(battle_.text, "b.a>! b.a> ");
}

TEST_F(Rollback, APressWaitsForALateEchoInsteadOfVanishing) {
  engine_.set_local_input(kPress);
  run(4);
  confirm(0, kIdle, kIdle);
  EXPECT_EQ(corrected(), "b.a. b.a.! b.a. b.a. ");
  confirm(1, kIdle, kIdle);
  confirm(2, kPress, kIdle);
  EXPECT_EQ(corrected(), "b.a. b.a. b.a.! b.a. ");
}

TEST_F(Rollback, AnEarlyEchoReplacesThePress) {
  run(2);
  engine_.set_local_input(kPress);
  run(1);
  confirm(0, kPress, kIdle);
  EXPECT_EQ(corrected(), "b.a.! b.a. b.a. ");
}

TEST_F(Rollback, APressThatTheServerNeverEchoesIsGivenUp) {
  engine_.set_local_input(kPress);
  run(12);
  for (std::uint64_t frame = 0; frame < 10; ++frame) confirm(frame, kIdle, kIdle);
  EXPECT_FALSE(corrected().contains('!'));
}

TEST_F(Rollback, StallsTwelveFramesPastTheServerAndCatchesUpEightTicksAnUpdate) {
  for (int update = 0; update < 100; ++update) engine_.advance(16.0);
  EXPECT_EQ(engine_.current_frame(), 12);

  for (std::uint64_t frame = 0; frame < 100; ++frame) confirm(frame, kIdle, kIdle);
  engine_.advance(16.0);
  EXPECT_EQ(engine_.current_frame(), 20);
}

TEST_F(Rollback, SettlesAboutARoundTripAheadOfTheServer) {
  std::uint64_t frame = 0;
  for (const auto& [round_trip_ms, frames] : {std::pair{96.0, 6}, {32.0, 2}, {64.0, 4}, {1e300, 11}}) {
    engine_.set_round_trip(round_trip_ms);
    for (int update = 0; update < 100; ++update) {
      confirm(frame++, kIdle, kIdle);
      engine_.advance(16.0);
    }
    EXPECT_NEAR(static_cast<double>(lead()), frames, 1.0) << round_trip_ms;
  }
}

TEST_F(Rollback, InputsOutOfStepAskForTheStateAndMoveNothing) {
  for (std::uint64_t frame = 0; frame < 20; ++frame) {
    ASSERT_EQ(confirm(frame, kIdle, kIdle), InputVerdict::Accepted);
    run(1);
  }
  for (const std::uint64_t frame : {std::uint64_t{7}, std::uint64_t{21}, std::uint64_t{5000}, ~std::uint64_t{0}}) {
    EXPECT_EQ(confirm(frame, kRight, kRight), InputVerdict::NeedsState) << frame;
  }
  EXPECT_EQ(engine_.confirmed_frame(), 20);
  EXPECT_EQ(engine_.earliest_mismatch(), std::nullopt);
}

TEST_F(Rollback, ASyncKeepsThePresentAndTheConfirmedInputsFromItsFrameOn) {
  run(4);
  confirm(0, kIdle, kIdle);
  confirm(1, kIdle, kIdle);
  confirm(2, kIdle, kRightPress);
  battle_.text = "synced ";
  engine_.reset_after_sync(2);
  EXPECT_EQ(battle_.text, "synced b>!a. b>a. ");
  EXPECT_EQ(engine_.confirmed_frame(), 3);
  EXPECT_EQ(engine_.snapshot(1), nullptr);

  engine_.reset_after_sync(5000);
  EXPECT_EQ(engine_.current_frame(), 5000);
  EXPECT_EQ(confirm(5000, kIdle, kIdle), InputVerdict::Accepted);
}

}  // namespace
}  // namespace game::netcode
