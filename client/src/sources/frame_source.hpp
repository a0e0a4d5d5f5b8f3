// Where the battle scene gets its frames: from the server (thin), ahead of it (predicted) or without one (local).
//
// Frames and the arena are lent, not copied: a pointer lasts until the source is next given a message or updated.
#pragma once

#include <variant>

#include "client/src/sources/local_source.hpp"
#include "client/src/sources/predicted_source.hpp"
#include "client/src/sources/thin_source.hpp"

namespace client {

class FrameSource {
 public:
  FrameSource() = default;
  FrameSource(ThinFrameSource source) : source_(std::move(source)) {}
  FrameSource(PredictedFrameSource source) : source_(std::move(source)) {}
  FrameSource(LocalFrameSource source) : source_(std::move(source)) {}

  void handle_server_message(const protocol::ServerMessage& message);
  void on_local_input(const game::types::InputSnapshot& input);
  void update(double dt_ms);

  // The frame to draw, and the frame to react to: they differ by the thin source's interpolation. Null before the
  // first.
  const protocol::ServerFrame* render_frame() const;
  const protocol::ServerFrame* current_frame() const;
  // The frames that came and went since the last call, oldest first. Their events come before the current frame's.
  std::vector<protocol::ServerFrame> take_buffered_frames();
  // The last layout that any frame carried; null until one has.
  const protocol::ArenaState* arena() const;

  // The frame number that the next local input names.
  std::uint64_t input_frame() const { return predicted() ? predicted()->input_frame() : 0; }
  // "thin", "predicted" or "local".
  std::string_view name() const;

  // Null when another source is active.
  LocalFrameSource* local() { return std::get_if<LocalFrameSource>(&source_); }
  const LocalFrameSource* local() const { return std::get_if<LocalFrameSource>(&source_); }
  PredictedFrameSource* predicted() { return std::get_if<PredictedFrameSource>(&source_); }
  const PredictedFrameSource* predicted() const { return std::get_if<PredictedFrameSource>(&source_); }

 private:
  std::variant<ThinFrameSource, PredictedFrameSource, LocalFrameSource> source_;
};

}  // namespace client
