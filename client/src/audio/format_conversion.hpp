// The conversion of an MPEG file's streams, each in the rate and channel count that libmpg123 gives it in, to the
// file's: a stereo stream mixed down, a mono one spread, the rate converted, and what a read's span cannot take held
// for the next read. It owns the samples held and the rate's converter; it decodes nothing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "client/src/audio/rate_converter.hpp"

namespace client::audio::mpeg {

// A rate and a channel count of interleaved 16-bit samples.
struct Format {
  std::uint32_t rate = 0;
  std::uint32_t channels = 0;  // 1 or 2

  bool operator==(const Format&) const = default;
};

// Streams of one format after another, made into one sound in the file's format. A stereo stream in a mono file gives
// the mean of its two channels, a mono one in a stereo file the same sample to both; the rate is converted in the fewer
// channels of the stream and the file, as one signal from one push to the next, which ends where another rate begins,
// or another count of the channels that it is converted in, or the data end. Samples are held only where the span that
// they are given into is full, and a converter is there only while the stream's rate is not the file's, from the first
// samples pushed at that rate to the end of their signal. Where libsoxr fails, `begin`, `push` and `finish`
// give nothing until a reset; `drain` still gives what is held.
class FormatConversion {
 public:
  // Of streams in the file's format, until `begin` says another.
  explicit FormatConversion(Format file) : file_(file), stream_(file) {}

  // Whether the stream's samples are to be pushed, rather than taken as they are: while its format is not the file's.
  bool converts() const { return stream_ != file_; }

  // Each of these gives samples in the file's format into `out`, as far as it takes them, after those held before them,
  // and holds the rest; it returns the samples written, or none where libsoxr fails.
  // The stream's format from here on: where the signal ends, what the conversion still holds back of it is given.
  std::optional<std::size_t> begin(Format stream, std::span<std::int16_t> out);
  // Samples of the stream, in its format.
  std::optional<std::size_t> push(std::span<const std::int16_t> samples, std::span<std::int16_t> out);
  // The end of the signal, at the end of the data.
  std::optional<std::size_t> finish(std::span<std::int16_t> out);

  // The samples held, into `out` as far as it takes them. The samples written.
  std::size_t drain(std::span<std::int16_t> out);

  // Nothing held, and the signal ended with nothing more given of it, as where a decoder goes back to its first frame.
  // The stream's format stays as it was: libmpg123, opened anew, keeps the format that it gave last, and says nothing
  // of a stream in that format.
  void reset();

 private:
  std::uint32_t converted_channels(Format stream) const { return std::min(stream.channels, file_.channels); }
  std::optional<std::size_t> end_signal(std::span<std::int16_t> out);
  std::size_t give(std::span<const std::int16_t> made, std::span<std::int16_t> out);

  Format file_;
  Format stream_;  // as libmpg123 last said
  // The rate's conversion of the signal, none before its first samples, after its end, or while the rate is the file's.
  std::unique_ptr<RateConverter> converter_;
  bool failed_ = false;              // libsoxr failed, since the last reset
  std::vector<std::int16_t> mixed_;  // of a stereo stream, mixed down to the file's one channel
  std::vector<std::int16_t> held_;   // in the file's format, that no span has taken yet
  std::size_t held_at_ = 0;          // the first sample of `held_` that the next span takes
};

}  // namespace client::audio::mpeg
