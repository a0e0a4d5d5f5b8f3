#include "client/src/sources/frame_feed.hpp"

#include <utility>

namespace client {
namespace {

// Four seconds. Only a scene that shows no battle falls further behind.
constexpr std::size_t kMostBuffered = 250;

}  // namespace

void FrameFeed::publish(protocol::ServerFrame frame) {
  if (current_ && !current_seen_) {
    // The scene looks for the end of the match in the current frame only.
    frame.match_over = frame.match_over || current_->match_over;
    if (buffered_.size() == kMostBuffered) buffered_.erase(buffered_.begin(), buffered_.begin() + kMostBuffered / 2);
    buffered_.push_back(std::move(*current_));
  }
  current_ = std::move(frame);
  current_seen_ = false;
}

std::vector<protocol::ServerFrame> FrameFeed::take_buffered() {
  current_seen_ = true;
  return std::exchange(buffered_, {});
}

}  // namespace client
