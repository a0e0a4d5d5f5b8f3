#include <gmock/gmock.h>

#include "client/src/battle_configs.hpp"
#include "client/src/net/net_client.hpp"
#include "client/src/sources/practice.hpp"
#include "client/tests/support/campaign_config.hpp"
#include "client/tests/support/test_server.hpp"
#include "client/tests/support/virtual_match.hpp"
#include "game/tests/support/random_play.hpp"

namespace client::test {
namespace {

using namespace std::chrono_literals;
using game::test::Masher;
using game::test::state_text;
using game::types::BattleConfig;
using game::types::InputSnapshot;
using protocol::ServerFrameEvents;
namespace client_msg = protocol::client_msg;
namespace server_msg = protocol::server_msg;

enum Character : std::size_t { Maid, Assassin, Fighter, Dictator, Witch, Vampire, Heiress, Star, Agent };

constexpr FakeLatency kOrdinary{.round_trip_ms = 100.0, .jitter_ms = 10.0};

// The player order is not the order of the ids, in which a "tick" delivers its inputs.
BattleConfig duel(Character ann = Maid, Character bob = Witch) {
  BattleConfig config = make_classic_config("ann", "bob", ann, bob);
  std::ranges::reverse(config.player_party);
  return config;
}

BattleConfig campaign_2v2() {
  return make_campaign_config({make_unit_for_char("zed", "", Maid), make_unit_for_char("ann", "", Star)},
                              {make_unit_for_char("bob", "", Witch), make_unit_for_char("cy", "", Agent)});
}

void mash(VirtualMatch& match, int ticks) {
  Masher masher(ticks);
  for (int i = 0; i < ticks; ++i) {
    for (const InputSnapshot& input : masher.inputs(match.battle().battle()))
      match.player(input.player_id).input = input;
    match.run();
  }
}

void expect_agreement(const PredictingPlayer& player, const HostedBattle& battle, std::uint64_t resyncs) {
  SCOPED_TRACE(player.id);
  const auto* state = player.confirmed_state(battle.state().frame_number);
  ASSERT_TRUE(state);
  EXPECT_EQ(state_text(*state), state_text(*std::get<server_msg::StateSync>(battle.sync_message().variant()).state));
  EXPECT_EQ(player.resyncs(), resyncs);
}

void expect_all_agree(VirtualMatch& match) {
  match.settle();
  for (const auto& unit : match.battle().config().player_party)
    expect_agreement(match.player(unit.id), match.battle(), 0);
}

template <class Event>
std::vector<Event> played(const PredictingPlayer& player, std::vector<Event> ServerFrameEvents::* list) {
  std::vector<Event> all;
  for (const ServerFrameEvents& events : player.played) std::ranges::copy(events.*list, std::back_inserter(all));
  return all;
}

std::ptrdiff_t state_requests(VirtualMatch& match, const std::string& id) {
  return std::ranges::count_if(match.server().requests_of(id),
                               [](const auto& message) { return message.template is<client_msg::RequestState>(); });
}

game::types::ProjectionState& server_body(VirtualMatch& match, const std::string& id) {
  return *find_body(match.battle().battle(), id);
}

TEST(OnlinePlay, MashingPlayersEndEqualToTheServerWithoutAResync) {
  const std::tuple<FakeLatency, InputTiming, Character, Character> cases[] = {
      {{0.0, 5.0}, InputTiming::AtNamedFrame, Maid, Witch},
      {{100.0, 20.0}, InputTiming::AtNamedFrame, Assassin, Dictator},
      {{100.0, 20.0}, InputTiming::OnArrival, Vampire, Heiress},
      {{150.0, 30.0}, InputTiming::AtNamedFrame, Star, Fighter},
      {{400.0, 40.0}, InputTiming::AtNamedFrame, Agent, Maid}};
  for (const auto& [latency, timing, ann, bob] : cases) {
    SCOPED_TRACE(latency.round_trip_ms);
    VirtualMatch match(duel(ann, bob), latency, {.input_timing = timing});
    mash(match, 500);
    const auto behind = std::int64_t(match.battle().state().frame_number) - match.player("ann").source.stats()->frame;
    EXPECT_LE(behind, 4) << "play goes on at the server's pace";
    expect_all_agree(match);
    EXPECT_GT(match.player("ann").source.stats()->rollbacks, 20U);
    EXPECT_FALSE(played(match.player("ann"), &ServerFrameEvents::damage_numbers).empty()) << "nobody fought";
  }
}

TEST(OnlinePlay, A2v2CampaignEndsEqualToTheServerAndShowsWhatOnlyTheServerSees) {
  VirtualMatch match(campaign_2v2(), {.round_trip_ms = 100.0, .jitter_ms = 20.0});
  mash(match, 500);
  expect_all_agree(match);

  protocol::ServerFrame frame = match.battle().frame();
  frame.pvp_campaign->visible_rooms = {"r1_0"};
  frame.pvp_campaign->enemy_presence_rooms = {"r1_2"};
  frame.pvp_campaign->flags = {{{.x = 5.0}}};
  match.inject("ann", server_msg::Frame{frame});
  match.settle();
  const protocol::ServerFrame& shown = match.player("ann").frame();
  EXPECT_EQ(shown.pvp_campaign->visible_rooms, frame.pvp_campaign->visible_rooms);
  EXPECT_EQ(shown.pvp_campaign->enemy_presence_rooms, frame.pvp_campaign->enemy_presence_rooms);
  EXPECT_EQ(shown.pvp_campaign->flags, frame.pvp_campaign->flags);
  EXPECT_EQ(shown.input_ack, frame.input_ack);
  EXPECT_EQ(match.player("ann").source.arena()->rooms->size(), 3U);
}

TEST(OnlinePlay, AForcedDivergenceCostsExactlyOneResync) {
  const std::function<void(VirtualMatch&)> tamperings[] = {
      [](VirtualMatch& match) { server_body(match, "bob").y += 0.002; },
      [](VirtualMatch& match) { server_body(match, "ann").hp -= 1.0; },
      [](VirtualMatch& match) {
        match.battle().battle().state.enemies.add_fighter(game::test::dummy_def(), {50, 50});
      }};
  for (const auto& tamper : tamperings) {
    VirtualMatch match(duel(), kOrdinary);
    match.run(30);
    tamper(match);
    match.run(1);
    mash(match, 200);
    match.settle();
    expect_agreement(match.player("ann"), match.battle(), 1);
    EXPECT_EQ(state_requests(match, "ann"), 1);
  }
}

TEST(OnlinePlay, AnUnansweredStateRequestIsRepeatedEverySecond) {
  VirtualMatch match(duel(), {});
  PredictingPlayer& ann = match.player("ann");
  std::vector<int> asked_in;
  for (int update = 0; update < 150; ++update) {
    if (ann.update({server_msg::Tick{.frame = 9999}}, 0.0).back().is<client_msg::RequestState>())
      asked_in.push_back(update);
  }
  EXPECT_THAT(asked_in, testing::ElementsAre(0, 63, 126));
}

TEST(OnlinePlay, ALocalSwingShowsAtOnceAndOnceAndOutlastsItsEcho) {
  for (const double round_trip_ms : {100.0, 400.0}) {
    for (const InputTiming timing : {InputTiming::AtNamedFrame, InputTiming::OnArrival}) {
      VirtualMatch match(duel(Star), {round_trip_ms, round_trip_ms == 100.0 ? 10.0 : 0.0}, {.input_timing = timing});
      match.run(100);
      match.player("ann").input.attack_button = game::types::kAttackButtonA;
      std::string swinging;
      for (int tick = 0; tick < 120; ++tick) {
        match.run();
        swinging += std::to_string(match.player("ann").frame().swings.size());
      }
      EXPECT_THAT(swinging, testing::MatchesRegex("0?1{20,}0+")) << round_trip_ms;
    }
  }
}

TEST(OnlinePlay, ASpecialMoveFlashesOnceAndIsAnimatedForItsCasterAndForTheOpponent) {
  VirtualMatch match(duel(), kOrdinary);
  match.run(100);
  match.player("ann").input = {.space_held = true, .special_slot = game::types::SpecialSlot::A};
  std::set<std::string> saw_animation;
  for (int tick = 0; tick < 60; ++tick) {
    match.run();
    for (const char* id : {"ann", "bob"}) {
      if (match.player(id).frame().active_specials.contains("ann")) saw_animation.insert(id);
    }
  }
  EXPECT_THAT(saw_animation, testing::ElementsAre("ann", "bob"));
  for (const char* id : {"ann", "bob"}) {
    EXPECT_EQ(played(match.player(id), &ServerFrameEvents::special_flashes).size(), 1U) << id;
  }
}

TEST(OnlinePlay, AMoveThatArrivesTogetherWithAStateIsStillShown) {
  HostedBattle battle(duel(Witch, Maid), {.input_timing = InputTiming::OnArrival});
  PredictingPlayer ann("ann", Smoothing::On);
  ann.update({battle.start_message()}, 100.0);

  battle.receive("bob", {.input = {.space_held = true, .special_slot = game::types::SpecialSlot::A}});
  std::vector<protocol::ServerMessage> arrived = battle.tick();
  arrived.push_back(battle.sync_message());
  ann.update(arrived, 100.0);
  ann.update({}, 100.0);
  EXPECT_TRUE(ann.frame().active_specials.contains("bob"));
  EXPECT_EQ(played(ann, &ServerFrameEvents::special_flashes).size(), 1U);
}

TEST(OnlinePlay, HitsDeathsAndTheEndOfTheMatchComeFromTheServerOnce) {
  VirtualMatch match(practice_battle_config("ann", Maid), kOrdinary);
  PredictingPlayer& ann = match.player("ann");
  ann.input = {.move_x = 1.0, .aim_x = 400.0, .aim_y = 250.0};
  match.run(60);
  ann.input.move_x = 0.0;
  ann.input.attack_button = game::types::kAttackButtonA;
  match.run(60);
  EXPECT_EQ(played(ann, &ServerFrameEvents::melee_hits).size(), 1U);
  EXPECT_FALSE(ann.frame().match_over);

  for (const char* id : {"first", "second"}) {
    protocol::ServerFrame frame = match.battle().frame();
    frame.events.deaths = {id};
    frame.match_over = id[0] == 'f';
    match.inject("ann", server_msg::Frame{frame});
  }
  match.run(20);
  EXPECT_THAT(played(ann, &ServerFrameEvents::deaths), testing::ElementsAre("first", "second"));
  EXPECT_TRUE(ann.frame().match_over);
}

TEST(OnlinePlay, ACorrectionGlidesUnlessItIsFarOrSmoothingIsOff) {
  const auto drawn_errors = [](double shift, Smoothing smoothing) {
    VirtualMatch match(duel(), {}, {}, smoothing);
    match.run(10);
    server_body(match, "bob").y += shift;
    match.inject("ann", match.battle().sync_message());
    std::vector<double> errors;
    for (int tick = 0; tick < 2; ++tick) {
      match.run();
      errors.push_back(server_body(match, "bob").y - match.player("ann").unit("bob").y);
    }
    return errors;
  };
  using testing::DoubleNear;
  using testing::ElementsAre;
  EXPECT_THAT(drawn_errors(40.0, Smoothing::On), ElementsAre(DoubleNear(34.0, 1e-9), DoubleNear(28.9, 1e-9)));
  EXPECT_THAT(drawn_errors(101.0, Smoothing::On), ElementsAre(0.0, 0.0));
  EXPECT_THAT(drawn_errors(40.0, Smoothing::Off), ElementsAre(0.0, 0.0));
}

TEST(OnlinePlay, AbsurdFrameNumbersCostAResyncAtMost) {
  VirtualMatch match(duel(), kOrdinary);
  match.run(50);
  const auto sync_at = [&](std::uint64_t frame) {
    auto state = std::make_shared<game::types::GameSimulationState>(match.battle().state());
    state->frame_number = frame;
    return server_msg::StateSync{frame, state};
  };
  constexpr std::uint64_t kLargest = ~std::uint64_t{0};
  const std::pair<protocol::ServerMessage, std::uint64_t> cases[] = {
      {server_msg::Frame{{.tick = kLargest}}, 0}, {sync_at(kLargest), 0},
      {server_msg::Tick{.frame = kLargest}, 1},   {server_msg::Tick{.frame = 0}, 1},
      {sync_at(std::uint64_t{1} << 53), 2},       {sync_at(0), 2}};
  std::uint64_t resyncs = 0;
  for (const auto& [message, cost] : cases) {
    match.inject("ann", message);
    match.run(40);
    EXPECT_EQ(match.player("ann").resyncs(), resyncs += cost) << message.tag();
  }
  match.settle();
  expect_agreement(match.player("ann"), match.battle(), resyncs);
}

TEST(OnlinePlay, WithoutAStartingStateTheServersFramesAreShown) {
  HostedBattle battle(duel(), {});
  PredictingPlayer ann("ann", Smoothing::On);
  ann.update({battle.start_message()}, 0.0);
  ASSERT_TRUE(ann.source.stats());

  protocol::ServerMessage start = battle.start_message();
  start.as<server_msg::BattleStart>()->state.reset();
  ann.update({start}, 0.0);
  ann.update(battle.tick(), 0.0);
  EXPECT_FALSE(ann.source.stats());
  EXPECT_EQ(ann.source.input_frame(), 0U);
  EXPECT_EQ(ann.frame(), battle.frame());
}

struct Setting {
  const char* name;
  double round_trip_ms;
  bool is_campaign = false;
};

void PrintTo(const Setting& setting, std::ostream* out) { *out << setting.name; }

// The same play over real sockets and threads. The test ticks the server itself, so a busy machine only slows it down.
class ConnectionInBattle : public testing::TestWithParam<Setting> {
 protected:
  struct Seat {
    PredictingPlayer player;
    GameClient net;
  };

