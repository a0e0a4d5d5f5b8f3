// Shows the server's own frames, with positions interpolated between the last two.
#pragma once

#include "client/src/sources/frame_feed.hpp"
#include "game/src/types/net_input.hpp"
#include "protocol/src/server.hpp"

namespace client {

enum class Interpolation : std::uint8_t { Off, On };

class ThinFrameSource {
 public:
  explicit ThinFrameSource(Interpolation interpolation = Interpolation::On) : interpolation_(interpolation) {}

  void handle_server_message(const protocol::ServerMessage& message);
  void on_local_input(const game::types::InputSnapshot&) {}
  // Advances the interpolation clock.
  void update(double dt_ms);

  const protocol::ServerFrame* render_frame() const { return blended_ ? &*blended_ : current_frame(); }
  const protocol::ServerFrame* current_frame() const { return feed_.current(); }
  std::vector<protocol::ServerFrame> take_buffered_frames() { return feed_.take_buffered(); }
  const protocol::ArenaState* arena() const { return arena_ ? &*arena_ : nullptr; }

 private:
  void receive(const protocol::ServerFrame& frame);

  Interpolation interpolation_;
  FrameFeed feed_;
  std::optional<protocol::ServerFrame> previous_;
  std::optional<protocol::ServerFrame> blended_;  // none when the newest frame is shown as it is
  std::optional<protocol::ArenaState> arena_;
  double clock_ms_ = 0.0;  // since the newest frame arrived
};

}  // namespace client
