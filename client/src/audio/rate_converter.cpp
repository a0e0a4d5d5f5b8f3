#include "client/src/audio/rate_converter.hpp"

#include <soxr.h>

#include <cmath>

namespace client::audio {

// libsoxr's low quality: a filter of 16 bits of precision whose band rolls off early, 0.1 to 0.2 ms a second of mono
// and 0.2 to 0.6 ms of stereo between MPEG rates, a sixth to a half less than its medium quality, which cleans no
// more that a game's sound needs; its cubic quality is no cheaper where a rate is raised, and lets tones above the
// lower rate's band fold back into it where one is lowered. Setting it up takes 0.06 ms on the mean, 0.7 ms at most,
// once a stream. Without dither, so that the same frames convert to the same samples each time.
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

void RateConverter::convert(std::span<const std::int16_t> in, std::vector<std::int16_t>& out) {
  if (in.empty()) return;
  take(in.data(), in.size() / channels_, out);
}

void RateConverter::finish(std::vector<std::int16_t>& out) { take(nullptr, 0, out); }

// libsoxr takes all of the input once there is room for what it makes; a null input ends the signal, and gives what
// is held back until it gives nothing more.
void RateConverter::take(const std::int16_t* in, std::size_t frames, std::vector<std::int16_t>& out) {
  constexpr std::size_t kSlack = 1024;  // frames of room past what the ratio makes, for what was held back
  const std::size_t room = static_cast<std::size_t>(std::ceil(static_cast<double>(frames) * ratio_)) + kSlack;
  for (std::size_t taken = 0;;) {
    const std::size_t at = out.size();
    out.resize(at + room * channels_);
    std::size_t used = 0;
    std::size_t given = 0;
    const soxr_error_t error = soxr_process(handle_, in == nullptr ? nullptr : in + taken * channels_, frames - taken,
                                            &used, out.data() + at, room, &given);
    out.resize(at + given * channels_);
    taken += used;
    const bool done = in == nullptr ? given == 0 : taken >= frames && given < room;
    if (error != nullptr || done || (used == 0 && given == 0)) return;
  }
}

}  // namespace client::audio
