// Runs the battle ahead of the server, and shows the server's frames when it cannot. See docs/netcode.md.
#pragma once

#include <memory>

#include "client/src/sources/thin_source.hpp"
#include "protocol/src/client.hpp"

namespace client {

class Prediction;
struct PredictionLog;

// Whether a corrected unit glides to its new place or jumps there.
enum class Smoothing : std::uint8_t { Off, On };
// Off when SMOOTH_OFF is set.
Smoothing smoothing_from_environment();

struct PredictionStats {
  std::int64_t frame = 0;  // the rollback engine's current one
  std::uint64_t rollbacks = 0;
  std::uint64_t resyncs = 0;

  bool operator==(const PredictionStats&) const = default;
};

class PredictedFrameSource {
 public:
  explicit PredictedFrameSource(std::string player_id, Interpolation fallback = Interpolation::On,
                                Smoothing smoothing = smoothing_from_environment());
  PredictedFrameSource(PredictedFrameSource&&) noexcept;
  PredictedFrameSource& operator=(PredictedFrameSource&&) noexcept;
  ~PredictedFrameSource();

  void handle_server_message(const protocol::ServerMessage& message);
  void on_local_input(const game::types::InputSnapshot& input);
  void update(double dt_ms);

  const protocol::ServerFrame* render_frame() const { return prediction_ ? feed_.current() : thin_.render_frame(); }
  const protocol::ServerFrame* current_frame() const { return prediction_ ? feed_.current() : thin_.current_frame(); }
  std::vector<protocol::ServerFrame> take_buffered_frames();
  const protocol::ArenaState* arena() const { return thin_.arena(); }

  // Decides how far ahead of the server the battle runs.
  void set_round_trip(double round_trip_ms) { round_trip_ms_ = round_trip_ms; }
  // What has to go to the game server.
  std::vector<protocol::ClientMessage> take_outbox();
  // None while no rollback engine runs.
  std::optional<PredictionStats> stats() const;
  // The frame number that the next local input names; 0 while no rollback engine runs.
  std::uint64_t input_frame() const;
  const Prediction* prediction() const { return prediction_.get(); }

 private:
  void start_battle(const protocol::server_msg::BattleStart& start);

  std::string player_id_;
  Smoothing smoothing_;
  ThinFrameSource thin_;
  std::unique_ptr<PredictionLog> log_;  // outlives each battle, so that a flood of battles is limited too
  std::unique_ptr<Prediction> prediction_;
  FrameFeed feed_;
  double round_trip_ms_ = 0.0;
};

}  // namespace client
