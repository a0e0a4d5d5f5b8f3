#include "client/src/sources/predicted_source.hpp"

#include <cstdlib>

#include "client/src/log.hpp"
#include "client/src/sources/battle_setup.hpp"
#include "client/src/sources/prediction.hpp"

namespace client {

namespace server_msg = protocol::server_msg;

Smoothing smoothing_from_environment() { return std::getenv("SMOOTH_OFF") ? Smoothing::Off : Smoothing::On; }

PredictedFrameSource::PredictedFrameSource(std::string player_id, Interpolation fallback, Smoothing smoothing)
    : player_id_(std::move(player_id)),
      smoothing_(smoothing),
      thin_(fallback),
      log_(std::make_unique<PredictionLog>()) {}

PredictedFrameSource::PredictedFrameSource(PredictedFrameSource&&) noexcept = default;
PredictedFrameSource& PredictedFrameSource::operator=(PredictedFrameSource&&) noexcept = default;
PredictedFrameSource::~PredictedFrameSource() = default;

void PredictedFrameSource::handle_server_message(const protocol::ServerMessage& message) {
  thin_.handle_server_message(message);
  if (const auto* start = message.as<server_msg::BattleStart>()) start_battle(*start);
  if (!prediction_) return;

  if (const auto* tick = message.as<server_msg::Tick>()) prediction_->receive(*tick);
  if (const auto* frame = message.as<server_msg::Frame>()) prediction_->receive(frame->data);
  if (const auto* sync = message.as<server_msg::StateSync>()) prediction_->receive(*sync);
}

void PredictedFrameSource::start_battle(const server_msg::BattleStart& start) {
  prediction_.reset();
  feed_ = {};
  if (!start.config || !start.state || !start.player_order || !Prediction::can_start_from(**start.state)) {
    log_->fallbacks.line("battle_start without config/state/playerOrder — falling back to thin rendering");
    return;
  }
  game::simulation::GameSimulation simulation = set_up_battle(*start.config);
  simulation.load_state(**start.state);
  prediction_ = std::make_unique<Prediction>(
      std::move(simulation), game::netcode::RollbackConfig{.players = *start.player_order, .local_player = player_id_},
      smoothing_, *log_);
  feed_.publish(prediction_->make_frame(thin_.current_frame()));
}

void PredictedFrameSource::on_local_input(const game::types::InputSnapshot& input) {
  if (prediction_) prediction_->set_local_input(input);
}

void PredictedFrameSource::update(double dt_ms) {
  if (!prediction_) {
    thin_.update(dt_ms);
  } else if (prediction_->update(dt_ms, round_trip_ms_)) {
    feed_.publish(prediction_->make_frame(thin_.current_frame()));
  }
}

std::vector<protocol::ServerFrame> PredictedFrameSource::take_buffered_frames() {
  std::vector<protocol::ServerFrame> from_server = thin_.take_buffered_frames();
  if (prediction_) return feed_.take_buffered();
  return from_server;
}

std::vector<protocol::ClientMessage> PredictedFrameSource::take_outbox() {
  if (prediction_ && prediction_->take_state_request()) return {protocol::client_msg::RequestState{}};
  return {};
}

std::optional<PredictionStats> PredictedFrameSource::stats() const {
  return prediction_ ? std::optional(prediction_->stats()) : std::nullopt;
}

std::uint64_t PredictedFrameSource::input_frame() const {
  if (!prediction_) return 0;
  return static_cast<std::uint64_t>(prediction_->engine().current_frame() + game::netcode::kInputFrameLead);
}

}  // namespace client
