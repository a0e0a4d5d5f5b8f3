// The events of a predicted battle, gathered so that each is shown exactly once although ticks are replayed.
#pragma once

#include "protocol/src/frame/events.hpp"

namespace client {

class EventLedger {
 public:
  // Hits, damage numbers, deaths and supers: too weighty to show on a guess.
  void add_from_server(const protocol::ServerFrameEvents& events);
  // All the other kinds, from the tick that led to `frame`, whether it ran for the first time or again.
  void add_from_tick(std::uint64_t frame, const protocol::ServerFrameEvents& events);
  // The ticks after `frame` are about to be replayed.
  void rewind_to(std::uint64_t frame);

  // What has not been shown yet.
  protocol::ServerFrameEvents take();

 private:
  // A replay may move an event by some ticks or some distance, so only its kind and name identify it.
  struct Entry {
    std::string_view kind;
    std::string name;
    std::uint64_t frame = 0;
    bool rewound = false;  // it was shown, and the replay has not come across it again
  };

  template <class Event>
  void add_new(std::string_view kind, std::uint64_t frame, const std::vector<Event>& events,
               std::vector<Event>& unshown);

  std::vector<Entry> recent_;
  protocol::ServerFrameEvents unshown_;
};

}  // namespace client
