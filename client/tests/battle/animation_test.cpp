#include <gtest/gtest.h>

#include <limits>

#include "client/src/gfx/anim.hpp"
#include "client/src/gfx/catalog.hpp"

namespace client::test {
namespace {

using namespace gfx;

TEST(Catalog, FrameNamesMakeAnimationsAndALaterAtlasTakesOver) {
  Catalog catalog;
  for (const char* name :
       {"x_3", "x_0", "y_+7", "plain", "z_", "z_-1", "z_18446744073709551616", "huge_18446744073709551615"}) {
    catalog.add_frame("first", name);
  }
  EXPECT_EQ(catalog.size(), 3U);
  EXPECT_EQ(catalog.find("x")->frames, 4U);
  EXPECT_EQ(catalog.find("y")->frames, 8U);
  EXPECT_EQ(catalog.find("huge")->frames, std::numeric_limits<std::uint64_t>::max());
  catalog.add_frame("second", "x_1");
  EXPECT_EQ(catalog.find("x")->atlas, "second");
  EXPECT_EQ(catalog.find("x")->frames, 2U);
}

TEST(Catalog, TheFirstRuleThatFitsANameDecides) {
  EXPECT_EQ(playback_policy("maid_form_walk_gou"), (Playback{true, 5}));
  EXPECT_EQ(playback_policy("maid_form_bike_super"), (Playback{true, 10}));
  EXPECT_EQ(playback_policy("maid_form_super"), (Playback{false, 12}));
  EXPECT_EQ(playback_policy("x_walk_melee_a"), (Playback{true, 10}));
  EXPECT_EQ(playback_policy("witch_special_swing_a"), (Playback{false, 11}));
  EXPECT_EQ(playback_policy("star_special_swing_a"), (Playback{false, 14}));
}

TEST(Catalog, TimeAndProgressPickAFrame) {
  Catalog catalog;
  for (const char* last : {"a_walk_3", "a_other_3", "a_melee_b_3", "b_melee_b_4", "heiress_install_move_7"}) {
    catalog.add_frame("atlas", last);
  }
  EXPECT_EQ(catalog.frame_at_time("a_walk", 450), 0U);
  EXPECT_EQ(catalog.frame_at_time("a_walk", -150), 0U);
  EXPECT_EQ(catalog.frame_at_time("a_other", 10000), 3U);
  EXPECT_EQ(catalog.frame_at_time("a_melee_b", 54), 0U) << "27% of 200 ms";
  EXPECT_EQ(catalog.frame_at_time("heiress_install_move", 9999), 6U);
  EXPECT_EQ(catalog.frame_at_progress("a_melee_b", 0.51), 1U);
  EXPECT_EQ(catalog.frame_at_progress("b_melee_b", 0.51), 2U);
  EXPECT_EQ(catalog.frame_at_progress("b_melee_b", 7.0), 4U);
  EXPECT_EQ(catalog.frame_at_time("missing", 0), std::nullopt);
}

class Poses : public testing::Test {
 protected:
  const UnitAnim& run(int ticks = 1) {
    for (; ticks > 0; --ticks, ++frame.tick) book.update(frame, yaw, 16);
    return *book.find("me");
  }

  protocol::ServerFrame frame{.units = {{.id = "me", .hp = 10, .deployed = true}}};
  AnimBook book;
  double yaw = 0.0;
};

TEST_F(Poses, AFinishedAttackAndAStoppedWalkLinger) {
  frame.swings = {{.source_id = "me", .chain_level = "A", .recovering = true}, {.source_id = "me", .chain_level = "C"}};
  EXPECT_EQ(run().state, AnimState::MeleeC);
  frame.swings.clear();
  EXPECT_EQ(run(12).state, AnimState::MeleeC);
  EXPECT_GT(run(0).elapsed_ms, 10000) << "on its last frame";
  EXPECT_EQ(run().state, AnimState::Idle);

  for (int step = 0; step < 20; ++step, run()) frame.units[0].x += 4;
  EXPECT_EQ(run(9).state, AnimState::Walk);
  EXPECT_EQ(run().state, AnimState::Idle);
}

TEST_F(Poses, CastingASpecialAgainRestartsIt) {
  frame.active_specials.insert("me", {.slot = "B_SLAM", .seq = 1});
  EXPECT_EQ(run(4).elapsed_ms, 48);
  EXPECT_EQ(animation_suffix(run(0).state), "special_b");
  frame.active_specials["me"].seq = 2;
  EXPECT_EQ(run().elapsed_ms, 0);
}

TEST_F(Poses, ABodyIsMirroredAsSeenFromTheCameraAndKeepsItsSideFacingAway) {
  EXPECT_FALSE(run().flip);
  yaw = kPi;
  EXPECT_TRUE(run().flip);
  frame.units[0].facing = kPi / 2 + 0.2;
  EXPECT_TRUE(run().flip);
  frame.swings = {{.source_id = "me", .angle = kPi / 2 + 0.2}};
  EXPECT_FALSE(run().flip);
}

TEST_F(Poses, GhostsFollowTheTrailAndGoWithTheUnit) {
  for (int step = 0; step < 100; ++step, run()) frame.units[0].x += 4;
  EXPECT_EQ(book.ghost_pos("me", 24), Vec2(394, 0));
  EXPECT_EQ(book.ghost_pos("me", 9999), Vec2(400 - 28 * 4, 0)) << "450 ms reach 28 ticks back";
  book.update({}, 0, 16);
  EXPECT_FALSE(book.find("me"));
  EXPECT_FALSE(book.ghost_pos("me", 0));
}

}  // namespace
}  // namespace client::test
