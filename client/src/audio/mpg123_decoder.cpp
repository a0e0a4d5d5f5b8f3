// The decoder of MPEG audio: libmpg123, fed the frames that the walk finds, a frame at a time, and nothing else. No
// other file calls libmpg123.
#include <mpg123.h>

#include <cstdint>
#include <span>

#include "client/src/audio/mpeg.hpp"
#include "client/src/audio/mpeg_walk.hpp"

namespace client::audio {
namespace mpeg {
namespace {

// What one read looks through and decodes is bounded by the walk's budget, whatever the file holds. libmpg123 is told
// the one format to give, that of the first run, and converts frames of another rate or channel count to it, as files
// joined end to end hold; it is opened anew where the walk says a stream of its own begins.
class Mpg123Decoder final : public Decoder {
 public:
  explicit Mpg123Decoder(const FrameWalk& walk) : walk_(walk) {}
  Mpg123Decoder(const Mpg123Decoder&) = delete;
  Mpg123Decoder& operator=(const Mpg123Decoder&) = delete;
  ~Mpg123Decoder() override { mpg123_delete(handle_); }

  bool open() {
    [[maybe_unused]] static const int initialized = mpg123_init();
    handle_ = mpg123_new(nullptr, nullptr);
    if (handle_ == nullptr) return false;
    mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    mpg123_format_none(handle_);
    const int layout = walk_.channels() == 1 ? MPG123_MONO : MPG123_STEREO;
    if (mpg123_format(handle_, walk_.rate(), layout, MPG123_ENC_SIGNED_16) != MPG123_OK) return false;
    return rewind();
  }

  std::uint32_t rate() const override { return walk_.rate(); }
  std::uint32_t channels() const override { return walk_.channels(); }

  std::size_t read(std::span<std::int16_t> samples) override {
    paused_ = false;
    const std::size_t frame_bytes = channels() * sizeof(std::int16_t);
    const std::size_t wanted = samples.size() / channels() * frame_bytes;
    auto* into = reinterpret_cast<unsigned char*>(samples.data());
    // Calls that neither give a sample nor ask to be fed, one after another: libmpg123 has stalled.
    constexpr int kMostIdleCalls = 64;
    Budget budget;
    std::size_t given = 0;
    for (int idle = 0; given < wanted && idle < kMostIdleCalls;) {
      std::size_t done = 0;
      const int result = mpg123_read(handle_, into + given, wanted - given, &done);
      given += done;
      idle = done > 0 || result == MPG123_NEED_MORE ? 0 : idle + 1;
      if (result == MPG123_NEED_MORE) {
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
          // The end of the data, unless a first frame still waits to be taken.
          if (nothing_given_ && given == 0 && feed_next_header()) continue;
          break;
        }
        if (frame->begins_stream && mpg123_open_feed(handle_) != MPG123_OK) break;
        if (!feed(frame->bytes)) break;
      } else if (result != MPG123_OK && result != MPG123_NEW_FORMAT) {
        break;
      }
    }
    nothing_given_ = nothing_given_ && given == 0;
    return given / frame_bytes;
  }

  bool paused() const override { return paused_; }

  // Opened anew and fed from the first frame again, which gives what the first time through gave: a seek answers
  // where libmpg123 finds itself, which after frames of another format is not where they began.
  bool rewind() override {
    paused_ = false;
    nothing_given_ = true;
    next_header_fed_ = false;
    walk_.rewind();
    return mpg123_open_feed(handle_) == MPG123_OK;
  }

 private:
  bool feed(std::string_view bytes) {
    return mpg123_feed(handle_, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) == MPG123_OK;
  }

  // libmpg123 takes the first frame it is fed only once it sees where the next one begins, which a file of one frame
  // never shows it: at the end of such a file the first frame's header is fed once more, as the start of a frame that
  // never comes.
  bool feed_next_header() {
    if (next_header_fed_) return false;
    next_header_fed_ = true;
    return feed(walk_.first_header());
  }

  FrameWalk walk_;
  mpg123_handle* handle_ = nullptr;
  bool paused_ = false;
  bool nothing_given_ = true;     // no frame of sound since the first frame
  bool next_header_fed_ = false;  // since the first frame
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
