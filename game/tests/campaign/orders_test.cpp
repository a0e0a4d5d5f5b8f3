// Orders to computer-controlled teammates, and the plays suggested for them.
#include <limits>

#include "game/src/simulation/campaign/ai_tactics.hpp"
#include "game/tests/campaign/round.hpp"

namespace game::test {
namespace {

constexpr int kForever = 1300;

// The number of ticks after its own for which an order to kA2 stands.
int lifetime(const AiOrder& order, const std::function<void(Round&)>& prepare = {}) {
  Round round;
  if (prepare) prepare(round);
  round.next_input(kA1).order_cmd = {kA2, order};
  int ticks = 0;
  for (round.run(); ticks < kForever && get_ai_order(round.battle(), kA2); round.run()) ++ticks;
  return ticks;
}

TEST(Orders, RunOutOfTimeOrEndWithTheirPurpose) {
  EXPECT_EQ(lifetime(order::Follow{}), kForever);
  EXPECT_EQ(lifetime(order::Follow{}, [](Round& round) { round.fall(kA2); }), 0);
  EXPECT_EQ(lifetime(order::Stall{}), 500);
  EXPECT_EQ(lifetime(order::Split{}), 1250);
  EXPECT_EQ(lifetime(order::Attack{kB1}), kForever);
  EXPECT_EQ(lifetime(order::Attack{kB1}, [](Round& round) { round.fall(kB1); }), 0);
  EXPECT_EQ(lifetime(order::Push{"plaza"}, [](Round& round) { round.place(kA2, room_center("plaza")); }), 157);
}

TEST(Orders, ARetreatLastsWhileTheUnitIsHurtAndChased) {
  const auto chased = [](double gap, double hp_fraction) {
    return lifetime(order::Retreat{}, [&](Round& round) {
      round.place(kA2, room_center("vault_a")).place(kB1, {room_center("vault_a").x, room_center("vault_a").y + gap});
      round.body(kA2).hp *= hp_fraction;
    });
  };
  EXPECT_EQ(chased(449, 0.4), 750);
  EXPECT_EQ(chased(450, 0.4), 0);
  EXPECT_EQ(chased(449, 0.5), 0);
}

TEST(Orders, ADefenceEndsWhenTheRoomIsSafeOrLost) {
  const auto visited_by = [](const std::vector<std::string>& ids) {
    return [=](Round& round) {
      for (const std::string& id : ids) round.place(id, room_center("hall_a"));
    };
  };
  EXPECT_EQ(lifetime(order::Defend{"hall_a"}), 500);
  EXPECT_EQ(lifetime(order::Defend{"hall_a"}, visited_by({kB1})), 157);
  EXPECT_EQ(lifetime(order::Defend{"hall_a"}, visited_by({kB1, kA2})), kForever);
  EXPECT_EQ(lifetime(order::Defend{"plaza"}), kForever);
  EXPECT_EQ(lifetime(order::Defend{"lane_n"}), 0);
}

TEST(Orders, OneFromTheFutureHasNoAge) {
  Round round;
  round.campaign().ai_orders[kA2] = {.order = order::Stall{}, .issued_frame = 1000};
  EXPECT_TRUE(get_ai_order(round.run().battle(), kA2));
}

TEST(Tactics, TheRollMatchesAnIndependentCalculation) {
  EXPECT_EQ(personality_roll(0, 0x47414D45, "ai-a2", "plan-aggr") * 0x1p32, 2219487958.0);
  EXPECT_EQ(personality_roll(7, std::numeric_limits<std::uint64_t>::max(), "é", "plan-obj") * 0x1p32, 1817037587.0);
}

// kA2 in the middle of its hall, 340 from the plaza and 680 from hall_b.
class TacticsInTheHall : public testing::Test {
 protected:
  TacticsInTheHall() { play.place(kA2, room_center("hall_a")).place(kA1, room_center("hall_a")); }

  static double weight(std::string_view label, double base) {
    return (personality_roll(0, 0x47414D45, kA2, label) * 0.3 + 0.85) * base;
  }

  PvpCampaignSimState& campaign() { return play.battle().campaign(); }
  RoomControlState& room(std::string_view id) {
    return *std::ranges::find(campaign().domination->rooms, id, &RoomControlState::room_id);
  }
  Point east_by(double gap) { return {room_center("hall_a").x + gap, room_center("hall_a").y}; }

