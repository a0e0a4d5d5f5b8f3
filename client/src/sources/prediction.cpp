#include "client/src/sources/prediction.hpp"

#include "client/src/log.hpp"

namespace client {
namespace {

using game::netcode::Frame;
using game::types::GameSimulationState;

constexpr double kLargestAgreedDifference = 0.001;
constexpr double kRequestRepeatMs = 1000.0;

Frame frame_of(const GameSimulationState& state) { return static_cast<Frame>(state.frame_number); }

void copy_server_knowledge(protocol::ServerFrame& frame, const protocol::ServerFrame& newest) {
  frame.input_ack = newest.input_ack;
  if (!frame.pvp_campaign || !newest.pvp_campaign) return;
  frame.pvp_campaign->visible_rooms = newest.pvp_campaign->visible_rooms;
  frame.pvp_campaign->enemy_presence_rooms = newest.pvp_campaign->enemy_presence_rooms;
  frame.pvp_campaign->flags = newest.pvp_campaign->flags;
}

}  // namespace

void PredictedBattle::save_state(State& slot) const {
  simulation.save_state(slot.simulation);
  slot.recorder = recorder;
}

void PredictedBattle::load_state(const State& snapshot) {
  simulation.load_state(snapshot.simulation);
  recorder = snapshot.recorder;
  events.rewind_to(snapshot.simulation.frame_number);
}

void PredictedBattle::tick(std::span<const game::types::InputSnapshot> inputs) {
  recorder.tick(simulation, inputs);
  events.add_from_tick(simulation.state().frame_number, protocol::extract_events(simulation.tick_result()));
}

bool Prediction::can_start_from(const GameSimulationState& state) {
  return state.frame_number <= static_cast<std::uint64_t>(game::netcode::kLastFrame);
}

Prediction::Prediction(game::simulation::GameSimulation simulation, game::netcode::RollbackConfig config,
                       Smoothing smoothing, PredictionLog& log)
    : log_(log),
      battle_{std::move(simulation)},
      engine_(battle_, std::move(config), frame_of(battle_.simulation.state())),
      smoothing_(smoothing) {}

void Prediction::receive(const protocol::server_msg::Tick& tick) {
  const auto verdict = engine_.receive_remote_input(tick.frame, tick.inputs);
  if (verdict == game::netcode::InputVerdict::Accepted || wants_state_) return;
  log_.out_of_step.line("tick {} is out of step with frame {}", tick.frame, engine_.confirmed_frame());
  wants_state_ = true;
}

void Prediction::receive(const protocol::ServerFrame& frame) {
  battle_.events.add_from_server(frame.events);
  match_over_ = match_over_ || frame.match_over;
  changed_ = true;

  // A frame follows the tick that leads to it, so one from further ahead could never be checked.
  if (frame.tick > static_cast<std::uint64_t>(engine_.confirmed_frame()) + 1) return;
  if (std::ssize(unchecked_) == game::netcode::kMaxFutureFrames) unchecked_.pop_front();
  unchecked_.emplace_back(frame);
}

void Prediction::receive(const protocol::server_msg::StateSync& sync) {
  if (!can_start_from(*sync.state)) {
    log_.ignored_syncs.line("ignoring state_sync with the state of frame {}", sync.state->frame_number);
    return;
  }
  log_.reloads.line("state_sync at frame {} — hard reload", sync.frame);
  // The ticks that came just ahead of the state have moves to show, and this is the last chance to run them.
  correct_mispredictions();
  const Frame frame = frame_of(*sync.state);
  smoothly([&] {
    // A state from the wire lacks combos and animations. Our own of that frame are the best guess at them.
    if (const PredictedBattle::State* own = engine_.snapshot(frame)) battle_.load_state(*own);
    battle_.simulation.load_state(*sync.state);
    engine_.reset_after_sync(frame);
  });
  unchecked_.clear();
  wants_state_ = false;
  next_request_in_ms_ = 0.0;
  ++resyncs_;
}

bool Prediction::update(double dt_ms, double round_trip_ms) {
  next_request_in_ms_ -= dt_ms;
  correct_mispredictions();
  check_divergence();

  const Frame before = engine_.current_frame();
  engine_.set_round_trip(round_trip_ms);
  engine_.advance(dt_ms);
  offsets_.decay(engine_.current_frame() - before);
  return changed_ || engine_.current_frame() != before;
}

void Prediction::correct_mispredictions() {
  if (const auto mismatch = engine_.earliest_mismatch()) smoothly([&] { engine_.rollback_and_resimulate(*mismatch); });
}

void Prediction::check_divergence() {
  const Frame settled = std::min(engine_.confirmed_frame(), engine_.current_frame());
  for (; !unchecked_.empty() && static_cast<Frame>(unchecked_.front().tick()) <= settled; unchecked_.pop_front()) {
    const BodyDigest& theirs = unchecked_.front();
    const PredictedBattle::State* ours = engine_.snapshot(static_cast<Frame>(theirs.tick()));
    if (!ours || wants_state_) continue;
    const double difference = theirs.distance_to(BodyDigest(ours->simulation));
    if (difference <= kLargestAgreedDifference) continue;
    log_.divergences.line("diverged by {:.4f} at frame {}", difference, theirs.tick());
    wants_state_ = true;
  }
}

bool Prediction::take_state_request() {
  if (!wants_state_ || next_request_in_ms_ > 0.0) return false;
  next_request_in_ms_ = kRequestRepeatMs;
  return true;
}

// Runs a correction, and leaves each unit drawn where it was before.
template <class Correct>
void Prediction::smoothly(const Correct& correct) {
  const SmoothingOffsets::Bodies before = battle_.simulation.state().projections.projections;
  correct();
  changed_ = true;
  if (smoothing_ == Smoothing::On) offsets_.add_correction(before, battle_.simulation.state().projections.projections);
}

protocol::ServerFrame Prediction::make_frame(const protocol::ServerFrame* newest_from_server) {
  protocol::ServerFrame frame = battle_.recorder.frame(battle_.simulation);
  // The scene plays the events of a tick once, so those that turn up late wait for the next tick.
  frame.events = last_shown_tick_ == frame.tick ? protocol::ServerFrameEvents{} : battle_.events.take();
  frame.match_over = match_over_;
  if (newest_from_server) copy_server_knowledge(frame, *newest_from_server);
  offsets_.apply_to(frame);
  last_shown_tick_ = frame.tick;
  changed_ = false;
  return frame;
}

}  // namespace client
