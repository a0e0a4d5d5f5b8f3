// The decoder of MPEG audio: libmpg123, fed the frames that the walk finds, a frame at a time, and nothing else. No
// other file calls libmpg123.
#include <mpg123.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>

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
    mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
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
      nothing_decoded_ = nothing_decoded_ && decoded == 0;
      idle = done > 0 || result == MPG123_NEED_MORE ? 0 : idle + 1;
      if (result == MPG123_NEW_FORMAT) {
        if (!take_format(out, given)) break;
      } else if (result == MPG123_NEED_MORE) {
        // All that was fed has been given: a stream of its own may begin here.
        if (budget.spent()) {
          paused_ = true;
          break;
        }
        const auto frame = waiting_ ? std::exchange(waiting_, std::nullopt) : walk_.next(budget);
        if (!frame) {
          if (!walk_.at_end()) {
            paused_ = true;
            break;
          }
          // The end of the data, unless a stream's first frame still waits to be taken.
          if (feed_next_header()) continue;
          given += conversion_.finish(out.subspan(given)).value_or(0);
          break;
        }
        if (frame->begins_stream) {
          // The stream before may be one frame that libmpg123 still holds: it is given before the handle is opened
          // anew, which would drop it.
          if (feed_next_header()) {
            waiting_ = frame;
            continue;
          }
          if (!open_stream(frame->free_length)) break;
          begin_stream(frame->bytes);
        } else if (length_untold_ && frame->free_length != 0) {
          // The first frame since a rewind, of free format: libmpg123, fed nothing yet, is opened anew to be told.
          if (!open_stream(frame->free_length)) break;
        }
        length_untold_ = false;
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
    waiting_.reset();
    begin_stream(walk_.first_header());
    conversion_.reset();
    walk_.rewind();
    length_untold_ = true;
    return open_stream(0);
  }

 private:
  // libmpg123 opened anew, for a stream whose free-format frames are `free_length` bytes long, their header included
  // and their padding not, or whose frames say their bit rate (0). Unless told the length, libmpg123 takes it from the
  // first header to the next one of the same channel mode, which is two frames or more where the stereo coding of the
  // first ones differs. It is told the length of a frame past its header and without padding, and adds a slot where a
  // header says so; told -1, as for a stream of a bit rate, it finds the length itself. It takes the length where it
  // is opened.
  bool open_stream(std::size_t free_length) {
    constexpr long kFindsIt = -1;
    const long size = free_length == 0 ? kFindsIt : static_cast<long>(free_length - kFrameHeaderBytes);
    if (mpg123_param(handle_, MPG123_FREEFORMAT_SIZE, size, 0.0) != MPG123_OK) return false;
    return mpg123_open_feed(handle_) == MPG123_OK;
  }

  bool feed(std::string_view bytes) {
    return mpg123_feed(handle_, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) == MPG123_OK;
  }

  // libmpg123 takes the first frame of a stream only once it sees where the next one begins, which a stream of one
  // frame never shows it: at the end of the data, or where another stream begins, the first frame's header is fed once
  // more, as the start of a frame that never comes, where the stream has given no sound.
  bool feed_next_header() {
    if (!nothing_decoded_ || next_header_fed_) return false;
    next_header_fed_ = true;
    return feed(stream_header_);
  }

  // From the frame whose bytes begin a stream on, libmpg123 opened anew before it.
  void begin_stream(std::string_view first) {
    nothing_decoded_ = true;
    next_header_fed_ = false;
    stream_header_ = first.substr(0, kFrameHeaderBytes);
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
  bool length_untold_ = false;      // libmpg123 was opened at a rewind, before the first frame's stream was known
  bool nothing_decoded_ = true;     // libmpg123 has given no sound since the stream began
  bool next_header_fed_ = false;    // since the stream began
  std::string_view stream_header_;  // of the stream's first frame
  std::optional<Frame> waiting_;    // that begins a stream, fed once libmpg123 has given the stream before
  FormatConversion conversion_;     // of the format that libmpg123 gives, as it last said, to the file's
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
