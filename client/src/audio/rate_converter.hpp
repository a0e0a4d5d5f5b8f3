// The conversion of a stream's frames from its rate to another, for the MPEG streams that a file holds at rates other
// than its first's. No other file calls libsoxr.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

struct soxr;  // libsoxr's converter, which only rate_converter.cpp sees into

namespace client::audio {

// Interleaved 16-bit frames of one rate made into frames of another, in as many channels, a block at a time: what it
// holds back of one block, to filter it with the next, comes out with the next, so that blocks join as one signal.
// Over a whole signal it gives the input's length at the other rate, within a frame.
class RateConverter {
 public:
  // None where libsoxr cannot convert between the two.
  static std::unique_ptr<RateConverter> open(std::uint32_t from_rate, std::uint32_t to_rate, std::uint32_t channels);
  RateConverter(const RateConverter&) = delete;
  RateConverter& operator=(const RateConverter&) = delete;
  ~RateConverter();

  // The frames that `in` makes, as far as they are known yet; they last until the next call. None where libsoxr
  // fails.
  std::optional<std::span<const std::int16_t>> convert(std::span<const std::int16_t> in);
  // The frames that are still held back, as the end of the signal, after which it takes no more; they last until the
  // next call. None where libsoxr fails.
  std::optional<std::span<const std::int16_t>> finish();

 private:
  RateConverter(soxr* handle, double ratio, std::uint32_t channels)
      : handle_(handle), ratio_(ratio), channels_(channels) {}
  std::optional<std::span<const std::int16_t>> take(const std::int16_t* in, std::size_t frames);

  soxr* handle_;
  double ratio_;  // frames given for each frame taken
  std::uint32_t channels_;
  // What one call gives, never cleared: libsoxr writes into it as it is.
  std::unique_ptr<std::int16_t[]> made_;
  std::size_t made_room_ = 0;  // samples
};

}  // namespace client::audio
