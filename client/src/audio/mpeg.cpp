#include "client/src/audio/mpeg.hpp"

#include <mpg123.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

#include "client/src/audio/end_tags.hpp"
#include "client/src/audio/file_bytes.hpp"

namespace client::audio {
// Named, as the sound files' own private functions are built with these in one unit.
namespace mpeg {
namespace {

// An MPEG audio frame header: what its frame plays, and where the next frame begins.
struct Header {
  std::uint8_t version = 0;  // as coded: 3 MPEG-1, 2 MPEG-2, 0 MPEG 2.5
  std::uint8_t layer = 0;    // as coded: 3 layer I, 2 layer II, 1 layer III
  std::uint8_t mode = 0;     // the channel mode, as coded: 3 mono
  std::uint32_t rate = 0;
  std::uint32_t channels = 0;
  std::size_t length = 0;    // of the whole frame, its header included; 0 for a free-format frame, which does not say
  std::size_t padding = 0;   // of the frame: none, or a slot, 4 bytes in layer I and 1 byte in the others
  std::size_t smallest = 0;  // that a frame of its kind can be: its header, its CRC and its side information

  // Frames of one stream share their version, layer and rate; the bit rate and the stereo coding change from frame to
  // frame.
  bool agrees_with(const Header& other) const {
    return version == other.version && layer == other.layer && rate == other.rate;
  }
};

// Whether the two bytes after a 0xFF byte go on as a header: the rest of the sync, and a version, layer, bit rate and
// rate that exist.
bool goes_on_as_header(std::uint8_t second, std::uint8_t third) {
  constexpr std::uint8_t kReservedVersion = 1;
  constexpr std::uint8_t kReservedLayer = 0;
  constexpr std::uint8_t kBadBitRate = 15;
  constexpr std::uint8_t kReservedRate = 3;
  return (second & 0xE0U) == 0xE0U && ((second >> 3U) & 3U) != kReservedVersion &&
         ((second >> 1U) & 3U) != kReservedLayer && (third >> 4U) != kBadBitRate &&
         ((third >> 2U) & 3U) != kReservedRate;
}

// The header that begins at `at`: the sync, and a version, layer, bit rate and rate that exist.
std::optional<Header> header_at(std::string_view bytes, std::size_t at) {
  constexpr std::uint8_t kMpeg1 = 3;
  constexpr std::uint8_t kMpeg2 = 2;
  constexpr std::uint8_t kLayer1 = 3;
  constexpr std::uint8_t kLayer3 = 1;
  constexpr std::uint8_t kJointStereo = 1;
  constexpr std::uint8_t kMono = 3;
  // In kbit/s, by bit rate index: MPEG-1 layers I, II and III, then the other versions' layer I and layers II and III.
  static constexpr std::array<std::array<std::uint16_t, 15>, 5> kBitRates{{
      {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
      {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
  }};
  static constexpr std::array<std::uint32_t, 3> kMpeg1Rates{44100, 48000, 32000};
  if (at + 4 > bytes.size() || byte_at(bytes, at) != 0xFF) return std::nullopt;
  const std::uint8_t second = byte_at(bytes, at + 1);
  const std::uint8_t third = byte_at(bytes, at + 2);
  const std::uint8_t fourth = byte_at(bytes, at + 3);
  const auto version = static_cast<std::uint8_t>((second >> 3U) & 3U);
  const auto layer = static_cast<std::uint8_t>((second >> 1U) & 3U);
  const auto bit_rate_index = static_cast<std::uint8_t>(third >> 4U);
  const auto rate_index = static_cast<std::uint8_t>((third >> 2U) & 3U);
  if (!goes_on_as_header(second, third)) return std::nullopt;
  const std::uint32_t rate = kMpeg1Rates.at(rate_index) >> (version == kMpeg1 ? 0U : version == kMpeg2 ? 1U : 2U);
  const std::size_t table = version == kMpeg1 ? 3U - layer : layer == kLayer1 ? 3U : 4U;
  const std::size_t bit_rate = std::size_t{kBitRates.at(table).at(bit_rate_index)} * 1000;
  const std::size_t padding = (third >> 1U) & 1U;
  const auto mode = static_cast<std::uint8_t>(fourth >> 6U);
  std::size_t length = 0;
  if (bit_rate > 0) {
    const std::size_t per_second = layer == kLayer3 && version != kMpeg1 ? 72 : 144;
    length = layer == kLayer1 ? (12 * bit_rate / rate + padding) * 4 : per_second * bit_rate / rate + padding;
  }
  // What every frame holds after its header and CRC: in layer III the side information, 17 or 32 bytes in MPEG-1 and
  // 9 or 17 in the others, mono or not; in layer I the 4-bit allocation of each of the 32 bands, for each channel
  // below the bound of joint stereo, which lies at band 4 at the least; in layer II the allocation of the fewest bands
  // that a table codes, 8 bands in 26 bits.
  std::size_t side = 0;
  if (layer == kLayer3) {
    side = version == kMpeg1 ? (mode == kMono ? 17 : 32) : (mode == kMono ? 9 : 17);
  } else if (layer == kLayer1) {
    side = mode == kMono ? 16 : mode == kJointStereo ? 18 : 32;
  } else {
    side = 4;
  }
  const bool crc = (second & 1U) == 0;
  return Header{.version = version,
                .layer = layer,
                .mode = mode,
                .rate = rate,
                .channels = mode == kMono ? 1U : 2U,
                .length = length,
                .padding = padding * (layer == kLayer1 ? 4 : 1),
                .smallest = 4 + (crc ? 2 : 0) + side};
}

// A run of frames: the first one's header, and of a free-format stream, the length of its frames without padding,
// which no header says and the spacing of the first two gives.
struct Run {
  Header first;
  std::size_t free_length = 0;

  // The length of the frame of `header` as a frame of this run; 0 where it is none: a frame of another version, layer
  // or rate, or a free-format frame among others or the other way round.
  std::size_t length_of(const Header& header) const {
    if (!header.agrees_with(first) || (header.length == 0) != (first.length == 0)) return 0;
    return header.length != 0 ? header.length : free_length + header.padding;
  }
};

// A run, and where its first frame begins.
struct RunAt {
  std::size_t at = 0;
  Run run;
};

// The walk's look for a sync, which the look for a free-format frame's end makes too; below, with the walk.
std::size_t next_sync(std::string_view bytes, std::size_t at, std::size_t until, bool free_format);

// Past the ID3v2 tag that begins at `at`, by its size, its footer included; `at` itself where none begins.
std::size_t past_tag(std::string_view bytes, std::size_t at) {
  constexpr std::uint8_t kFooterFlag = 0x10;
  if (!holds_at(bytes, at, "ID3") || at + kId3v2HeaderBytes > bytes.size()) return at;
  const bool footer = (byte_at(bytes, at + 5) & kFooterFlag) != 0;
  return at + kId3v2HeaderBytes + id3v2_size(bytes, at) + (footer ? kId3v2HeaderBytes : 0);
}

// Past the bytes of value `value` from `at` on, as far as `until`, a word at a time where they run long: the zero
// bytes that pad a tag, or the 0xFF bytes that erased memory reads as.
std::size_t past_run(std::string_view bytes, std::size_t at, std::size_t until, std::uint8_t value) {
  const std::uint64_t all = 0x0101'0101'0101'0101U * value;
  std::uint64_t word = all;
  for (; at + sizeof word <= until; at += sizeof word) {
    std::memcpy(&word, bytes.data() + at, sizeof word);
    if (word != all) break;
  }
  while (at < until && byte_at(bytes, at) == value) ++at;
  return at;
}

// Whether only what ends a file follows `at`, where frames are due and one or two frames end at `at`: the tags stacked
// at its end, and before them zero bytes, ID3v2 tags and no more than a few other bytes, such as a line end or stray
// padding. Bytes after a header that only happens to be one hold none of these, as random bytes show: such a header
// begins no run.
bool only_end_follows(std::string_view bytes, std::size_t at) {
  constexpr std::size_t kMostStrayBytes = 16;  // fewer than the shortest frame, 24 bytes
  if (at > bytes.size()) return false;
  const std::size_t tags = end_tags_begin(bytes, at);
  while (true) {
    at = past_run(bytes, at, tags, 0);
    if (at >= tags) return true;
    const std::size_t past = past_tag(bytes, at);
    if (past == at) return tags - at <= kMostStrayBytes;
    if (past > bytes.size()) return false;
    at = past;
  }
}

// Where the free-format frame at `at` of `first` ends: where the next header begins that agrees with it as libmpg123
// looks for one, of the same version, layer, rate and channel mode, and of free format too. None where no such header
// follows, as in text whose first bytes happen to read as a header and hold no second one; where it lies nearer than
// such a frame can end, its header, CRC and side information, as in short pieces of text that each begin so; or
// further than libmpg123 takes a frame to be: MAXFRAMESIZE in its frame.h, 3,456 bytes after the header, bounds both
// its look for the next header and the frames it decodes (guess_freeformat_framesize and decode_header in its parse.c).
std::optional<std::size_t> free_frame_end(std::string_view bytes, std::size_t at, const Header& first) {
  constexpr std::size_t kHeaderBytes = 4;
  constexpr std::size_t kMostFrameBytes = kHeaderBytes + 3456;
  const std::size_t until = std::min(bytes.size(), at + kMostFrameBytes + 1);
  for (std::size_t next = next_sync(bytes, at + 1, until, true); next < until;
       next = next_sync(bytes, next + 1, until, true)) {
    const auto header = header_at(bytes, next);
    if (header && header->length == 0 && header->agrees_with(first) && header->mode == first.mode) {
      if (next - at < first.smallest) break;
      return next;
    }
  }
  return std::nullopt;
}

// The run of frames that begins at `at`, if one does: three headers that follow each other, each where the one before
// says its frame ends, agreeing in version, layer and rate. Bytes that only happen to read as a header seldom say where
// another begins, and almost never twice. A free-format frame does not say where it ends: its frames are
// `free_length` long, without padding, where the stream's frames were found to be so long, as after damage, and
// otherwise as long as the first two headers lie apart. Where frames are due, one or two frames that end the file, or
// that only tags or padding follow, are a run too, as a file of one or two frames holds; of free format, two, as one
// does not show its length.
std::optional<Run> run_at(std::string_view bytes, std::size_t at, bool due, std::size_t free_length) {
  constexpr int kRunHeaders = 3;
  const auto first = header_at(bytes, at);
  if (!first) return std::nullopt;
  Run run{.first = *first, .free_length = first->length == 0 ? free_length : 0};
  if (first->length == 0 && free_length == 0) {
    const auto end = free_frame_end(bytes, at, *first);
    if (!end) return std::nullopt;
    run.free_length = *end - at - first->padding;
  }
  std::size_t next = at;
  for (int i = 0; i < kRunHeaders; ++i) {
    if (i > (first->length > 0 ? 0 : 1) && due && only_end_follows(bytes, next)) return run;
    const auto header = header_at(bytes, next);
    const std::size_t length = header ? run.length_of(*header) : 0;
    if (length == 0) return std::nullopt;
    next += length;
  }
  return run;
}

// The next 0xFF byte from `at` on, short of `until`, whose next two bytes go on as a header; `until` where there is
// none. Most 0xFF bytes in junk begin no header, and where they lie close together, as in quiet 16-bit sound, which
// holds one in every other byte, or in a run of them, they are turned down eight at a time, rather than each found by
// a call of memchr, which costs several times more: a byte can begin a header only where it is 0xFF and the byte two
// on is not of the form 0xFn, which would name a bit rate that does not exist. Nor, unless `free_format`, of the form
// 0x0n: away from where frames are due, a free-format header begins a run only at the length found for the stream's
// frames where they began, and a stream of another kind has none, so that each of 1 MiB of such headers would cost a
// check and answer nothing.
std::size_t next_sync(std::string_view bytes, std::size_t at, std::size_t until, bool free_format) {
  constexpr std::size_t kNear = 64;  // past the last 0xFF byte seen, where memchr is called again
  constexpr std::uint64_t kLow7 = 0x7F7F'7F7F'7F7F'7F7FU;
  constexpr std::uint64_t kHigh = 0x8080'8080'8080'8080U;
  constexpr std::uint64_t kHighNibbles = 0xF0F0'F0F0'F0F0'F0F0U;
  // The high bit of each byte of `word` that is not zero, and of no other.
  const auto nonzero = [](std::uint64_t word) { return (((word & kLow7) + kLow7) | word) & kHigh; };
  const auto begins = [&](std::size_t i) {
    const std::uint8_t third = byte_at(bytes, i + 2);
    return byte_at(bytes, i) == 0xFF && goes_on_as_header(byte_at(bytes, i + 1), third) &&
           (free_format || (third >> 4U) != 0);
  };
  while (at < until) {
    const void* sync = std::memchr(bytes.data() + at, 0xFF, until - at);
    if (sync == nullptr) break;
    at = static_cast<std::size_t>(static_cast<const char*>(sync) - bytes.data());
    for (std::size_t seen = at; at < until && at < seen + kNear;) {
      if (at + 8 > until || at + 10 > bytes.size()) {
        if (begins(at)) return at;
        seen = byte_at(bytes, at) == 0xFF ? at : seen;
        ++at;
        continue;
      }
      std::uint64_t word = 0;
      std::uint64_t later = 0;
      std::memcpy(&word, bytes.data() + at, sizeof word);
      std::memcpy(&later, bytes.data() + at + 2, sizeof later);
      if (word == ~std::uint64_t{0}) {
        // Of a run of 0xFF bytes, as erased memory reads, only the last two may begin a header.
        at = std::max(at, past_run(bytes, at, until, 0xFF) - 2);
        seen = at;
        continue;
      }
      const std::uint64_t syncs = ~nonzero(~word) & kHigh;
      seen = syncs != 0 ? at : seen;
      const std::uint64_t maybe =
          syncs & nonzero(~later & kHighNibbles) & (free_format ? kHigh : nonzero(later & kHighNibbles));
      if (maybe == 0) {
        at += sizeof word;
        continue;
      }
      at += static_cast<std::size_t>(std::countr_zero(maybe)) / 8;
      if (begins(at)) return at;
      ++at;
    }
  }
  return until;
}

// What one read may do, so that a fill takes a small part of a frame whatever the file holds.
struct Budget {
  // Bytes looked through for a frame sync, and syncs that begin a header, each checked as the start of a run. memchr
  // passes over bytes with no sync at about 0.1 ns a byte, and 0xFF bytes that begin no header are turned down at
  // about 0.4 ns a byte where they lie close together: 4 MiB of zeros take about 0.5 ms, 4 MiB of random bytes 1 ms
  // and 4 MiB of quiet 16-bit sound, which holds a 0xFF in every other byte, 2 ms. A sync that begins a header costs
  // a check of up to three headers, 30 to 80 ns, and 16,384 of them, in 64 kB made of them, 1.3 ms. So a tag whose
  // size lies, or a few MiB of zeros or junk, cost a read or two.
  static constexpr std::size_t kMostLookedBytes = std::size_t{4} << 20U;
  static constexpr std::size_t kMostSyncs = std::size_t{1} << 14U;
  // Frames given to libmpg123, which decodes one of 320 kbit/s layer III in about 45 us, 1.5 ms for all: a block of
  // 8,192 frames of sound takes 22 of them at most, of 384 frames of sound each, and the first frame says only what
  // the stream holds.
  static constexpr int kMostFrames = 32;

  std::size_t looked = 0;
  std::size_t syncs = 0;
  int frames = 0;

  bool spent() const { return looked >= kMostLookedBytes || syncs >= kMostSyncs || frames >= kMostFrames; }
};

// The first run of frames within 64 kB of where frames are due: a file with none there is not MPEG audio. A
// free-format run may begin anywhere there, as in a cut file or one behind junk. Each free-format header costs a look
// for the next of its kind, up to 3,460 bytes on, and 64 kB made of them would cost several milliseconds, so no more
// than 256 such headers are looked from: random bytes hold one in 78 kB, and a cut file or one behind junk, none before
// its frames but by such chance.
std::optional<RunAt> first_run(std::string_view bytes, std::size_t due) {
  constexpr std::size_t kSearchedBytes = std::size_t{64} << 10U;
  constexpr int kMostFreeLooks = 256;
  const std::size_t until = std::min(bytes.size(), due + kSearchedBytes);
  int free_looks = 0;
  for (std::size_t at = due; at < until; ++at) {
    const void* sync = std::memchr(bytes.data() + at, 0xFF, until - at);
    if (sync == nullptr) break;
    at = static_cast<std::size_t>(static_cast<const char*>(sync) - bytes.data());
    const auto header = header_at(bytes, at);
    if (!header || (header->length == 0 && free_looks++ >= kMostFreeLooks)) continue;
    if (auto run = run_at(bytes, at, at == due, 0)) return RunAt{.at = at, .run = *run};
  }
  return std::nullopt;
}

// Fed the frames that the walk finds, a frame at a time, so that what one read looks through and decodes is bounded
// whatever the file holds. libmpg123 is told the one format to give, that of the first run, and converts frames of
// another rate or channel count to it, as files joined end to end hold.
class Mpg123Decoder final : public Decoder {
 public:
  Mpg123Decoder(std::string_view bytes, const RunAt& first) : bytes_(bytes), first_at_(first.at), first_(first.run) {}
  Mpg123Decoder(const Mpg123Decoder&) = delete;
  Mpg123Decoder& operator=(const Mpg123Decoder&) = delete;
  ~Mpg123Decoder() override { mpg123_delete(handle_); }

  bool open() {
    [[maybe_unused]] static const int initialized = mpg123_init();
    handle_ = mpg123_new(nullptr, nullptr);
    if (handle_ == nullptr) return false;
    mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    mpg123_format_none(handle_);
    const int layout = first_.first.channels == 1 ? MPG123_MONO : MPG123_STEREO;
    if (mpg123_format(handle_, first_.first.rate, layout, MPG123_ENC_SIGNED_16) != MPG123_OK) return false;
    return rewind();
  }

  std::uint32_t rate() const override { return first_.first.rate; }
  std::uint32_t channels() const override { return first_.first.channels; }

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
        const std::string_view frame = next_frame(budget);
        if (frame.empty()) {
          if (at_ < bytes_.size()) {
            paused_ = true;
            break;
          }
          // The end of the data, unless a first frame still waits to be taken.
          if (nothing_given_ && given == 0 && feed_next_header()) continue;
          break;
        }
        if (mpg123_feed(handle_, reinterpret_cast<const unsigned char*>(frame.data()), frame.size()) != MPG123_OK) {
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
  // The next frame, of the run that `at_` is within or of the next run found; empty where the budget ends the looking
  // (then `at_` is short of the end) or at the end of the file.
  std::string_view next_frame(Budget& budget) {
    if (run_) {
      if (const std::size_t length = length_in_run(); length > 0) return take(length, budget);
      run_.reset();
      step_over_joined_tags();
      if (auto run = free_run_anew()) {
        run_ = *run;
        return take(run_->length_of(run_->first), budget);
      }
    }
    return first_of_next_run(budget);
  }

  // The length of the frame at `at_` as a frame of the run: while its header agrees with the run's and it ends within
  // the file; 0 where the run ends. A free-format frame that no frame of the run follows is the last of its file, or
  // the first of another one joined to it, whose frames have a length of their own, found as at the start of a file.
  std::size_t length_in_run() {
    const auto header = header_at(bytes_, at_);
    std::size_t length = header ? run_->length_of(*header) : 0;
    if (length > 0 && header->length == 0 && !frame_of_run_at(at_ + length)) {
      if (auto run = free_run_anew()) {
        run_ = *run;
        length = run_->length_of(*header);
      }
    }
    return length <= bytes_.size() - at_ ? length : 0;
  }

  // Past the tags of files joined end to end, where a run ends, by their size: an ID3v1 tag, 128 bytes, and ID3v2
  // tags.
  void step_over_joined_tags() {
    constexpr std::size_t kId3v1Bytes = 128;
    if (holds_at(bytes_, at_, "TAG") && bytes_.size() - at_ >= kId3v1Bytes) at_ += kId3v1Bytes;
    for (std::size_t past = past_tag(bytes_, at_); past != at_; past = past_tag(bytes_, at_)) {
      at_ = std::min(past, bytes_.size());
    }
  }

  // The first frame of the next run found from `at_` on, within what the budget lets a read look through; empty where
  // it ends the looking or at the end of the file.
  std::string_view first_of_next_run(Budget& budget) {
    while (at_ < bytes_.size() && !budget.spent()) {
      const std::size_t looked = std::min(bytes_.size() - at_, Budget::kMostLookedBytes - budget.looked);
      const std::size_t found = next_sync(bytes_, at_, at_ + looked, first_.free_length > 0);
      if (found == at_ + looked) {
        at_ += looked;
        budget.looked += looked;
        continue;
      }
      // Of a run of 0xFF bytes, only its last two may begin a header: no header's third byte is 0xFF, which would name
      // a bit rate that does not exist, and an MPEG-1 layer I header without a CRC begins with two.
      const std::size_t past = past_run(bytes_, found, at_ + looked, 0xFF);
      const std::size_t candidate = std::max(found, past - std::min<std::size_t>(past, 2));
      if (past == at_ + looked && past < bytes_.size()) {
        // The run may go on past what this read may look through: the next read goes on from its last two bytes.
        budget.looked = Budget::kMostLookedBytes;
        at_ = candidate;
        break;
      }
      budget.looked += candidate - at_ + 1;
      at_ = candidate;
      // A sync that begins no header is turned down at once, within the bytes looked through; one that does costs the
      // check of up to three headers. Not where frames are due: a run here is three frames at least, each of which
      // says where it ends, or a free-format stream's of the length its frames were found to have.
      if (const auto header = header_at(bytes_, at_)) {
        ++budget.syncs;
        if (auto run = run_at(bytes_, at_, false, first_.free_length)) {
          run_ = *run;
          return take(run_->length_of(*header), budget);
        }
      }
      ++at_;
    }
    return {};
  }

  // A free-format stream of files joined end to end, whose frames have a length of their own, that begins at `at_`,
  // where a run ends: three headers at the spacing of its first two. It is looked for only there, at a cost of one
  // look for a frame's end, 3,460 bytes at most, for each frame taken.
  std::optional<Run> free_run_anew() const {
    const auto header = header_at(bytes_, at_);
    if (!header || header->length != 0) return std::nullopt;
    return run_at(bytes_, at_, false, 0);
  }

  // Whether a frame of the run begins at `at`.
  bool frame_of_run_at(std::size_t at) const {
    const auto header = header_at(bytes_, at);
    return header && run_->length_of(*header) > 0;
  }

  // The frame of `length` bytes at `at_`, which ends within the file.
  std::string_view take(std::size_t length, Budget& budget) {
    const std::string_view frame = bytes_.substr(at_, length);
    at_ += length;
    ++budget.frames;
    return frame;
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
  Run first_;
  mpg123_handle* handle_ = nullptr;
  std::size_t at_ = 0;      // where the walk goes on
  std::optional<Run> run_;  // that `at_` is within; none while a run is looked for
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
  return mpeg::past_run(bytes, std::min(at, bytes.size()), bytes.size(), 0);
}

std::unique_ptr<Decoder> open_mpeg_decoder(std::string_view bytes, std::size_t due) {
  const auto first = mpeg::first_run(bytes, due);
  if (!first) return nullptr;
  auto decoder = std::make_unique<mpeg::Mpg123Decoder>(bytes, *first);
  if (!decoder->open()) return nullptr;
  return decoder;
}

}  // namespace client::audio
