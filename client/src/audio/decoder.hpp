// What every sound file's decoder gives, whichever library decodes it: 16-bit frames a block at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace client::audio {

// Interleaved 16-bit frames, as they come out of a decoder: integer samples as libsndfile reads them at 16 bits (the
// high 16 bits of wider ones, 8-bit ones shifted up by 8), floating-point ones scaled by 32,768 and held within 16
// bits, NaN as 0.
class Decoder {
 public:
  virtual ~Decoder() = default;
  virtual std::uint32_t rate() const = 0;
  virtual std::uint32_t channels() const = 0;
  // Up to `samples.size() / channels()` frames; 0 at the end of the data, or where nothing more decodes. A decoder that
  // bounds the work of one read may give fewer, none at all, before its end: then `paused` says so.
  virtual std::size_t read(std::span<std::int16_t> samples) = 0;
  // Whether the last read stopped at the most that one read may do, before the end: the next read goes on.
  virtual bool paused() const { return false; }
  // Back to the first frame; false when that fails.
  virtual bool rewind() = 0;
};

}  // namespace client::audio
