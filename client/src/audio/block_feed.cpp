#include "client/src/audio/block_feed.hpp"

namespace client::audio {

void BlockFeed::feed(LoopingTrack& track, Stream& stream) {
  if (track.stopped()) return;
  // Started before it is filled: a start marks both blocks as played, so a block filled before it would be filled
  // again over what it held, and the track's first blocks would never be heard.
  if (!started_) stream.start();
  started_ = true;
  // A block that the track could not fill in one go is kept, and filled on in the next update: the stream is given
  // whole blocks, and a short one only once the track has stopped.
  while (stream.has_room() && !track.stopped()) {
    filled_ += stream.fill(track, std::span(block_).subspan(filled_ * channels_));
    if (track.stopped()) started_ = false;
    if (filled_ < kBlockFrames && !track.stopped()) return;
    if (filled_ > 0) stream.give(std::span(block_).first(filled_ * channels_));
    filled_ = 0;
  }
}

void BlockFeed::stop() {
  started_ = false;
  filled_ = 0;
}

}  // namespace client::audio
