// Runs any deterministic simulation ahead of a server, and replays it when a predicted input proves wrong.
//
// Frame f is the state after f ticks; the inputs of frame f take it to frame f + 1. See docs/netcode.md.
#pragma once

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "game/src/netcode/input_timeline.hpp"
#include "game/src/utils/arithmetic.hpp"

namespace game::netcode {

template <class Simulation>
concept RollbackSimulation = requires(Simulation simulation, typename Simulation::State state) {
  simulation.save_state(state);
  simulation.load_state(std::as_const(state));
  simulation.tick(std::span<const InputSnapshot>());
};

struct RollbackConfig {
  std::vector<std::string> players;  // in the order in which their inputs apply
  std::string local_player;
  Frame history_frames = 12;  // how far back a replay can start, and so how far ahead the engine may run
};

inline constexpr Frame kInputFrameLead = 2;          // a local input names the frame this far past the current one
inline constexpr Frame kMaxTicksPerUpdate = 8;       // when catching up
inline constexpr Frame kMaxFutureFrames = 128;       // beyond this a fresh state is quicker than catching up
inline constexpr Frame kLastFrame = Frame{1} << 53;  // far beyond any battle, far below any overflow

enum class InputVerdict : std::uint8_t {
  Accepted,
  NeedsState,  // too old, too far ahead, or behind a gap: only a whole state can bring the engine back in step
};

template <RollbackSimulation Simulation>
class RollbackEngine {
 public:
  using State = typename Simulation::State;

  // `simulation` stands at `frame` and must outlive the engine.
  RollbackEngine(Simulation& simulation, RollbackConfig config, Frame frame)
      : simulation_(simulation),
        history_frames_(config.history_frames),
        timeline_(std::move(config.players), std::move(config.local_player), frame),
        history_(static_cast<std::size_t>(history_frames_) + 1),
        first_frame_(frame),
        current_frame_(frame) {
    simulation_.save_state(slot(frame).state);
  }

  Frame current_frame() const { return current_frame_; }
  // The state of this frame and of all before it rests on the server's inputs alone, once any due rollback has run.
  Frame confirmed_frame() const { return timeline_.confirmed_frame(); }
  std::uint64_t rollbacks() const { return rollbacks_; }
  // Null outside the history.
  const State* snapshot(Frame frame) const {
    return frame >= oldest_frame() && frame <= current_frame_ ? &history_[index_of(frame)].state : nullptr;
  }

  void set_local_input(InputSnapshot input) { timeline_.set_local_input(std::move(input)); }
  void set_round_trip(double round_trip_ms) {
    constexpr double kLongestFrames = 64.0;
    round_trip_frames_ = std::lround(utils::bounded(round_trip_ms / utils::kTickMs, 0.0, kLongestFrames));
  }

  // Every player's input for one frame, the local player's echo included.
  InputVerdict receive_remote_input(std::uint64_t frame_number, const utils::OrderedMap<InputSnapshot>& inputs) {
    if (frame_number > static_cast<std::uint64_t>(current_frame_ + kMaxFutureFrames)) return InputVerdict::NeedsState;
    const auto frame = static_cast<Frame>(frame_number);
    if (frame < oldest_frame()) return InputVerdict::NeedsState;
    timeline_.confirm(frame, inputs);
    return frame < confirmed_frame() ? InputVerdict::Accepted : InputVerdict::NeedsState;
  }

  // The first frame that ran with other inputs than it would get now.
  std::optional<Frame> earliest_mismatch() const {
    for (Frame frame = oldest_frame(); frame < current_frame_; ++frame) {
      if (history_[index_of(frame)].inputs != timeline_.inputs_for(frame)) return frame;
    }
    return std::nullopt;
  }

  // Replays from `frame`, which is in the history, back up to the current frame.
  void rollback_and_resimulate(Frame frame) {
    const Frame present = std::exchange(current_frame_, frame);
    simulation_.load_state(slot(frame).state);
    while (current_frame_ < present) run_frame();
    ++rollbacks_;
  }

