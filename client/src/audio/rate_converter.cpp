#include "client/src/audio/rate_converter.hpp"

#include <soxr.h>

#include <algorithm>
#include <cmath>

namespace client::audio {

// libsoxr's low quality, a filter of 16 bits of precision, without dither, so that the same frames convert to the same
// samples each time. Measured side by side in one run, fed a frame's 576 or 1,152 frames at a time, in ms for each
// second of sound, cubic, low and medium quality: 16 to 44.1 kHz 0.26, 0.44 and 0.27 in mono, 0.55, 0.90 and 0.57 in
// stereo; 24 to 44.1 kHz in stereo 0.57, 0.82 and 0.66; 8 to 44.1 kHz in mono 0.27, 0.18 and 0.18; 22.05 to 44.1 kHz
// in stereo 0.56, 0.30 and 0.31; 24 to 48 kHz in mono 0.28, 0.14 and 0.14; 44.1 to 48 kHz in stereo 0.66, 0.93 and
// 0.92; 48 to 44.1 kHz in stereo 0.62, 0.91 and 0.95; 44.1 to 24 kHz in mono 0.16, 0.30 and 0.32; 48 to 16 kHz in mono
// 0.11, 0.16 and 0.17. So the low quality costs no more than the medium one, within 5 %, but where 16 or 24 kHz is
// raised to 44.1, where it costs a quarter to two thirds more; under 1 ms a second everywhere. The cubic quality is
// the cheapest but where 8 kHz is raised to 44.1 or a rate is doubled, and has no filter: a tone above the lower
// rate's band, lowered, comes out at its height (10 kHz from 48 to 16 kHz at 16,000 of 16,000, where the low and
// medium qualities leave 0). Setting the low quality up takes 0.01 to 0.31 ms, once a stream.
std::unique_ptr<RateConverter> RateConverter::open(std::uint32_t from_rate, std::uint32_t to_rate,
                                                   std::uint32_t channels) {
  soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_INT16_I);
  io.flags |= SOXR_NO_DITHER;
  const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_LQ, 0);
  soxr_error_t error = nullptr;
  soxr_t handle = soxr_create(from_rate, to_rate, channels, &error, &io, &quality, nullptr);
  if (handle == nullptr || error != nullptr) {
    soxr_delete(handle);
    return nullptr;
  }
  const double ratio = static_cast<double>(to_rate) / from_rate;
  return std::unique_ptr<RateConverter>(new RateConverter(handle, ratio, channels));
}

RateConverter::~RateConverter() { soxr_delete(handle_); }

std::optional<std::span<const std::int16_t>> RateConverter::convert(std::span<const std::int16_t> in) {
  if (in.empty()) return std::span<const std::int16_t>();
  return take(in.data(), in.size() / channels_);
}

std::optional<std::span<const std::int16_t>> RateConverter::finish() { return take(nullptr, 0); }

// libsoxr takes all of the input once there is room for what it makes; a null input ends the signal, and gives what
// is held back until it gives nothing more. An error of libsoxr's leaves what it made unknown: none of it is given.
std::optional<std::span<const std::int16_t>> RateConverter::take(const std::int16_t* in, std::size_t frames) {
  constexpr std::size_t kSlack = 1024;  // frames of room past what the ratio makes, for what was held back
  const std::size_t room = static_cast<std::size_t>(std::ceil(static_cast<double>(frames) * ratio_)) + kSlack;
  std::size_t made = 0;  // frames
  for (std::size_t taken = 0;;) {
    if ((made + room) * channels_ > made_room_) {
      auto larger = std::make_unique_for_overwrite<std::int16_t[]>((made + room) * channels_);
      std::copy_n(made_.get(), made * channels_, larger.get());
      made_ = std::move(larger);
      made_room_ = (made + room) * channels_;
    }
    std::size_t used = 0;
    std::size_t given = 0;
    const soxr_error_t error = soxr_process(handle_, in == nullptr ? nullptr : in + taken * channels_, frames - taken,
                                            &used, made_.get() + made * channels_, room, &given);
    made += given;
    taken += used;
    if (error != nullptr) return std::nullopt;
    const bool done = in == nullptr ? given == 0 : taken >= frames && given < room;
    if (done || (used == 0 && given == 0)) break;
  }
  return std::span<const std::int16_t>(made_.get(), made * channels_);
}

}  // namespace client::audio
