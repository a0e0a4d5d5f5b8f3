// The frames that a source has made or received, held until the battle scene has seen each of them once.
#pragma once

#include <optional>
#include <vector>

#include "protocol/src/frame.hpp"

namespace client {

class FrameFeed {
 public:
  // Makes `frame` the current one.
  void publish(protocol::ServerFrame frame);

  const protocol::ServerFrame* current() const { return current_ ? &*current_ : nullptr; }
  // The frames that were replaced before any call of this saw them as current, oldest first.
  std::vector<protocol::ServerFrame> take_buffered();

 private:
  std::optional<protocol::ServerFrame> current_;
  bool current_seen_ = false;
  std::vector<protocol::ServerFrame> buffered_;
};

}  // namespace client
