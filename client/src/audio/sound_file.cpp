#include "client/src/audio/sound_file.hpp"

#include <mpg123.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <fmt/format.h>

namespace client::audio {
namespace {

// The bytes of a file, read as a file that ends where they do.
struct Memory {
  std::string_view bytes;
  std::int64_t at = 0;

  std::int64_t size() const { return static_cast<std::int64_t>(bytes.size()); }

  std::size_t read(void* into, std::size_t count) {
    const std::size_t left = at >= size() ? 0 : static_cast<std::size_t>(size() - at);
    const std::size_t taken = std::min(count, left);
    if (taken > 0) std::memcpy(into, bytes.data() + at, taken);
    at += static_cast<std::int64_t>(taken);
    return taken;
  }

  // Anywhere from the start on, the end and beyond included, where reading gives nothing; -1 before the start.
  std::int64_t seek(std::int64_t offset, int whence) {
    std::int64_t from = 0;
    if (whence == SEEK_CUR) from = at;
    if (whence == SEEK_END) from = size();
    if (offset < -from || offset > std::numeric_limits<std::int64_t>::max() - from) return -1;
    at = from + offset;
    return at;
  }
};

std::string no_rate_or_channels(std::uint64_t rate, std::uint64_t channels) {
  return fmt::format("declares {} Hz and {} channels, where a sound has at least 1 of each", rate, channels);
}

class SndfileDecoder final : public Decoder {
 public:
  explicit SndfileDecoder(std::string_view bytes) : memory_{bytes} {}
  SndfileDecoder(const SndfileDecoder&) = delete;
  SndfileDecoder& operator=(const SndfileDecoder&) = delete;
  ~SndfileDecoder() override { close(); }

  bool open() {
    static SF_VIRTUAL_IO io{
        .get_filelen = [](void* data) -> sf_count_t { return static_cast<Memory*>(data)->size(); },
        .seek = [](sf_count_t offset, int whence, void* data) -> sf_count_t {
          return static_cast<Memory*>(data)->seek(offset, whence);
        },
        .read = [](void* into, sf_count_t count, void* data) -> sf_count_t {
          if (count <= 0) return 0;
          return static_cast<sf_count_t>(static_cast<Memory*>(data)->read(into, static_cast<std::size_t>(count)));
        },
        .write = [](const void*, sf_count_t, void*) -> sf_count_t { return 0; },
        .tell = [](void* data) -> sf_count_t { return static_cast<Memory*>(data)->at; },
    };
    close();
    memory_.at = 0;
    info_ = {};
    file_ = sf_open_virtual(&io, SFM_READ, &info_, &memory_);
    return file_ != nullptr;
  }

  std::uint32_t rate() const override { return static_cast<std::uint32_t>(std::max(info_.samplerate, 0)); }
  std::uint32_t channels() const override { return static_cast<std::uint32_t>(std::max(info_.channels, 0)); }

  // Read as floating point and clipped, so that samples of a floating-point file beyond full scale do not wrap around.
  std::size_t read(std::span<std::int16_t> samples) override {
    if (file_ == nullptr || channels() == 0) return 0;
    const std::size_t wanted = samples.size() / channels();
    floats_.resize(wanted * channels());
    const auto frames = static_cast<std::size_t>(
        std::max<sf_count_t>(sf_readf_float(file_, floats_.data(), static_cast<sf_count_t>(wanted)), 0));
    constexpr float kFullScale = 32767.0F;
    for (std::size_t i = 0; i < frames * channels(); ++i) {
      samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(floats_[i], -1.0F, 1.0F) * kFullScale));
    }
    return frames;
  }

  bool rewind() override { return file_ != nullptr && sf_seek(file_, 0, SEEK_SET) == 0; }

 private:
  void close() {
    if (file_ != nullptr) sf_close(file_);
    file_ = nullptr;
  }

  Memory memory_;
  SF_INFO info_{};
  SNDFILE* file_ = nullptr;
  std::vector<float> floats_;
};

class Mpg123Decoder final : public Decoder {
 public:
  explicit Mpg123Decoder(std::string_view bytes) : memory_{bytes} {}
  Mpg123Decoder(const Mpg123Decoder&) = delete;
  Mpg123Decoder& operator=(const Mpg123Decoder&) = delete;
  ~Mpg123Decoder() override {
    if (handle_ != nullptr) {
      mpg123_close(handle_);
      mpg123_delete(handle_);
    }
  }

