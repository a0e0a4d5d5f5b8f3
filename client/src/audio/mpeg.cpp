#include "client/src/audio/mpeg.hpp"

#include <mpg123.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

#include "client/src/audio/file_bytes.hpp"

namespace client::audio {
// Named, as the sound files' own private functions are built with these in one unit.
namespace mpeg {
namespace {

// An MPEG audio frame header: what its frame plays, and where the next frame begins.
struct Header {
  std::uint8_t version = 0;  // as coded: 3 MPEG-1, 2 MPEG-2, 0 MPEG 2.5
  std::uint8_t layer = 0;    // as coded: 3 layer I, 2 layer II, 1 layer III
  std::uint32_t rate = 0;
  std::uint32_t channels = 0;
  std::size_t length = 0;  // of the whole frame, its header included; 0 for a free-format frame, which does not say

  // Frames of one stream share their version, layer and rate; the bit rate and the stereo coding change from frame to
  // frame.
  bool agrees_with(const Header& other) const {
    return version == other.version && layer == other.layer && rate == other.rate;
  }
};

// The header that begins at `at`: the sync, and a version, layer, bit rate and rate that exist.
std::optional<Header> header_at(std::string_view bytes, std::size_t at) {
  constexpr std::uint8_t kReservedVersion = 1;
  constexpr std::uint8_t kReservedLayer = 0;
  constexpr std::uint8_t kBadBitRate = 15;
  constexpr std::uint8_t kReservedRate = 3;
  constexpr std::uint8_t kMpeg1 = 3;
  constexpr std::uint8_t kMpeg2 = 2;
  constexpr std::uint8_t kLayer1 = 3;
  constexpr std::uint8_t kLayer3 = 1;
  constexpr std::uint8_t kMono = 3;
  // In kbit/s, by bit rate index: MPEG-1 layers I, II and III, then the other versions' layer I and layers II and III.
  constexpr std::array<std::array<std::uint16_t, 15>, 5> kBitRates{{
      {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
      {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
  }};
  constexpr std::array<std::uint32_t, 3> kMpeg1Rates{44100, 48000, 32000};
  if (at + 4 > bytes.size() || byte_at(bytes, at) != 0xFF) return std::nullopt;
  const std::uint8_t second = byte_at(bytes, at + 1);
  const std::uint8_t third = byte_at(bytes, at + 2);
  const std::uint8_t fourth = byte_at(bytes, at + 3);
  const auto version = static_cast<std::uint8_t>((second >> 3U) & 3U);
  const auto layer = static_cast<std::uint8_t>((second >> 1U) & 3U);
  const auto bit_rate_index = static_cast<std::uint8_t>(third >> 4U);
  const auto rate_index = static_cast<std::uint8_t>((third >> 2U) & 3U);
  if ((second & 0xE0U) != 0xE0U || version == kReservedVersion || layer == kReservedLayer ||
      bit_rate_index == kBadBitRate || rate_index == kReservedRate) {
    return std::nullopt;
  }
  const std::uint32_t rate = kMpeg1Rates.at(rate_index) >> (version == kMpeg1 ? 0U : version == kMpeg2 ? 1U : 2U);
  const std::size_t table = version == kMpeg1 ? 3U - layer : layer == kLayer1 ? 3U : 4U;
  const std::size_t bit_rate = std::size_t{kBitRates.at(table).at(bit_rate_index)} * 1000;
  const std::size_t padding = (third >> 1U) & 1U;
  std::size_t length = 0;
  if (bit_rate == 0) {
    length = 0;
  } else if (layer == kLayer1) {
    length = (12 * bit_rate / rate + padding) * 4;
  } else {
    const std::size_t per_second = layer == kLayer3 && version != kMpeg1 ? 72 : 144;
    length = per_second * bit_rate / rate + padding;
  }
  return Header{.version = version,
                .layer = layer,
                .rate = rate,
                .channels = (fourth >> 6U) == kMono ? 1U : 2U,
                .length = length};
}

constexpr std::size_t kTagHeader = 10;

// Past the ID3v2 tag that begins at `at`, by its size, its footer included; `at` itself where none begins.
std::size_t past_tag(std::string_view bytes, std::size_t at) {
  constexpr std::uint8_t kFooterFlag = 0x10;
  if (!holds_at(bytes, at, "ID3") || at + kTagHeader > bytes.size()) return at;
  std::size_t size = 0;
  for (std::size_t i = 6; i < kTagHeader; ++i) size = (size << 7U) | (byte_at(bytes, at + i) & 0x7FU);
  return at + kTagHeader + size + ((byte_at(bytes, at + 5) & kFooterFlag) != 0 ? kTagHeader : 0);
}

// Where frames end for good: the end of the file, or a tag that only ever follows the last frame (ID3v1, APE).
bool frames_end_at(std::string_view bytes, std::size_t at) {
  return at == bytes.size() || holds_at(bytes, at, "TAG") || holds_at(bytes, at, "APETAGEX");
}

// Whether a run of frames begins at `at`: three headers that follow each other, each where the one before says its
// frame ends, agreeing in version, layer and rate. Bytes that only happen to read as a header seldom say where another
// begins, and almost never twice. Where frames are due, one or two frames that end with the file are a run too, as a
// file of one or two frames holds, and so is a free-format frame, which does not tell where it ends.
bool run_begins(std::string_view bytes, std::size_t at, bool due) {
  constexpr int kRunHeaders = 3;
  const auto first = header_at(bytes, at);
  if (!first) return false;
  if (first->length == 0) return due;
  std::size_t next = at;
  for (int i = 0; i < kRunHeaders; ++i) {
    if (i > 0 && due && frames_end_at(bytes, next)) return true;
    const auto header = header_at(bytes, next);
    if (!header || header->length == 0 || !header->agrees_with(*first)) return false;
    next += header->length;
  }
  return true;
}

// Past the 0xFF bytes from `at` on, as far as `until`. Erased memory reads as such a run, and no header's third byte is
// 0xFF, which would name a bit rate that does not exist: of a run, only its last two bytes may begin a frame.
std::size_t past_syncs(std::string_view bytes, std::size_t at, std::size_t until) {
  constexpr std::uint64_t kAllSyncs = ~std::uint64_t{0};
  std::uint64_t word = kAllSyncs;
  for (; at + sizeof word <= until; at += sizeof word) {
    std::memcpy(&word, bytes.data() + at, sizeof word);
    if (word != kAllSyncs) break;
  }
  while (at < until && byte_at(bytes, at) == 0xFF) ++at;
  return at;
}

// What one read may do, so that a fill takes a small part of a frame whatever the file holds.
struct Budget {
  // Bytes looked through for a frame sync, and syncs checked as the start of a run. memchr passes over bytes with no
  // sync at about 0.1 ns a byte, and a sync costs a check of up to three headers, 30 to 80 ns. 4 MiB of zeros take
  // about 0.5 ms, 4 MiB of random bytes (16,384 syncs, one in 256 bytes) 0.75 ms, and 16,384 syncs that each begin a
  // header, in 64 kB made of them, 1.3 ms. So a tag whose size lies, or a few MiB of zeros or junk, cost a read or two.
  static constexpr std::size_t kMostLookedBytes = std::size_t{4} << 20U;
  static constexpr std::size_t kMostSyncs = std::size_t{1} << 14U;
  // Frames given to libmpg123, which decodes one of 320 kbit/s layer III in about 45 us, 1.5 ms for all: a block of
  // 8,192 frames of sound takes 22 of them at most, of 384 frames of sound each, and the first frame says only what
  // the stream holds.
  static constexpr int kMostFrames = 32;
  // Of a free-format stream, fed as it stands: enough for a block, 20 kB at the highest bit rate for the lowest rate.
  static constexpr std::size_t kMostFedBytes = std::size_t{32} << 10U;

  std::size_t looked = 0;
  std::size_t syncs = 0;
  int frames = 0;
  std::size_t fed = 0;

  bool spent() const {
    return looked >= kMostLookedBytes || syncs >= kMostSyncs || frames >= kMostFrames || fed >= kMostFedBytes;
  }
};

// The first run of frames within 64 kB of where frames are due: a file with none there is not MPEG audio.
std::optional<std::size_t> first_run(std::string_view bytes, std::size_t due) {
  constexpr std::size_t kSearchedBytes = std::size_t{64} << 10U;
  const std::size_t until = std::min(bytes.size(), due + kSearchedBytes);
  for (std::size_t at = due; at < until; ++at) {
    const void* sync = std::memchr(bytes.data() + at, 0xFF, until - at);
    if (sync == nullptr) break;
    at = static_cast<std::size_t>(static_cast<const char*>(sync) - bytes.data());
    if (run_begins(bytes, at, at == due)) return at;
  }
  return std::nullopt;
}

// Fed the frames that the walk finds, a frame at a time, so that what one read looks through and decodes is bounded
// whatever the file holds. libmpg123 is told the one format to give, that of the first run, and converts frames of
// another rate or channel count to it, as files joined end to end hold. A free-format stream is fed as it stands.
class Mpg123Decoder final : public Decoder {
 public:
  Mpg123Decoder(std::string_view bytes, std::size_t first_at, Header first)
      : bytes_(bytes), first_at_(first_at), first_(first) {}
  Mpg123Decoder(const Mpg123Decoder&) = delete;
  Mpg123Decoder& operator=(const Mpg123Decoder&) = delete;
  ~Mpg123Decoder() override { mpg123_delete(handle_); }

  bool open() {
    [[maybe_unused]] static const int initialized = mpg123_init();
    handle_ = mpg123_new(nullptr, nullptr);
    if (handle_ == nullptr) return false;
    // What a free-format stream holds besides its frames is stepped over unread: nothing of its tags is kept, and
    // damage is looked through as far as it goes; the feeding bounds what that costs at a time.
    mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_SKIP_ID3V2, 0.0);
    mpg123_param(handle_, MPG123_RESYNC_LIMIT, -1, 0.0);
    mpg123_format_none(handle_);
    const int layout = first_.channels == 1 ? MPG123_MONO : MPG123_STEREO;
    if (mpg123_format(handle_, first_.rate, layout, MPG123_ENC_SIGNED_16) != MPG123_OK) return false;
    return rewind();
  }

  std::uint32_t rate() const override { return first_.rate; }
  std::uint32_t channels() const override { return first_.channels; }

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
        if (budget.spent()) {
          paused_ = true;
          break;
        }
        const std::string_view piece = first_.length == 0 ? next_piece(budget) : next_frame(budget);
        if (piece.empty()) {
          if (at_ < bytes_.size()) {
            paused_ = true;
            break;
          }
          // The end of the data, unless a first frame still waits to be taken.
          if (nothing_given_ && given == 0 && feed_next_header()) continue;
          break;
        }
        if (mpg123_feed(handle_, reinterpret_cast<const unsigned char*>(piece.data()), piece.size()) != MPG123_OK) {
          break;
        }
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
    at_ = first_at_;
    run_ = first_;
    return mpg123_open_feed(handle_) == MPG123_OK;
  }

 private:
  // The next frame of the run, or of the next run found; empty where the budget ends the looking (then `at_` is short
  // of the end) or at the end of the file. Within a run a frame is taken while its header agrees with the run's and
  // it ends within the file. Where a run ends, the tags of files joined end to end are stepped over by their size: an
  // ID3v1 tag, 128 bytes, and ID3v2 tags.
  std::string_view next_frame(Budget& budget) {
    constexpr std::size_t kId3v1Bytes = 128;
    if (run_) {
      const auto header = header_at(bytes_, at_);
      if (header && header->agrees_with(*run_) && header->length > 0 && header->length <= bytes_.size() - at_) {
        return take(*header, budget);
      }
      run_.reset();
      if (holds_at(bytes_, at_, "TAG") && bytes_.size() - at_ >= kId3v1Bytes) at_ += kId3v1Bytes;
      for (std::size_t past = past_tag(bytes_, at_); past != at_; past = past_tag(bytes_, at_)) {
        at_ = std::min(past, bytes_.size());
      }
    }
    while (at_ < bytes_.size() && !budget.spent()) {
      const std::size_t looked = std::min(bytes_.size() - at_, Budget::kMostLookedBytes - budget.looked);
      const void* sync = std::memchr(bytes_.data() + at_, 0xFF, looked);
      if (sync == nullptr) {
        at_ += looked;
        budget.looked += looked;
        continue;
      }
      const auto found = static_cast<std::size_t>(static_cast<const char*>(sync) - bytes_.data());
      const std::size_t past = past_syncs(bytes_, found, at_ + looked);
      const std::size_t candidate = std::max(found, past - std::min<std::size_t>(past, 2));
      if (past == at_ + looked && past < bytes_.size()) {
        // The run may go on past what this read may look through: the next read goes on from its last two bytes.
        budget.looked = Budget::kMostLookedBytes;
        at_ = candidate;
        break;
      }
      budget.looked += candidate - at_ + 1;
      ++budget.syncs;
      at_ = candidate;
      // Not where frames are due: a run here is three frames at least, each of which says where it ends.
      if (run_begins(bytes_, at_, false)) {
        run_ = header_at(bytes_, at_);
        return take(*run_, budget);
      }
      ++at_;
    }
    return {};
  }

  // The frame of `header` at `at_`, which ends within the file.
  std::string_view take(const Header& header, Budget& budget) {
    const std::string_view frame = bytes_.substr(at_, header.length);
    at_ += header.length;
    ++budget.frames;
    return frame;
  }

  // The next piece of a free-format stream, as it stands.
  std::string_view next_piece(Budget& budget) {
    constexpr std::size_t kFedPiece = std::size_t{4} << 10U;
    const std::string_view piece = bytes_.substr(std::min(at_, bytes_.size()), kFedPiece);
    at_ += piece.size();
    budget.fed += piece.size();
    return piece;
  }

  // libmpg123 takes the first frame it is fed only once it sees where the next one begins, which a file of one frame
  // never shows it: at the end of such a file the first frame's header is fed once more, as the start of a frame that
  // never comes.
  bool feed_next_header() {
    if (next_header_fed_) return false;
    next_header_fed_ = true;
    constexpr std::size_t kHeaderBytes = 4;
    return mpg123_feed(handle_, reinterpret_cast<const unsigned char*>(bytes_.data() + first_at_), kHeaderBytes) ==
           MPG123_OK;
  }

  std::string_view bytes_;
  std::size_t first_at_;
  Header first_;
  mpg123_handle* handle_ = nullptr;
  std::size_t at_ = 0;         // where the walk goes on
  std::optional<Header> run_;  // of the run that `at_` is within; none while a run is looked for
  bool paused_ = false;
  bool nothing_given_ = true;     // no frame of sound since the first frame
  bool next_header_fed_ = false;  // since the first frame
};

}  // namespace
}  // namespace mpeg

std::size_t mpeg_frames_due(std::string_view bytes) {
  using mpeg::past_tag;
  std::size_t at = 0;
  for (std::size_t past = past_tag(bytes, at); past != at; past = past_tag(bytes, at)) at = past;
  while (at < bytes.size() && bytes[at] == '\0') ++at;
  return std::min(at, bytes.size());
}

std::unique_ptr<Decoder> open_mpeg_decoder(std::string_view bytes) {
  const std::size_t due = mpeg_frames_due(bytes);
  const auto at = mpeg::first_run(bytes, due);
  if (!at) return nullptr;
  auto decoder = std::make_unique<mpeg::Mpg123Decoder>(bytes, *at, *mpeg::header_at(bytes, *at));
  if (!decoder->open()) return nullptr;
  return decoder;
}

}  // namespace client::audio
