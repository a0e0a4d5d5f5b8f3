// The decoder of MPEG audio: libmpg123, fed the frames that the walk finds, a frame at a time, and nothing else. No
// other file calls libmpg123.
#include <mpg123.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "client/src/audio/format_conversion.hpp"
#include "client/src/audio/mpeg.hpp"
#include "client/src/audio/mpeg_walk.hpp"

namespace client::audio {
namespace mpeg {
namespace {

// What one read looks through and decodes is bounded by the walk's budget, whatever the file holds. libmpg123 is
// opened anew where the walk says a stream of its own begins, and gives each stream in its own rate and channel count,
// as it converts some frames of another rate for seconds; a stream in another format than the first run's, as files
// joined end to end hold, is made the file's by the conversion.
class Mpg123Decoder final : public Decoder {
 public:
  explicit Mpg123Decoder(const FrameWalk& walk)
      : walk_(walk), conversion_({.rate = walk_.rate(), .channels = walk_.channels()}) {}
  Mpg123Decoder(const Mpg123Decoder&) = delete;
  Mpg123Decoder& operator=(const Mpg123Decoder&) = delete;
  ~Mpg123Decoder() override { mpg123_delete(handle_); }

  bool open() {
    [[maybe_unused]] static const int initialized = mpg123_init();
    handle_ = mpg123_new(nullptr, nullptr);
    if (handle_ == nullptr) return false;
    // Fed whole frames, libmpg123 decodes each as it is fed, and holds none back to see where the next one begins: a
    // stream of one frame plays, and opening it anew where a stream begins drops nothing. It then takes free-format
    // frames only at the length that it is told, as it is for every free-format stream.
    mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_NO_READAHEAD, 0.0);
    mpg123_format_none(handle_);
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    for (const long stream_rate : std::span(rates, count)) {
      if (mpg123_format(handle_, stream_rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16) != MPG123_OK)
        return false;
    }
    return rewind();
  }

  std::uint32_t rate() const override { return walk_.rate(); }
  std::uint32_t channels() const override { return walk_.channels(); }

  std::size_t read(std::span<std::int16_t> samples) override {
    paused_ = false;
    const std::span<std::int16_t> out = samples.first(samples.size() / channels() * channels());
    std::size_t given = conversion_.drain(out);
    // Calls that neither give a sample nor ask to be fed, one after another: libmpg123 has stalled.
    constexpr int kMostIdleCalls = 64;
    Budget budget;
    for (int idle = 0; given < out.size() && idle < kMostIdleCalls;) {
      // A stream in the file's format is decoded straight into what the caller gives.
      const bool converted = conversion_.converts();
      const std::span<std::int16_t> into = converted ? std::span<std::int16_t>(decoded_) : out.subspan(given);
      std::size_t done = 0;
      const int result = mpg123_read(handle_, reinterpret_cast<unsigned char*>(into.data()), into.size_bytes(), &done);
      const std::size_t decoded = done / sizeof(std::int16_t);
      if (converted) {
        const auto written = conversion_.push(into.first(decoded), out.subspan(given));
        if (!written) break;
        given += *written;
      } else {
        given += decoded;
      }
      idle = done > 0 || result == MPG123_NEED_MORE ? 0 : idle + 1;
      if (result == MPG123_NEW_FORMAT) {
        if (!take_format(out, given)) break;
      } else if (result == MPG123_NEED_MORE) {
        // All that was fed has been given: a stream of its own may begin here.
        if (budget.spent()) {
          paused_ = true;
          break;
        }
        const auto frame = walk_.next(budget);
        if (!frame) {
          if (!walk_.at_end()) {
            paused_ = true;
            break;
          }
          given += conversion_.finish(out.subspan(given)).value_or(0);
          break;
        }
        if (frame->begins_stream && !open_stream(frame->free_length)) break;
        if (!feed(frame->bytes)) break;
      } else if (result != MPG123_OK) {
        break;
      }
    }
    return given / channels();
  }

  bool paused() const override { return paused_; }

  // Opened anew and fed from the first frame again, which gives what the first time through gave: a seek answers
  // where libmpg123 finds itself, which after frames of another format is not where they began.
  bool rewind() override {
    paused_ = false;
    conversion_.reset();
    walk_.rewind();
    return open_stream(walk_.first_free_length());
  }

 private:
  // libmpg123 opened anew, for a stream whose free-format frames are `free_length` bytes long, their header included
  // and their padding not, or whose frames say their bit rate (0). It takes the length as it is opened, past the
  // header, and adds a slot where a header says so; -1 tells it none. Left to find the length, libmpg123 would take it
  // from the first header to the next one of the same channel mode, two frames or more where the stereo coding of the
  // first ones differs; fed whole frames, it finds none.
  bool open_stream(std::size_t free_length) {
    constexpr long kNone = -1;
    const long size = free_length == 0 ? kNone : static_cast<long>(free_length - kFrameHeaderBytes);
    if (mpg123_param(handle_, MPG123_FREEFORMAT_SIZE, size, 0.0) != MPG123_OK) return false;
    return mpg123_open_feed(handle_) == MPG123_OK;
  }

  bool feed(std::string_view bytes) {
    return mpg123_feed(handle_, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) == MPG123_OK;
  }

  // The format that libmpg123 gives from here on. False where libmpg123 says none, or libsoxr fails.
  bool take_format(std::span<std::int16_t> out, std::size_t& given) {
    long stream_rate = 0;
    int stream_channels = 0;
    int encoding = 0;
    if (mpg123_getformat(handle_, &stream_rate, &stream_channels, &encoding) != MPG123_OK) return false;
    if (encoding != MPG123_ENC_SIGNED_16 || stream_rate <= 0 || (stream_channels != 1 && stream_channels != 2))
      return false;
    const Format format{.rate = static_cast<std::uint32_t>(stream_rate),
                        .channels = static_cast<std::uint32_t>(stream_channels)};
    const auto written = conversion_.begin(format, out.subspan(given));
    if (!written) return false;
    given += *written;
    return true;
  }

  static constexpr std::size_t kFrameHeaderBytes = 4;
  // The most that a frame of MPEG audio decodes to: 1,152 frames of sound in stereo.
  static constexpr std::size_t kFrameSamples = 2 * 1152;

  FrameWalk walk_;
  mpg123_handle* handle_ = nullptr;
  bool paused_ = false;
  FormatConversion conversion_;  // of the format that libmpg123 gives, as it last said, to the file's
  std::array<std::int16_t, kFrameSamples> decoded_{};  // of a stream in another format than the file's
};

}  // namespace
}  // namespace mpeg

std::unique_ptr<Decoder> open_mpeg_decoder(std::string_view bytes, std::size_t due) {
  const auto walk = mpeg::FrameWalk::open(bytes, due);
  if (!walk) return nullptr;
  auto decoder = std::make_unique<mpeg::Mpg123Decoder>(*walk);
  if (!decoder->open()) return nullptr;
  return decoder;
}

}  // namespace client::audio
