#include "client/src/sources/local_source.hpp"

#include <gmock/gmock.h>

namespace client {
namespace {

using game::types::DummyMode;
using game::types::InputSnapshot;

constexpr std::size_t kMaid = 0;
constexpr int kCountdownTicks = 325;

class LocalSource : public testing::Test {
 protected:
  void run(int ticks) {
    for (int i = 0; i < ticks; ++i) source_.update(16.0);
  }
  const protocol::ServerFrame& frame() const { return *source_.render_frame(); }
  const protocol::ServerFrameUnit& player() const { return *frame().find_unit("ann"); }
  void cast_special() {
    source_.on_local_input({.aim_y = 250.0, .space_held = true, .special_slot = game::types::SpecialSlot::A});
  }

  LocalFrameSource source_{"ann", kMaid};
};

TEST_F(LocalSource, StartsWithThePlayerAndTheDummyInAnEmptyArena) {
  EXPECT_EQ(*source_.arena(), (protocol::ArenaState{600.0, 500.0}));
  EXPECT_EQ(frame().pre_round_countdown, kCountdownTicks);
  EXPECT_FALSE(frame().arena_state);
  EXPECT_EQ(std::pair(player().x, player().y), std::pair(200.0, 250.0));
  const protocol::ServerFrameFighter& dummy = frame().fighters.at(0);
  EXPECT_EQ(std::tuple(dummy.id, dummy.x, dummy.y, dummy.hp), std::tuple("training-dummy", 400.0, 250.0, 500.0));
}

TEST_F(LocalSource, TimeIsSpentInWholeTicksAndAPauseForgetsTheRest) {
  source_.take_buffered_frames();
  source_.update(60.0);
  EXPECT_EQ(frame().tick, 3U);
  EXPECT_EQ(source_.take_buffered_frames().size(), 2U);

  source_.set_paused(true);
  source_.update(100.0);
  source_.set_paused(false);
  source_.update(15.0);
  EXPECT_EQ(frame().tick, 3U);
}

TEST_F(LocalSource, APressIsUsedByExactlyOneTickWhileHeldControlsLast) {
  run(kCountdownTicks);
  source_.on_local_input({.attack_button = game::types::kAttackButtonA});
  source_.update(5.0);
  source_.on_local_input({.move_y = 1.0});
  std::string swinging;
  for (int tick = 0; tick < 100; ++tick) {
    run(1);
    swinging += std::to_string(frame().swings.size());
  }
  EXPECT_THAT(swinging, testing::MatchesRegex("1+0+"));
  EXPECT_GT(player().y, 400.0);
}

TEST_F(LocalSource, EtherIsRefilledEvery125Ticks) {
  run(370);
  cast_special();
  run(4);
  EXPECT_LT(player().ether, player().max_ether - 5.0);
  run(1);
  EXPECT_EQ(player().ether, player().max_ether);
}

TEST_F(LocalSource, ASandboxBuildKeepsTheSpecialsAndSurvivesAResetWithTheDummyMode) {
  EXPECT_FALSE(source_.toggle_skill_node("no_such_node"));
  EXPECT_FALSE(source_.skill_build());
  EXPECT_TRUE(source_.toggle_skill_node("maid_socket_shadow_bank"));
  EXPECT_TRUE(source_.toggle_skill_node("maid_socket_perfect_link"));
  EXPECT_FALSE(source_.toggle_skill_node("maid_socket_shadow_bank"));
  source_.set_dummy_mode(DummyMode::Parry);
  run(10);

  source_.practice_reset();
  EXPECT_EQ(frame().tick, 0U);
  EXPECT_EQ(source_.dummy_mode(), DummyMode::Parry);
  EXPECT_THAT(source_.skill_build()->purchased_nodes, testing::ElementsAre("maid_socket_perfect_link"));
  run(kCountdownTicks);
  cast_special();
  run(2);
  EXPECT_TRUE(frame().active_specials.contains("ann"));

  source_.reset_skill_build();
  EXPECT_FALSE(source_.skill_build());
}

TEST_F(LocalSource, TheMockupIsOneWalledRoomInWhichThePlayerCanWalkUpToTheDummy) {
  source_ = LocalFrameSource("ann", kMaid, PracticeLayout::AkibaMockup);
  ASSERT_EQ(source_.arena()->rooms.value().size(), 1U);
  EXPECT_GT(source_.arena()->obstacles.size(), 4U);
  source_.on_local_input({.move_x = 1.0});
  run(175);
  EXPECT_NEAR(player().x, frame().fighters.at(0).x, 60.0);
  run(kCountdownTicks);
  EXPECT_FALSE(frame().battle_ended);
}

}  // namespace
}  // namespace client
