#include "client/tests/support/hosted_battle.hpp"

#include "client/src/sources/battle_setup.hpp"
#include "game/src/netcode/presses.hpp"
#include "game/src/simulation/campaign/campaign.hpp"
#include "game/src/simulation/deployment.hpp"

namespace client::test {
namespace {

namespace sim = game::simulation;
namespace server_msg = protocol::server_msg;

constexpr sim::Point kLeft{200.0, 250.0};
constexpr sim::Point kRight{400.0, 250.0};

std::vector<sim::Point> spawn_points(const sim::BattleConfig& config) {
  const auto& campaign = config.pvp_campaign_config;
  if (!campaign) return {kLeft, kRight};

  constexpr double kSpacing = 30.0;
  std::vector<sim::Point> points;
  for (const sim::BattleUnitConfig& unit : config.player_party) {
    const bool in_team_a = std::ranges::count(campaign->team_a_player_ids, unit.id) > 0;
    const sim::SpawnCenter& center = campaign->spawn_centers.of(in_team_a ? sim::TeamId::A : sim::TeamId::B);
    points.push_back({center.x, center.y + kSpacing * static_cast<double>(points.size() % 2)});
  }
  return points;
}

}  // namespace

HostedBattle::HostedBattle(sim::BattleConfig config, BattleRules rules)
    : rules_(rules), simulation_(set_up_battle(config, spawn_points(config))) {
  for (const sim::BattleUnitConfig& unit : config.player_party) seats_.insert(unit.id, {});
  if (!config.pvp_campaign_config) set_pvp_players(battle(), seats_.keys());
  add_enemies(battle(), config.enemy_party, {&kRight, 1});
  battle().state.pre_round_countdown = rules.countdown_ticks;
}

void HostedBattle::receive(const std::string& player, const protocol::client_msg::Input& input) {
  if (Seat* seat = seats_.find(player)) seat->waiting.push_back(input);
}

// A late input counts now, and inputs that fall due together are merged, so that no press is lost.
sim::InputSnapshot HostedBattle::take_due_input(Seat& seat) const {
  sim::InputSnapshot due = game::netcode::without_presses(seat.held);
  for (; !seat.waiting.empty(); seat.waiting.pop_front()) {
    protocol::client_msg::Input& next = seat.waiting.front();
    if (rules_.input_timing == InputTiming::AtNamedFrame && next.frame > state().frame_number) break;
    game::netcode::keep_presses(next.input, due);
    due = next.input;
    seat.acknowledged = next.seq.value_or(seat.acknowledged);
  }
  return seat.held = due;
}

std::vector<protocol::ServerMessage> HostedBattle::tick() {
  server_msg::Tick message{.frame = state().frame_number};
  std::vector<sim::InputSnapshot> inputs;
  for (auto&& [player, seat] : seats_) {
    inputs.push_back(message.inputs.insert(player, take_due_input(seat)));
    inputs.back().player_id = player;
  }
  recorder_.tick(simulation_, inputs);
  return {std::move(message), server_msg::Frame{frame()}};
}

protocol::ServerFrame HostedBattle::frame(protocol::WithArena with_arena) const {
  protocol::ServerFrame frame = recorder_.frame(simulation_, with_arena);
  for (const auto& [player, seat] : seats_) frame.input_ack.insert(player, seat.acknowledged);
  // There is no fog here.
  if (frame.pvp_campaign && state().dungeon) {
    for (const auto& room : state().dungeon->dungeon.rooms) frame.pvp_campaign->visible_rooms.push_back(room.id);
  }
  return frame;
}

protocol::SharedState HostedBattle::saved_state() const {
  return std::make_shared<sim::GameSimulationState>(simulation_.save_state());
}

protocol::ServerMessage HostedBattle::start_message() const {
  return server_msg::BattleStart{.server_frame = frame(protocol::WithArena::Yes),
                                 .frame = state().frame_number,
                                 .state = saved_state(),
                                 .player_order = seats_.keys(),
                                 .config = config()};
}

protocol::ServerMessage HostedBattle::sync_message() const {
  return server_msg::StateSync{state().frame_number, saved_state()};
}

}  // namespace client::test
