#include "client/tests/support/virtual_match.hpp"

#include "client/src/sources/prediction.hpp"

namespace client::test {

using game::utils::kTickMs;
namespace client_msg = protocol::client_msg;

std::vector<protocol::ClientMessage> PredictingPlayer::update(const std::vector<protocol::ServerMessage>& arrived,
                                                              double round_trip_ms) {
  for (const protocol::ServerMessage& message : arrived) source.handle_server_message(message);
  for (const protocol::ServerFrame& buffered : source.take_buffered_frames()) play_events(buffered);
  if (const protocol::ServerFrame* current = source.current_frame()) play_events(*current);

  input.player_id = id;
  input.frame_number = source.input_frame();
  std::vector<protocol::ClientMessage> outgoing{client_msg::Input{input.frame_number, ++seq_, id, input}};
  source.on_local_input(input);
  input = game::netcode::without_presses(input);

  source.set_round_trip(round_trip_ms);
  source.update(kTickMs);
  std::ranges::move(source.take_outbox(), std::back_inserter(outgoing));
  return outgoing;
}

void PredictingPlayer::play_events(const protocol::ServerFrame& shown) {
  if (std::exchange(last_played_tick_, shown.tick) != shown.tick) played.push_back(shown.events);
}

const game::types::GameSimulationState* PredictingPlayer::confirmed_state(std::uint64_t frame_number) const {
  const auto wanted = static_cast<game::netcode::Frame>(frame_number);
  if (!source.prediction() || source.prediction()->engine().confirmed_frame() < wanted) return nullptr;
  const PredictedBattle::State* state = source.prediction()->engine().snapshot(wanted);
  return state ? &state->simulation : nullptr;
}

VirtualMatch::VirtualMatch(const game::types::BattleConfig& config, FakeLatency latency, BattleRules rules,
                           Smoothing smoothing)
    : latency_(latency),
      server_([this](const std::string& id, const std::string& text) { seat(id).down.push(text, now_ms_); }, rules) {
  const auto request = [&](const std::string& id, const protocol::ClientMessage& message) {
    server_.receive(id, protocol::to_json(message));
  };
  std::uint32_t seed = 1;
  for (const game::types::BattleUnitConfig& unit : config.player_party) {
    seats_.push_back({{unit.id, smoothing}, {latency, seed++}, {latency, seed++}});
    if (seats_.size() == 1) {
      request(unit.id, client_msg::CreateGame{"match", static_cast<std::uint32_t>(config.player_party.size())});
    } else {
      request(unit.id, client_msg::JoinGame{"match"});
    }
  }
  request(seats_.front().player.id, client_msg::StartBattle{config});
  while (!std::ranges::all_of(seats_, [](const Seat& each) { return each.player.source.prediction(); })) run();
}

VirtualMatch::Seat& VirtualMatch::seat(const std::string& id) {
  return *std::ranges::find(seats_, id, [](const Seat& each) { return each.player.id; });
}

void VirtualMatch::inject(const std::string& id, const protocol::ServerMessage& message) {
  seat(id).down.push(protocol::to_json(message), now_ms_);
}

void VirtualMatch::update_players() {
  for (auto& [player, up, down] : seats_) {
    std::vector<protocol::ServerMessage> arrived;
    while (const auto text = down.pop_due(now_ms_)) {
      arrived.push_back(protocol::from_json<protocol::ServerMessage>(*text).value());
    }
    for (const auto& message : player.update(arrived, latency_.round_trip_ms)) up.push(to_json(message), now_ms_);
  }
  now_ms_ += kTickMs;
  for (auto& [player, up, down] : seats_) {
    while (const auto text = up.pop_due(now_ms_)) server_.receive(player.id, *text);
  }
}

void VirtualMatch::run(int ticks) {
  for (int i = 0; i < ticks; ++i) {
    update_players();
    server_.tick();
  }
}

void VirtualMatch::settle() {
  constexpr double kCatchUpMs = 100.0;
  const double until_ms = now_ms_ + latency_.round_trip_ms + 2.0 * latency_.jitter_ms + kCatchUpMs;
  while (now_ms_ < until_ms) update_players();
}

}  // namespace client::test