  bool open() {
    [[maybe_unused]] static const int initialized = mpg123_init();
    handle_ = mpg123_new(nullptr, nullptr);
    if (handle_ == nullptr) return false;
    // 16-bit samples at whatever rate the file has.
    mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    mpg123_format_none(handle_);
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    for (const long rate : std::span(rates, count)) {
      mpg123_format(handle_, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    const auto read = [](void* data, void* into, std::size_t size) -> ssize_t {
      return static_cast<ssize_t>(static_cast<Memory*>(data)->read(into, size));
    };
    const auto seek = [](void* data, off_t offset, int whence) -> off_t {
      return static_cast<off_t>(static_cast<Memory*>(data)->seek(offset, whence));
    };
    if (mpg123_replace_reader_handle(handle_, read, seek, nullptr) != MPG123_OK) return false;
    if (mpg123_open_handle(handle_, &memory_) != MPG123_OK) return false;
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK) return false;
    rate_ = static_cast<std::uint32_t>(std::max(rate, 0L));
    channels_ = static_cast<std::uint32_t>(std::max(channels, 0));
    return true;
  }

  std::uint32_t rate() const override { return rate_; }
  std::uint32_t channels() const override { return channels_; }

  // A change of rate or channels within the file ends it.
  std::size_t read(std::span<std::int16_t> samples) override {
    if (channels_ == 0) return 0;
    const std::size_t frames = samples.size() / channels_;
    constexpr int kMostEmptyReads = 4;  // of a new format, without sound
    for (int tries = 0; tries < kMostEmptyReads; ++tries) {
      std::size_t done = 0;
      const int result = mpg123_read(handle_, samples.data(), frames * channels_ * sizeof(std::int16_t), &done);
      if (done > 0) return done / (channels_ * sizeof(std::int16_t));
      if (result != MPG123_NEW_FORMAT && result != MPG123_OK) return 0;
      if (result == MPG123_NEW_FORMAT && !same_format()) return 0;
    }
    return 0;
  }

  bool rewind() override { return mpg123_seek(handle_, 0, SEEK_SET) == 0; }

 private:
  bool same_format() {
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    return mpg123_getformat(handle_, &rate, &channels, &encoding) == MPG123_OK && rate == static_cast<long>(rate_) &&
           channels == static_cast<int>(channels_);
  }

  Memory memory_;
  mpg123_handle* handle_ = nullptr;
  std::uint32_t rate_ = 0;
  std::uint32_t channels_ = 0;
};

template <typename Opened>
std::expected<std::unique_ptr<Decoder>, std::string> checked(std::unique_ptr<Opened> decoder) {
  if (!decoder->open()) return std::unexpected("");
  if (decoder->rate() == 0 || decoder->channels() == 0) {
    return std::unexpected(no_rate_or_channels(decoder->rate(), decoder->channels()));
  }
  if (decoder->rate() > kMostSoundRate) {
    return std::unexpected(
        fmt::format("plays at {} Hz, more than the {} Hz that a sound may have", decoder->rate(), kMostSoundRate));
  }
  return decoder;
}

std::string mebibytes(std::uint64_t bytes) {
  constexpr double kMebibyteBytes = 1 << 20U;
  return fmt::format("{:.1f} MiB", static_cast<double>(bytes) / kMebibyteBytes);
}

}  // namespace

std::expected<std::unique_ptr<Decoder>, std::string> open_decoder(std::string_view extension, std::string_view bytes) {
  if (extension == ".mp3") return checked(std::make_unique<Mpg123Decoder>(bytes));
  return checked(std::make_unique<SndfileDecoder>(bytes));
}

std::uint64_t converted_bytes(std::uint64_t frames, std::uint32_t rate, std::uint32_t device_rate) {
  constexpr std::uint64_t kFrameBytes = 2 * sizeof(float);
  if (rate == 0) return 0;
  return (frames * device_rate + rate - 1) / rate * kFrameBytes;
}

std::uint64_t loading_bytes(std::uint64_t frames, std::uint32_t rate, std::uint32_t channels,
                            std::uint32_t device_rate) {
  return frames * channels * sizeof(std::int16_t) + converted_bytes(frames, rate, device_rate);
}