  // Runs the ticks that `dt_ms` is worth, a few more or fewer when that keeps the lead over the server.
  void advance(double dt_ms) {
    constexpr double kLongestBacklogMs = kMaxTicksPerUpdate * utils::kTickMs;
    backlog_ms_ = utils::bounded(backlog_ms_ + dt_ms, 0.0, kLongestBacklogMs);
    backlog_ms_ = std::fmin(backlog_ms_ + lead_correction_ms(dt_ms), kLongestBacklogMs);
    while (backlog_ms_ >= utils::kTickMs) {
      const bool stalled = !advance_frame();
      backlog_ms_ = stalled ? 0.0 : backlog_ms_ - utils::kTickMs;
    }
  }

  // One new tick, unless the engine is as far ahead as its history can undo.
  bool advance_frame() {
    if (current_frame_ - confirmed_frame() >= history_frames_) return false;
    timeline_.consume_local_input(current_frame_, press_patience());
    run_frame();
    timeline_.forget_before(oldest_frame());
    return true;
  }

  // The simulation has just been given the server's state of `frame`, at most kLastFrame. If that lies in the recent
  // past, it is replayed up to the present, so that play does not jump back.
  void reset_after_sync(Frame frame) {
    const bool predates_history = frame < oldest_frame();
    const Frame present = predates_history ? frame : current_frame_;
    if (predates_history) timeline_.forget_all();
    timeline_.restart_at(frame);
    first_frame_ = current_frame_ = frame;
    simulation_.save_state(slot(frame).state);
    while (current_frame_ < present) run_frame();
  }

 private:
  struct Slot {
    State state;
    FrameInputs inputs;  // that took the state to the next frame
  };

  std::size_t index_of(Frame frame) const { return static_cast<std::size_t>(frame) % history_.size(); }
  Slot& slot(Frame frame) { return history_[index_of(frame)]; }
  Frame oldest_frame() const { return std::max(first_frame_, current_frame_ - history_frames_); }

  void run_frame() {
    FrameInputs& inputs = slot(current_frame_).inputs;
    inputs = timeline_.inputs_for(current_frame_);
    simulation_.tick(inputs);
    simulation_.save_state(slot(++current_frame_).state);
  }

  // A round trip ahead of the newest server tick, an input sent now reaches the server by the frame that it names.
  Frame wanted_lead() const { return std::clamp<Frame>(round_trip_frames_, 1, history_frames_ - 1); }

  Frame press_patience() const {
    constexpr Frame kJitterFrames = 6;
    return std::max<Frame>(round_trip_frames_ - wanted_lead(), 0) + kInputFrameLead + kJitterFrames;
  }

  // Time to add to the backlog. A large lag is made up at once; a small error in either direction is worked off by
  // running slightly fast or slow, and one within the jitter of arriving ticks is left alone.
  double lead_correction_ms(double dt_ms) const {
    constexpr double kToleratedFrames = 1.0;
    constexpr double kLargeLagFrames = 4.0;
    constexpr double kPace = 0.1;
    const auto lead =
        static_cast<double>(current_frame_ - confirmed_frame()) + std::floor(backlog_ms_ / utils::kTickMs);
    const double lag = static_cast<double>(wanted_lead()) - lead;
    if (lag > kLargeLagFrames || lead < 0.0) return lag * utils::kTickMs;
    return std::fabs(lag) > kToleratedFrames ? std::copysign(dt_ms * kPace, lag) : 0.0;
  }

  Simulation& simulation_;
  Frame history_frames_;
  InputTimeline timeline_;
  std::vector<Slot> history_;  // a ring; the slots keep their memory
  Frame first_frame_;          // of the battle, or since the last whole state
  Frame current_frame_;
  Frame round_trip_frames_ = 0;
  double backlog_ms_ = 0.0;
  std::uint64_t rollbacks_ = 0;
};

}  // namespace game::netcode
