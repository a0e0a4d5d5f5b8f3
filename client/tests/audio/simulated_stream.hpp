// A track played as the game's stream plays it, 60 updates a second, through the same feed, on a device that holds two
// blocks and plays an update's time of them between updates: what it is given, and what the filling cost.
#pragma once

#include <algorithm>
#include <chrono>
#include <deque>
#include <vector>

#include "client/src/audio/block_feed.hpp"

namespace client::test {

class SimulatedStream final : public audio::BlockFeed::Stream {
 public:
  explicit SimulatedStream(audio::LoopingTrack& track)
      : track_(track), feed_(track.channels()), played_in_update_(track.rate() / 60) {}

  // One frame of the game: the device plays what it holds for a 60th of a second (none before the first), and the feed
  // gives it what it has played.
  void update() {
    if (updates_ > 0) play(played_in_update_);
    silent_updates_ += static_cast<int>(updates_ > 0 && queued_.empty());
    feed_.feed(track_, *this);
    ++updates_;
  }

  // Every sample given, interleaved, in order, but those that a start dropped before they were played.
  const std::vector<std::int16_t>& given() const { return given_; }
  int silent_updates() const { return silent_updates_; }  // after which the device had nothing left to play
  int most_fills_of_a_block() const { return most_fills_of_a_block_; }
  double slowest_fill_ms() const { return slowest_fill_ms_; }
  int stops() const { return stops_; }

  void start() override {
    // As the device does: a start marks the blocks it holds as played, and what was left of them is never heard.
    for (const std::size_t frames : queued_) given_.resize(given_.size() - frames * track_.channels());
    queued_.clear();
  }
  bool has_room() override { return queued_.size() < 2; }
  std::size_t fill(audio::LoopingTrack& track, std::span<std::int16_t> rest) override {
    const auto began = std::chrono::steady_clock::now();
    const std::size_t frames = track.fill(rest, [&] { ++stops_; });
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - began;
    slowest_fill_ms_ = std::max(slowest_fill_ms_, took.count());
    ++fills_of_block_;
    return frames;
  }
  void give(std::span<const std::int16_t> frames) override {
    given_.insert(given_.end(), frames.begin(), frames.end());
    queued_.push_back(frames.size() / track_.channels());
    most_fills_of_a_block_ = std::max(most_fills_of_a_block_, fills_of_block_);
    fills_of_block_ = 0;
  }

 private:
  void play(std::size_t frames) {
    while (frames > 0 && !queued_.empty()) {
      const std::size_t played = std::min(frames, queued_.front());
      frames -= played;
      queued_.front() -= played;
      if (queued_.front() == 0) queued_.pop_front();
    }
  }

  audio::LoopingTrack& track_;
  audio::BlockFeed feed_;
  std::size_t played_in_update_;    // frames
  std::deque<std::size_t> queued_;  // frames left to play of each block the device holds
  std::vector<std::int16_t> given_;
  int updates_ = 0;
  int silent_updates_ = 0;
  int fills_of_block_ = 0;  // since the device was last given a block
  int most_fills_of_a_block_ = 0;
  double slowest_fill_ms_ = 0;
  int stops_ = 0;
};

}  // namespace client::test