std::expected<DecodedSound, std::string> decode_sound(Decoder& decoder, std::uint32_t device_rate,
                                                      std::uint64_t budget) {
  DecodedSound sound{.rate = decoder.rate(), .channels = decoder.channels()};
  if (sound.rate == 0 || sound.channels == 0) return std::unexpected(no_rate_or_channels(sound.rate, sound.channels));
  const std::uint64_t most_frames = kMostSoundSeconds * sound.rate;
  std::vector<std::int16_t> block(std::max<std::size_t>(kBlockSamples / sound.channels, 1) * sound.channels);
  for (std::size_t frames = decoder.read(block); frames > 0; frames = decoder.read(block)) {
    const std::uint64_t total = sound.frames() + frames;
    if (total > most_frames) {
      return std::unexpected(
          fmt::format("decodes to more than {} frames at {} Hz, longer than the {} s that a sound "
                      "may last",
                      most_frames, sound.rate, kMostSoundSeconds));
    }
    const std::uint64_t bytes = loading_bytes(total, sound.rate, sound.channels, device_rate);
    if (bytes > budget) {
      return std::unexpected(
          fmt::format("would take more than {} as decoded and converted, past the {} left of what "
                      "all sounds together may take",
                      mebibytes(bytes), mebibytes(budget)));
    }
    // Grown by no more than the budget allows, rather than doubled past it.
    const std::size_t samples = static_cast<std::size_t>(total) * sound.channels;
    if (samples > sound.samples.capacity()) {
      const std::uint64_t allowed = (budget - bytes) / sizeof(std::int16_t) + samples;
      sound.samples.reserve(
          std::max(samples, static_cast<std::size_t>(std::min<std::uint64_t>(2 * sound.samples.capacity(), allowed))));
    }
    sound.samples.insert(sound.samples.end(), block.begin(),
                         block.begin() + static_cast<std::ptrdiff_t>(frames * sound.channels));
  }
  if (sound.samples.empty()) return std::unexpected("");
  return sound;
}

std::expected<LoopingTrack, std::string> LoopingTrack::open(std::unique_ptr<Decoder> decoder,
                                                            std::size_t most_held_frames) {
  const std::uint32_t rate = decoder->rate();
  const std::uint32_t channels = decoder->channels();
  if (rate == 0 || channels == 0) return std::unexpected(no_rate_or_channels(rate, channels));
  // Read in pieces no larger than a sound's, and never for more than is wanted: some decoders clear the whole of what
  // they are asked for when they give less.
  const std::size_t most_read = most_held_frames + 1;  // one more tells that the track goes on
  const std::size_t piece = std::max<std::size_t>(kBlockSamples / channels, 1);
  std::vector<std::int16_t> start;
  std::size_t frames = 0;
  while (frames < most_read) {
    start.resize(std::min(most_read, frames + piece) * channels);
    const std::size_t read = decoder->read(std::span(start).subspan(frames * channels));
    if (read == 0) break;
    frames += read;
  }
  if (frames == 0) return std::unexpected("no frame of it decodes from its start");
  if (frames <= most_held_frames) {
    start.resize(frames * channels);
    return LoopingTrack(rate, channels, nullptr, std::move(start));
  }
  if (!decoder->rewind()) {
    return std::unexpected(
        fmt::format("goes on past {} frames and its decoder cannot go back to its first frame, which a track must do "
                    "to play again",
                    most_held_frames));
  }
  return LoopingTrack(rate, channels, std::move(decoder), {});
}

LoopingTrack::LoopingTrack(std::uint32_t rate, std::uint32_t channels, std::unique_ptr<Decoder> decoder,
                           std::vector<std::int16_t> held)
    : rate_(rate), channels_(channels), decoder_(std::move(decoder)), held_(std::move(held)) {}

std::size_t LoopingTrack::fill(std::span<std::int16_t> samples, const std::function<void()>& on_stop) {
  const std::size_t wanted = samples.size() / channels_;
  if (held()) return fill_from_memory(samples, wanted);
  std::size_t frames = 0;
  while (!stopped_ && frames < wanted) {
    const std::size_t read = rewind_ ? 0 : decoder_->read(samples.subspan(frames * channels_));
    if (read > 0) {
      frames += read;
      at_start_ = false;
      continue;
    }
    // The end of its data, or a restart asked for: from the first frame again, unless that is where it read nothing.
    rewind_ = false;
    if (at_start_ || !decoder_->rewind()) {
      stopped_ = true;
      on_stop();
    }
    at_start_ = true;
  }
  return frames;
}

std::size_t LoopingTrack::fill_from_memory(std::span<std::int16_t> samples, std::size_t wanted) {
  const std::size_t held_frames = held_.size() / channels_;
  for (std::size_t frames = 0; frames < wanted;) {
    const std::size_t taken = std::min(wanted - frames, held_frames - held_at_);
    std::copy_n(held_.begin() + static_cast<std::ptrdiff_t>(held_at_ * channels_), taken * channels_,
                samples.begin() + static_cast<std::ptrdiff_t>(frames * channels_));
    frames += taken;
    held_at_ = (held_at_ + taken) % held_frames;
  }
  return wanted;
}

void LoopingTrack::restart() {
  held_at_ = 0;
  rewind_ = !at_start_;
}

}  // namespace client::audio
