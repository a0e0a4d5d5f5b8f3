// What a music stream is given of its track, and when. The game's stream and every model of it in the tests and the
// benchmark play through this one piece, so that a change in how a stream is filled is seen by all of them. It knows
// nothing of the device: its caller says whether the stream has room, and gives it what it is handed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "client/src/audio/sound_file.hpp"

namespace client::audio {

// Feeds a stream that holds two blocks of a track and is given the next whenever it has played one.
class BlockFeed {
 public:
  // Frames of a block: 0.19 s at 44.1 kHz.
  static constexpr std::size_t kBlockFrames = 8192;

  // The stream that the feed's blocks are given to.
  class Stream {
   public:
    // Begins to play what it is given. A start marks every block it holds as played.
    virtual void start() = 0;
    // Whether it has played a block since it was last given one, and so has room for another.
    virtual bool has_room() = 0;
    // One fill of `rest` from the track, as `LoopingTrack::fill` makes it, with what the caller does when the track
    // stops.
    virtual std::size_t fill(LoopingTrack& track, std::span<std::int16_t> rest) = 0;
    // Interleaved frames: a whole block, or the last frames of a track that has stopped.
    virtual void give(std::span<const std::int16_t> frames) = 0;

   protected:
    Stream() = default;
    Stream(const Stream&) = default;
    Stream& operator=(const Stream&) = default;
    ~Stream() = default;
  };

  explicit BlockFeed(std::uint32_t channels) : channels_(channels), block_(kBlockFrames * channels) {}

  // Once an update while the track is heard: starts the stream when it is not playing, and gives it the blocks it has
  // played, filling at most twice: a fill either leaves its block short, which ends the update, or gives the stream a
  // block, and one given both has no room until it has played one, a block's time later. Does nothing once the track
  // has stopped.
  void feed(LoopingTrack& track, Stream& stream);
  // The next feed starts the stream again, with a block of its own: what was filled of this one is dropped.
  void stop();

 private:
  std::uint32_t channels_;
  std::vector<std::int16_t> block_;
  std::size_t filled_ = 0;  // frames of `block_` filled since the stream was last given one
  bool started_ = false;
};

}  // namespace client::audio