  void SetUp() override {
    const BattleConfig config = GetParam().is_campaign ? campaign_2v2() : duel();
    const auto players = static_cast<std::uint32_t>(config.player_party.size());
    for (const auto& unit : config.player_party) {
      auto net = GameClient::connect(game_url(server_.url(), unit.id), {GetParam().round_trip_ms, 15.0});
      ASSERT_TRUE(net) << net.error();
      net->send(seats_.empty() ? protocol::ClientMessage(client_msg::CreateGame{"match", players})
                               : client_msg::JoinGame{"match"});
      ASSERT_TRUE(eventually([&] { return !net->poll().empty(); }));
      seats_.push_back({{unit.id, Smoothing::On}, std::move(*net)});
    }
    seats_[0].net.send(client_msg::StartBattle{config});
    ASSERT_TRUE(all_reach(0));
  }

  void update_players() {
    for (auto& [player, net] : seats_) {
      for (const auto& message : player.update(net.poll(), net.round_trip_ms())) net.send(message);
    }
  }
  bool all_reach(std::uint64_t frame) {
    return eventually([&] {
      update_players();
      return std::ranges::all_of(seats_, [&](const Seat& seat) { return seat.player.confirmed_state(frame); });
    });
  }
  auto with_battle(const auto& action) {
    return server_.with_games([&](GameServer& games) { return action(games.game_of("ann")->battle.value()); });
  }