  std::optional<ScoredPlay> find(const AiOrder& order) {
    for (ScoredPlay& scored : score_plays(play.battle(), kA2, kPartnerProfile, 0, tick)) {
      if (scored.order == order) return scored;
    }
    return std::nullopt;
  }
  void expect_play(const AiOrder& order, std::string_view reason, double score) {
    const ScoredPlay found = find(order).value_or(ScoredPlay{});
    EXPECT_EQ(found.reason, reason);
    EXPECT_NEAR(found.score, score, 1e-12) << reason;
  }

  Play play = play_campaign();
  std::uint64_t tick = 0;
  const double aggression = weight("plan-aggr", 0.6);
  const double greed = 0.9 * weight("plan-greed", 0.5) + 0.5;
  const double objective = weight("plan-obj", 0.8);
};

TEST_F(TacticsInTheHall, PushesFavourThePlazaEarlyAndSealsLater) {
  const double open = objective * 1.6 / 1.85;
  const double steal = objective * 0.4 / 2.7 * 1.6 * greed;
  expect_play(order::Push{"plaza"}, "open", open);
  expect_play(order::Push{"hall_b"}, "steal", steal * 0.15);
  tick = 940;
  expect_play(order::Push{"hall_b"}, "steal", steal);
  play.body(kB2).is_deployed = false;
  expect_play(order::Push{"hall_b"}, "seal", objective * (0.5 / 2.7 + 0.5) * 1.6 * 1.5);
  room("hall_b").garrisoned = true;
  EXPECT_FALSE(find(order::Push{"hall_b"}));

  room("plaza").capturing_team = TeamId::A;
  room("plaza").capture_progress = 0.06;
  play.body(kB1).is_deployed = false;
  campaign().match_round = 6;
  expect_play(order::Push{"plaza"}, "finish", open * 1.4 * 1.3 * 0.55);
}

TEST_F(TacticsInTheHall, OnlyThePlazaAndRoomsBeingLostAreDefended) {
  room("plaza").owner = TeamId::A;
  expect_play(order::Defend{"plaza"}, "hold", objective / 1.68 * 0.45 * 1.7);
  play.place(kB1, room_center("plaza"));
  expect_play(order::Defend{"plaza"}, "contest", objective / 1.68 * 0.5 * 1.7);
  room("hall_a").capturing_team = TeamId::B;
  room("hall_a").capture_progress = 0.25;
  EXPECT_FALSE(find(order::Defend{"hall_a"}));
  room("hall_a").capture_progress = 0.5;
  expect_play(order::Defend{"hall_a"}, "losing", 0.6 * objective * 1.2 * 1.7);
}

TEST_F(TacticsInTheHall, ANearbyEnemyIsAttackedFledOrStalled) {
  play.place(kB2, east_by(250));
  expect_play(order::Attack{kB2}, "gank", 0.25 * aggression / 2 * 1.5 * 1.2);
  play.body(kB2).hp *= 0.2;
  play.timers(kB2).stagger_timer = 100;
  play.place(kA1, east_by(-300));
  expect_play(order::Attack{kB2}, "weak", 0.85 * aggression / 2 * 1.5 * (0.5 * aggression + 1));
  expect_play(order::Follow{}, "regroup", 0.125);

  EXPECT_FALSE(find(order::Retreat{}) || find(order::Stall{}));
  play.body(kA2).hp *= 0.15;
  campaign().domination->team_a_score = 751;
  expect_play(order::Retreat{}, "low-hp", 1.25);
  expect_play(order::Stall{}, "ahead", (1 - aggression) * 0.3 + 0.35);
  play.place(kB2, east_by(139));
  EXPECT_FALSE(find(order::Retreat{}));
}

TEST_F(TacticsInTheHall, AUnitLeansTowardItsOwnLastChoiceOnly) {
  const double open = find(order::Push{"plaza"}).value().score;
  campaign().ai_orders[kA2] = {.order = order::Push{"plaza"}};
  expect_play(order::Push{"plaza"}, "open", open * 1.3);
  campaign().ai_orders[kA2].commanded = true;
  expect_play(order::Push{"plaza"}, "open", open);
}

TEST_F(TacticsInTheHall, SuggestsTheBestThreeAndNeverANonNumber) {
  room("base_b").points_per_sec = std::numeric_limits<double>::quiet_NaN();
  const std::vector<ScoredPlay> best = suggest_plays(play.battle(), kA2, 0);
  ASSERT_EQ(best.size(), 3U);
  EXPECT_EQ((std::array{best[0].order, best[1].order, best[2].order}),
            (std::array<AiOrder, 3>{order::Push{"plaza"}, order::Attack{kB1}, order::Push{"hall_b"}}));
  play.body(kA2).is_deployed = false;
  EXPECT_TRUE(suggest_plays(play.battle(), kA2, 0).empty());
}

}  // namespace
}  // namespace game::test
