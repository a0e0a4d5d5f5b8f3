#include "client/src/sources/frame_source.hpp"

namespace client {

void FrameSource::handle_server_message(const protocol::ServerMessage& message) {
  std::visit([&](auto& source) { source.handle_server_message(message); }, source_);
}

void FrameSource::on_local_input(const game::types::InputSnapshot& input) {
  std::visit([&](auto& source) { source.on_local_input(input); }, source_);
}

void FrameSource::update(double dt_ms) {
  std::visit([&](auto& source) { source.update(dt_ms); }, source_);
}

const protocol::ServerFrame* FrameSource::render_frame() const {
  return std::visit([](const auto& source) { return source.render_frame(); }, source_);
}

const protocol::ServerFrame* FrameSource::current_frame() const {
  return std::visit([](const auto& source) { return source.current_frame(); }, source_);
}

std::vector<protocol::ServerFrame> FrameSource::take_buffered_frames() {
  return std::visit([](auto& source) { return source.take_buffered_frames(); }, source_);
}

const protocol::ArenaState* FrameSource::arena() const {
  return std::visit([](const auto& source) { return source.arena(); }, source_);
}

std::string_view FrameSource::name() const {
  if (local()) return "local";
  return predicted() ? "predicted" : "thin";
}

}  // namespace client
