// Random play for a few minutes of simulated time, or for as many as VESKAR_PLAY_MINUTES says.
#include <gtest/gtest.h>

#include <cstdlib>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "client/src/app/app.hpp"
#include "client/src/battle_configs.hpp"
#include "client/src/characters.hpp"
#include "client/tests/support/campaign_config.hpp"
#include "client/tests/support/monkey.hpp"
#include "client/tests/support/virtual_match.hpp"
#include "game/tests/support/random_play.hpp"

namespace client::test {
namespace {

using game::utils::kTickMs;

int ticks_to_play(double release_minutes) {
#ifndef NDEBUG
  release_minutes /= 10.0;
#endif
  const char* asked = std::getenv("VESKAR_PLAY_MINUTES");
  return static_cast<int>((asked ? std::strtod(asked, nullptr) : release_minutes) * 60000.0 / kTickMs);
}

// The heap in use, sampled through a run. It reads 0 where the allocator does not tell, as under a sanitizer.
class HeapWatch {
 public:
  explicit HeapWatch(int ticks) : ticks_(ticks) {}

  void after_tick(int tick) {
#ifdef __GLIBC__
    if (tick % 50 != 0) return;
    const auto heap = mallinfo2();
    std::size_t& peak = tick < ticks_ / 2 ? early_peak_ : late_peak_;
    peak = std::max(peak, heap.uordblks + heap.hblkhd);
#endif
  }

  void expect_no_growth(std::size_t slack_kb) const {
    fmt::print("heap: {} kB at most in the first half, {} kB in the second\n", early_peak_ / 1024, late_peak_ / 1024);
    EXPECT_LE(late_peak_, early_peak_ + slack_kb * 1024);
  }

 private:
  int ticks_;
  std::size_t early_peak_ = 0;
  std::size_t late_peak_ = 0;
};

// A click might land on a button that starts the battle afresh, which would hide any growth.
InputFrame without_clicks(InputFrame input) {
  input.left_pressed = false;
  return input;
}

class LongPractice : public testing::TestWithParam<std::size_t> {};

INSTANTIATE_TEST_SUITE_P(LongPlay, LongPractice, testing::Range(std::size_t{0}, characters::kRoster.size()),
                         [](const auto& it) { return std::string(characters::roster_entry(it.param).key); });

TEST_P(LongPractice, KeepsTickingInTheSameMemory) {
  App app({.practice = PracticeLayout::OpenArena}, "me", {});
  app.shared().character = GetParam();
  app.shared().enter_practice_with();
  Monkey monkey(static_cast<std::int32_t>(GetParam()));
  const int ticks = ticks_to_play(10.0);
  HeapWatch heap(ticks);
  std::size_t hits = 0;
  for (int tick = 0; tick < ticks; ++tick) {
    InputFrame input = without_clicks(monkey.next());
    input.skill_tree = false;
    const protocol::ServerFrame& frame = *app.shared().frame_source.current_frame();
    if (tick / 500 % 2 == 0 && !frame.fighters.empty()) {  // half of the time, goes for the dummy
      input.world_aim = Vec2{frame.fighters.front().x, frame.fighters.front().y};
      const double angle = game::types::angle_to({frame.units.at(0).x, frame.units.at(0).y}, *input.world_aim);
      input.move = game::types::point_along({}, angle, 1.0);
    }
    hits += frame.events.damage_numbers.size();
    app.update(std::move(input), {}, kTickMs);
    heap.after_tick(tick);
  }
  EXPECT_EQ(app.shared().frame_source.current_frame()->tick, ticks);
  EXPECT_GT(hits, 0U);
  heap.expect_no_growth(32);
}

// Two against two, with other characters every round and guards in the middle room.
game::types::BattleConfig campaign_round(std::size_t round) {
  const auto unit = [&](const char* id, std::size_t seat) {
    return make_unit_for_char(id, id, (4 * round + seat) % characters::kRoster.size());
  };
  auto config = make_campaign_config({unit("zed", 0), unit("ann", 1)}, {unit("bob", 2), unit("cy", 3)});
  config.rng_seed = static_cast<std::int32_t>(round);
  config.pvp_campaign_config->room_effects.push_back({"r1_1", game::types::RoomCardType::Pve, 1});
  return config;
}

// The heap also holds the server and all four players, so none of them may grow.
TEST(LongPlay, APredictedCampaignNeverResynchronises) {
  VirtualMatch match(campaign_round(0), {.round_trip_ms = 100.0, .jitter_ms = 20.0},
                     {.input_timing = InputTiming::OnArrival});
  App screen({.online = {.predict = false}}, "ann", {});  // shows what one of the players predicts
  screen.switch_to(scenes::make_battle());
  Monkey monkey(1);
  game::test::Masher masher(1);
  const int ticks = ticks_to_play(2.0);
  HeapWatch heap(ticks);
  std::size_t rounds = 1;
  for (int tick = 0; tick < ticks; ++tick) {
    if (match.battle().state().battle_ended) {
      match.settle();
      match.server().receive(
          "zed", to_json(protocol::ClientMessage(protocol::client_msg::StartBattle{campaign_round(rounds++)})));
      match.server().forget_requests();  // or its log of them would count as growth
      screen.receive(match.battle().start_message());
    }
    for (const auto& input : masher.inputs_with_requests(match.battle().battle())) {
      PredictingPlayer& player = match.player(input.player_id);
      player.input = input;
      player.played.clear();
      ASSERT_EQ(player.resyncs(), 0U) << player.id << " in round " << rounds << ", tick " << tick;
    }
    match.run();
    screen.receive(protocol::ServerMessage(protocol::server_msg::Frame{match.player("ann").frame()}));
    screen.update(without_clicks(monkey.next()), {}, kTickMs);
    heap.after_tick(tick);
  }

  match.settle();
  const auto* confirmed = match.player("ann").confirmed_state(match.battle().state().frame_number);
  ASSERT_TRUE(confirmed);
  EXPECT_EQ(game::test::state_text(*confirmed), game::test::state_text(match.battle().state()));
  EXPECT_GT(match.player("ann").source.stats()->rollbacks, 0U);
  fmt::print("{} rounds\n", rounds);
  heap.expect_no_growth(512);
}

}  // namespace
}  // namespace client::test
