// One battle run ahead of the server: its rollback engine, the check against the server's frames, and the smoothing of
// corrections. See docs/netcode.md.
#pragma once

#include <deque>

#include "client/src/log.hpp"
#include "client/src/sources/divergence.hpp"
#include "client/src/sources/event_ledger.hpp"
#include "client/src/sources/predicted_source.hpp"
#include "client/src/sources/smoothing.hpp"
#include "game/src/netcode/rollback.hpp"
#include "protocol/src/frame_builder.hpp"

namespace client {

// What the engine rolls back: the simulation, and with it the facings and animations, so that another player's special
// move is animated although it is only ever met in a replay.
struct PredictedBattle {
  struct State {
    game::types::GameSimulationState simulation;
    protocol::FrameRecorder recorder;
  };

  game::simulation::GameSimulation simulation;
  protocol::FrameRecorder recorder{};
  EventLedger events{};

  void save_state(State& slot) const;
  void load_state(const State& snapshot);
  void tick(std::span<const game::types::InputSnapshot> inputs);
};

// The lines that the server's messages can cause as often as it sends them, one limiter for each kind.
struct PredictionLog {
  LogLimiter fallbacks{"predict", "battle_starts without a starting state not logged"};
  LogLimiter out_of_step{"predict", "ticks out of step not logged"};
  LogLimiter ignored_syncs{"predict", "ignored state_syncs not logged"};
  LogLimiter reloads{"predict", "state_sync reloads not logged"};
  LogLimiter divergences{"predict", "divergences not logged"};
};

class Prediction {
 public:
  using Engine = game::netcode::RollbackEngine<PredictedBattle>;

  // Whether an engine can run from this state.
  static bool can_start_from(const game::types::GameSimulationState& state);

  // `simulation` holds the server's starting state.
  Prediction(game::simulation::GameSimulation simulation, game::netcode::RollbackConfig config, Smoothing smoothing,
             PredictionLog& log);
  Prediction(const Prediction&) = delete;
  Prediction& operator=(const Prediction&) = delete;

  void receive(const protocol::server_msg::Tick& tick);
  void receive(const protocol::ServerFrame& frame);
  void receive(const protocol::server_msg::StateSync& sync);
  void set_local_input(const game::types::InputSnapshot& input) { engine_.set_local_input(input); }

  // True when the battle looks different afterwards.
  bool update(double dt_ms, double round_trip_ms);
  // The present, with what only the server knows taken from its newest frame, if there is one.
  protocol::ServerFrame make_frame(const protocol::ServerFrame* newest_from_server);
  // True once for each time that the server has to be asked for its state.
  bool take_state_request();

  const Engine& engine() const { return engine_; }
  PredictionStats stats() const { return {engine_.current_frame(), engine_.rollbacks(), resyncs_}; }

 private:
  template <class Correct>
  void smoothly(const Correct& correct);
  void correct_mispredictions();
  void check_divergence();

  PredictionLog& log_;
  PredictedBattle battle_;
  Engine engine_;
  Smoothing smoothing_;
  SmoothingOffsets offsets_;
  std::deque<BodyDigest> unchecked_;  // server frames, oldest first
  std::optional<std::uint64_t> last_shown_tick_;
  bool changed_ = false;  // since the last frame was made
  bool match_over_ = false;
  bool wants_state_ = false;
  double next_request_in_ms_ = 0.0;
  std::uint64_t resyncs_ = 0;
};

}  // namespace client
