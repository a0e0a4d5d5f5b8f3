#include "client/src/sources/thin_source.hpp"

#include <gtest/gtest.h>

namespace client {
namespace {

using protocol::ServerFrame;
namespace server_msg = protocol::server_msg;

// Everything in it stands at the same x.
ServerFrame frame_at(std::uint64_t tick, double x) {
  return {.tick = tick,
          .timestamp = 16.0 * static_cast<double>(tick),
          .units = {{.id = "ann", .x = x}},
          .fighters = {{.id = "guard", .x = x}},
          .swings = {{.source_id = "ann", .x = x}},
          .bullets = {{.x = x, .vx = 2500.0}},
          .friendly_projectiles = {{.x = x, .vx = 2500.0}}};
}

TEST(ThinSource, PositionsSlideFromThePreviousFrameToTheNewestAndStopThere) {
  ThinFrameSource source;
  EXPECT_FALSE(source.render_frame());
  source.handle_server_message(server_msg::Frame{frame_at(10, 100.0)});
  source.handle_server_message(server_msg::Frame{frame_at(12, 180.0)});

  source.update(8.0);
  EXPECT_EQ(*source.render_frame(), frame_at(12, 120.0));
  EXPECT_EQ(*source.current_frame(), frame_at(12, 180.0));
  source.update(100.0);
  EXPECT_EQ(*source.render_frame(), frame_at(12, 180.0));
}

TEST(ThinSource, NewcomersAndShotsThatOnlyTookAnothersPlaceDoNotSlide) {
  ServerFrame next = frame_at(11, 400.0);
  next.units[0].id = "bob";
  next.fighters[0].id = "boss";
  next.swings[0].source_id = "bob";
  ThinFrameSource source;
  source.handle_server_message(server_msg::Frame{frame_at(10, 100.0)});
  source.handle_server_message(server_msg::Frame{next});
  source.update(8.0);
  EXPECT_EQ(*source.render_frame(), next);
}

TEST(ThinSource, ShowsTheNewestFrameWithoutInterpolationOrARisingClock) {
  for (const auto& [interpolation, tick] :
       {std::pair{Interpolation::Off, 11U}, {Interpolation::On, 10U}, {Interpolation::On, 3U}}) {
    ThinFrameSource source(interpolation);
    source.handle_server_message(server_msg::Frame{frame_at(10, 100.0)});
    source.handle_server_message(server_msg::Frame{frame_at(tick, 110.0)});
    source.update(1.0);
    EXPECT_EQ(*source.render_frame(), frame_at(tick, 110.0));
  }
}

TEST(ThinSource, FramesThatArriveTogetherAreEachHandedOverOnce) {
  ThinFrameSource source;
  source.handle_server_message(server_msg::Frame{frame_at(1, 0.0)});
  EXPECT_TRUE(source.take_buffered_frames().empty());

  ServerFrame decisive = frame_at(2, 0.0);
  decisive.match_over = true;
  source.handle_server_message(server_msg::Frame{decisive});
  source.handle_server_message(server_msg::Frame{frame_at(3, 0.0)});
  EXPECT_EQ(source.take_buffered_frames(), std::vector{decisive});
  EXPECT_TRUE(source.current_frame()->match_over);
  EXPECT_TRUE(source.take_buffered_frames().empty());
}

TEST(ThinSource, TheArenaIsKeptUntilABattleStartsWithAFrameOfItsOwn) {
  ServerFrame with_arena = frame_at(1, 0.0);
  with_arena.arena_state = {.width = 900.0};
  ThinFrameSource source;
  source.handle_server_message(server_msg::Frame{with_arena});
  source.handle_server_message(server_msg::Frame{frame_at(2, 0.0)});
  source.handle_server_message(server_msg::BattleStart{});
  ASSERT_TRUE(source.arena());
  EXPECT_EQ(source.arena()->width, 900.0);

  source.handle_server_message(server_msg::BattleStart{.server_frame = frame_at(0, 0.0)});
  EXPECT_FALSE(source.arena());
}

}  // namespace
}  // namespace client