  TestServer server_;
  std::vector<Seat> seats_;
};

TEST_P(ConnectionInBattle, ClientsEndEqualToTheServerAndSurviveItsEnd) {
  constexpr int kTicks = 120;
  Masher masher(1);
  for (int tick = 0; tick < kTicks; ++tick) {
    for (const InputSnapshot& input :
         with_battle([&](HostedBattle& battle) { return masher.inputs(battle.battle()); })) {
      std::ranges::find(seats_, input.player_id, [](const Seat& seat) { return seat.player.id; })->player.input = input;
    }
    update_players();
    server_.tick();
    std::this_thread::sleep_for(16ms);
  }
  ASSERT_TRUE(all_reach(kTicks));
  for (const Seat& seat : seats_) with_battle([&](HostedBattle& battle) { expect_agreement(seat.player, battle, 0); });
  EXPECT_GT(seats_[0].player.source.stats()->rollbacks, 0U);

  server_.stop();
  ASSERT_TRUE(eventually([&] { return !seats_[0].net.alive(); }));
  for (int update = 0; update < 50; ++update) update_players();
  EXPECT_EQ(seats_[0].player.frame().tick, kTicks + 12);
}

INSTANTIATE_TEST_SUITE_P(Loopback, ConnectionInBattle,
                         testing::Values(Setting{"Duel0ms", 0.0}, Setting{"Duel100ms", 100.0},
                                         Setting{"Duel150ms", 150.0}, Setting{"Duel400ms", 400.0},
                                         Setting{
                                             .name = "Campaign100ms", .round_trip_ms = 100.0, .is_campaign = true}));

}  // namespace
}  // namespace client::test
