#include "client/src/audio/format_conversion.hpp"

#include <algorithm>
#include <memory>
#include <utility>

namespace client::audio::mpeg {

namespace format_conversion {
namespace {

// A stereo stream's two channels as their mean.
void mix_down(std::span<const std::int16_t> stereo, std::vector<std::int16_t>& mono) {
  mono.resize(stereo.size() / 2);
  for (std::size_t i = 0; i < mono.size(); ++i)
    mono[i] = static_cast<std::int16_t>((stereo[2 * i] + stereo[2 * i + 1]) / 2);
}

}  // namespace
}  // namespace format_conversion

std::optional<std::size_t> FormatConversion::begin(Format stream, std::span<std::int16_t> out) {
  if (failed_) return std::nullopt;
  // A change between mono and stereo alone may leave the channels that the rate is converted in as they were, and the
  // signal goes on.
  const bool same_signal = stream.rate == stream_.rate && converted_channels(stream) == converted_channels(stream_);
  const std::optional<std::size_t> written = same_signal ? drain(out) : end_signal(out);
  stream_ = stream;
  return written;
}

std::optional<std::size_t> FormatConversion::push(std::span<const std::int16_t> samples, std::span<std::int16_t> out) {
  if (failed_) return std::nullopt;
  std::span<const std::int16_t> made = samples;
  if (!samples.empty() && stream_.channels > file_.channels) {
    format_conversion::mix_down(samples, mixed_);
    made = mixed_;
  }
  if (!samples.empty() && stream_.rate != file_.rate) {
    if (converter_ == nullptr) converter_ = RateConverter::open(stream_.rate, file_.rate, converted_channels(stream_));
    const auto converted = converter_ == nullptr ? std::nullopt : converter_->convert(made);
    if (!converted) {
      failed_ = true;
      return std::nullopt;
    }
    made = *converted;
  }
  return give(made, out);
}

std::optional<std::size_t> FormatConversion::finish(std::span<std::int16_t> out) {
  if (failed_) return std::nullopt;
  return end_signal(out);
}

// What the converter still holds back, as the end of its signal; a signal after it begins with a converter of its own.
std::optional<std::size_t> FormatConversion::end_signal(std::span<std::int16_t> out) {
  if (converter_ == nullptr) return give({}, out);
  const std::unique_ptr<RateConverter> converter = std::move(converter_);
  const auto made = converter->finish();
  if (!made) {
    failed_ = true;
    return std::nullopt;
  }
  return give(*made, out);
}

std::size_t FormatConversion::drain(std::span<std::int16_t> out) {
  const std::size_t written = std::min(held_.size() - held_at_, out.size());
  std::copy_n(held_.begin() + static_cast<std::ptrdiff_t>(held_at_), written, out.begin());
  held_at_ += written;
  if (held_at_ == held_.size()) {
    held_.clear();
    held_at_ = 0;
  }
  return written;
}

void FormatConversion::reset() {
  converter_.reset();
  failed_ = false;
  held_.clear();
  held_at_ = 0;
}

// Samples at the file's rate, in the fewer channels of the stream and the file, after those held: a mono stream is
// spread to the file's two channels here.
std::size_t FormatConversion::give(std::span<const std::int16_t> made, std::span<std::int16_t> out) {
  const std::size_t drained = drain(out);
  out = out.subspan(drained);
  const std::size_t copies = stream_.channels < file_.channels ? 2 : 1;
  const std::size_t written = std::min(made.size(), out.size() / copies);
  const std::span<const std::int16_t> rest = made.subspan(written);
  if (copies == 1) {
    std::ranges::copy(made.first(written), out.begin());
    held_.insert(held_.end(), rest.begin(), rest.end());
    return drained + written;
  }
  for (std::size_t i = 0; i < written; ++i) out[2 * i] = out[2 * i + 1] = made[i];
  const std::size_t held = held_.size();
  held_.resize(held + 2 * rest.size());
  for (std::size_t i = 0; i < rest.size(); ++i) held_[held + 2 * i] = held_[held + 2 * i + 1] = rest[i];
  return drained + 2 * written;
}

}  // namespace client::audio::mpeg
