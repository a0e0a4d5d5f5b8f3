#include "client/src/audio/mpeg_walk.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "client/src/audio/end_tags.hpp"
#include "client/src/audio/file_bytes.hpp"
#include "client/src/audio/mpeg.hpp"

namespace client::audio {
namespace mpeg {
namespace {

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

constexpr std::uint8_t kLayer1 = 3;  // as coded

// The padding slot of a frame of `layer`, as coded: 4 bytes in layer I, 1 byte in the others.
constexpr std::size_t padding_slot(std::uint8_t layer) { return layer == kLayer1 ? 4 : 1; }

// The header that begins at `at`: the sync, and a version, layer, bit rate and rate that exist.
std::optional<Header> header_at(std::string_view bytes, std::size_t at) {
  constexpr std::uint8_t kMpeg1 = 3;
  constexpr std::uint8_t kMpeg2 = 2;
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
                .padding = padding * padding_slot(layer),
                .smallest = 4 + (crc ? 2 : 0) + side};
}

// The walk's look for a sync, which the look for a free-format frame's end makes too; below, with the walk.
std::size_t next_sync(std::string_view bytes, std::size_t at, std::size_t until);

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

// What looks for the ends of free-format frames cost: the bytes they read, and the headers of other kinds that they
// passed on the way.
struct Look {
  std::size_t bytes = 0;
  std::size_t headers = 0;
};

// The bits of a free-format header that the next frame of its stream shares, as libmpg123 looks for it: the sync, the
// version, the layer, bit rate index 0, the rate and the channel mode; not the CRC, the padding or the private bit.
constexpr std::uint32_t kFreeStreamBits = 0xFFFE'FCC0U;

// The four bytes at `at`, the first the highest; 0 where they run past the end.
std::uint32_t header_word(std::string_view bytes, std::size_t at) {
  constexpr std::size_t kHeaderBytes = 4;
  if (at + kHeaderBytes > bytes.size()) return 0;
  std::uint32_t word = 0;
  std::memcpy(&word, bytes.data() + at, sizeof word);
  return std::endian::native == std::endian::big ? word : std::byteswap(word);
}

// Where the next header after the free-format one at `at` begins that agrees with it as libmpg123 looks for one, of the
// same version, layer, rate and channel mode, and of free format too, short of `until`; `until` where none does. What
// the look costs is added to `look`.
std::size_t next_agreeing_header(std::string_view bytes, std::size_t at, std::size_t until, Look& look) {
  constexpr std::size_t kHeaderBytes = 4;
  const std::uint32_t wanted = header_word(bytes, at) & kFreeStreamBits;
  for (std::size_t next = next_sync(bytes, at + 1, until); next < until; next = next_sync(bytes, next + 1, until)) {
    if ((header_word(bytes, next) & kFreeStreamBits) == wanted) {
      look.bytes += next + kHeaderBytes - at;
      return next;
    }
    ++look.headers;
  }
  look.bytes += until - std::min(at, until);
  return until;
}

// Where the free-format frame at `at` of `first` ends: where the next header agreeing with it begins. None where no
// such header follows, as in text whose first bytes happen to read as a header and hold no second one; where it lies
// nearer than such a frame can end, its header, CRC and side information, as in short pieces of text that each begin
// so; or further than libmpg123 takes a frame to be: MAXFRAMESIZE in its frame.h, 3,456 bytes after the header, bounds
// both its look for the next header and the frames it decodes (guess_freeformat_framesize and decode_header in its
// parse.c). What the look costs is added to `look`.
std::optional<std::size_t> free_frame_end(std::string_view bytes, std::size_t at, const Header& first, Look& look) {
  constexpr std::size_t kHeaderBytes = 4;
  constexpr std::size_t kMostFrameBytes = kHeaderBytes + 3456;
  const std::size_t until = std::min(bytes.size(), at + kMostFrameBytes + 1);
  const std::size_t next = next_agreeing_header(bytes, at, until, look);
  if (next == until || next - at < first.smallest) return std::nullopt;
  return next;
}

// The header of the kind of the free-format one at `at`, `wanted` of `kFreeStreamBits`, that the next 0xFF byte after
// it begins, where that lies nearer than the `smallest` bytes of such a frame; 0 where none does. Where one does, the
// header at `at` begins no run of a length of its own, as the look for its frame's end would find, reading the same
// bytes at a small part of the cost.
std::size_t crowding_header(std::string_view bytes, std::size_t at, std::uint32_t wanted, std::size_t smallest) {
  const std::size_t until = std::min(at + smallest, bytes.size());
  std::size_t next = at + 1;
  while (next < until && static_cast<std::uint8_t>(bytes[next]) != 0xFF) ++next;
  return next < until && (header_word(bytes, next) & kFreeStreamBits) == wanted ? next : 0;
}

// The bits of a free-format header that the header of the next frame of its run shares, as `Run::length_of` takes it:
// the sync, the version, the layer, bit rate index 0 and the rate.
constexpr std::uint32_t kFreeRunBits = 0xFFFE'FC00U;

// Past the free-format headers from `at` on each of which a header of its kind crowds, as in a run of 4-byte headers,
// and after which no free-format header of its version, layer and rate stands `free_length` bytes on, a padding slot
// more where it says so, where that is not 0: none of them begins a run of a length of its own, nor one of the length
// found for the stream's frames. Each costs the bytes to the next, as the look for its frame's end reads them; at the
// first that is not so. As the start of a run, each would cost a check of 60 ns, and 1 MiB of them, 16 ms: many reads,
// each an update in which the device is given nothing.
std::size_t past_crowded_free_headers(std::string_view bytes, std::size_t at, const Header& first,
                                      std::size_t free_length, Budget& budget) {
  constexpr std::uint8_t kNoCrc = 1;
  constexpr std::uint8_t kPadded = 2;
  constexpr std::size_t kCrcBytes = 2;
  if (first.length != 0 || budget.looked >= Budget::kMostLookedBytes) return at;
  const std::size_t began = at;
  const std::size_t most = std::min(bytes.size(), at + (Budget::kMostLookedBytes - budget.looked));
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::uint32_t wanted = header_word(bytes, at) & kFreeStreamBits;
  // The kind's frames hold the same side information, and a CRC, which each header says whether it has, 2 bytes more;
  // a padded frame is a slot longer.
  const std::size_t without_crc = first.smallest - ((data[at + 1] & kNoCrc) == 0 ? kCrcBytes : 0);
  const std::size_t slot = padding_slot(first.layer);
  // The bytes from a header on that tell whether it is passed over: its frame's least length and the header that may
  // crowd it, and the header where its frame would end at the stream's frame length.
  const std::size_t reach = std::max(without_crc + kCrcBytes, free_length + slot) + 4;
  std::size_t next_try = at;  // where the bytes are next tried for a repetition
  while (at < most) {
    const std::size_t smallest = without_crc + ((data[at + 1] & kNoCrc) == 0 ? kCrcBytes : 0);
    const std::size_t until = std::min(at + smallest, bytes.size());
    std::size_t next = at + 1;
    while (next < until && data[next] != 0xFF) ++next;
    if (next >= until || (header_word(bytes, next) & kFreeStreamBits) != wanted) break;
    if (free_length != 0) {
      const std::size_t frame_end = at + free_length + ((data[at + 2] & kPadded) != 0 ? slot : 0);
      if ((header_word(bytes, frame_end) & kFreeRunBits) == (wanted & kFreeRunBits)) break;
    }
    // Where the bytes repeat with the spacing of the two headers, as in a run of one 4-byte header, each header of the
    // repetition reads what the one before read, and is passed over as it was: a block of them at a time, each block
    // checked to repeat the bytes before it, as far as the last header's reach. Where they do not, they are tried
    // again a block on, so that headers that differ cost no more than a check each.
    const std::size_t spacing = next - at;
    at = next;
    if (at >= next_try) {
      const std::size_t block = (4096 / spacing + 1) * spacing;
      while (at + block <= most && at + block + reach <= bytes.size() &&
             std::memcmp(data + at, data + at - spacing, block + reach) == 0) {
        at += block;
      }
      next_try = at + block;
    }
  }
  budget.looked += at - began;
  return at;
}

// The run of frames that begins at `at`, of `first`, if one does: three headers that follow each other, each where the
// one before says its frame ends, agreeing in version, layer and rate. Bytes that only happen to read as a header
// seldom say where another begins, and almost never twice. A free-format frame does not say where it ends: its frames
// are `free_length` long, without padding, where the stream's frames were found to be so long, as after damage, and
// otherwise as long as the first two headers lie apart, and what the look for the second costs is added to `look`.
// Where frames are due, one or two frames that end the file, or that only tags or padding follow, are a run too, as a
// file of one or two frames holds; of free format, two, as one does not show its length.
std::optional<Run> run_at(std::string_view bytes, std::size_t at, const Header& first, bool due,
                          std::size_t free_length, Look& look) {
  constexpr int kRunHeaders = 3;
  Run run{.first = first, .free_length = first.length == 0 ? free_length : 0};
  if (first.length == 0 && free_length == 0) {
    const auto end = free_frame_end(bytes, at, first, look);
    if (!end) return std::nullopt;
    run.free_length = *end - at - first.padding;
  }
  std::size_t next = at + run.length_of(first);
  for (int i = 1; i < kRunHeaders; ++i) {
    if (i > (first.length > 0 ? 0 : 1) && due && only_end_follows(bytes, next)) return run;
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
// on is not of the form 0xFn, which would name a bit rate that does not exist.
std::size_t next_sync(std::string_view bytes, std::size_t at, std::size_t until) {
  constexpr std::size_t kNear = 64;  // past the last 0xFF byte seen, where memchr is called again
  constexpr std::uint64_t kLow7 = 0x7F7F'7F7F'7F7F'7F7FU;
  constexpr std::uint64_t kHigh = 0x8080'8080'8080'8080U;
  constexpr std::uint64_t kHighNibbles = 0xF0F0'F0F0'F0F0'F0F0U;
  // The high bit of each byte of `word` that is not zero, and of no other.
  const auto nonzero = [](std::uint64_t word) { return (((word & kLow7) + kLow7) | word) & kHigh; };
  const auto begins = [&](std::size_t i) {
    return byte_at(bytes, i) == 0xFF && goes_on_as_header(byte_at(bytes, i + 1), byte_at(bytes, i + 2));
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
      const std::uint64_t maybe = syncs & nonzero(~later & kHighNibbles);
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
    Look look;
    if (auto run = run_at(bytes, at, *header, at == due, 0, look)) return RunAt{.at = at, .run = *run};
  }
  return std::nullopt;
}

}  // namespace

std::optional<FrameWalk> FrameWalk::open(std::string_view bytes, std::size_t due) {
  const auto first = first_run(bytes, due);
  if (!first) return std::nullopt;
  return FrameWalk(bytes, *first);
}

std::string_view FrameWalk::first_header() const {
  constexpr std::size_t kHeaderBytes = 4;
  return bytes_.substr(first_.at, kHeaderBytes);
}

void FrameWalk::rewind() {
  at_ = first_.at;
  run_ = first_.run;
  stream_free_length_ = first_.run.free_length;
}

std::optional<Frame> FrameWalk::next(Budget& budget) {
  if (run_) {
    if (auto frame = next_in_run(budget)) return frame;
    run_.reset();
    step_over_joined_tags();
  }
  return first_of_next_run(budget);
}

// The frame at `at_` as a frame of the run: while its header agrees with the run's and it ends within the file; none
// where the run ends. A free-format frame that no frame of the run follows, or inside which a header of its kind
// begins, is the last of its stream, and a stream whose frames have a length of their own may begin with it, as where
// files are joined end to end, or inside it, as where a file cut inside a frame is joined to another: then the run
// ends there, and the new one is taken. The frames of a stream of half the length of the run's would otherwise be
// taken two at a time, as every other header stands where the run's frames end.
std::optional<Frame> FrameWalk::next_in_run(Budget& budget) {
  const auto header = header_at(bytes_, at_);
  const std::size_t length = header ? run_->length_of(*header) : 0;
  if (length == 0) return std::nullopt;
  if (header->length == 0 && (!frame_of_run_at(at_ + length) || agreeing_header_inside(length, budget))) {
    if (auto run = run_starting_at(at_, *header, budget)) return start(*run, budget);
    if (auto inside = run_inside(at_ + 1, std::min(at_ + length, bytes_.size()), budget)) {
      return start_inside(*inside, budget);
    }
  }
  if (length > bytes_.size() - at_) return std::nullopt;
  return take(length, budget);
}

// Past the tags of files joined end to end, where a run ends, by their size: an ID3v1 tag, 128 bytes, and ID3v2
// tags.
void FrameWalk::step_over_joined_tags() {
  if (id3v1_at(bytes_, at_)) at_ += kId3v1Bytes;
  for (std::size_t past = past_tag(bytes_, at_); past != at_; past = past_tag(bytes_, at_)) {
    at_ = std::min(past, bytes_.size());
  }
}

// The first frame of the next run found from `at_` on, within what the budget lets a read look through; none where it
// ends the looking or at the end of the file.
std::optional<Frame> FrameWalk::first_of_next_run(Budget& budget) {
  while (at_ < bytes_.size() && !budget.spent()) {
    const std::size_t looked = std::min(bytes_.size() - at_, Budget::kMostLookedBytes - budget.looked);
    const std::size_t found = next_sync(bytes_, at_, at_ + looked);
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
    // check of up to three headers, and of free format, the look for the next header of its kind.
    if (const auto header = header_at(bytes_, at_)) {
      if (const std::size_t beyond = past_crowded_free_headers(bytes_, at_, *header, stream_free_length_, budget);
          beyond != at_) {
        at_ = beyond;
        continue;
      }
      ++budget.syncs;
      if (auto run = run_starting_at(at_, *header, budget)) return start(*run, budget);
    }
    ++at_;
  }
  return std::nullopt;
}

// The run that begins at `at`, away from where frames are due: three frames at least, each of which says where it
// ends, or of free format, three headers at the spacing of the first two, whose look is charged to `budget`; failing
// that, three frames of the length found for the stream's free-format frames, which go on so after damage.
std::optional<Run> FrameWalk::run_starting_at(std::size_t at, const Header& header, Budget& budget) const {
  std::optional<Run> run;
  const std::size_t crowding =
      header.length == 0 ? crowding_header(bytes_, at, header_word(bytes_, at) & kFreeStreamBits, header.smallest) : 0;
  if (crowding == 0) {
    Look look;
    run = run_at(bytes_, at, header, false, 0, look);
    budget.looked += look.bytes;
    budget.syncs += look.headers;
  } else {
    budget.looked += crowding - at;
  }
  if (!run && stream_free_length_ > 0) {
    Look look;
    run = run_at(bytes_, at, header, false, stream_free_length_, look);
  }
  return run;
}

// Whether a header agreeing with the free-format one at `at_` begins inside its frame of `length` bytes.
bool FrameWalk::agreeing_header_inside(std::size_t length, Budget& budget) const {
  Look look;
  const std::size_t until = std::min(at_ + length, bytes_.size());
  const bool inside = next_agreeing_header(bytes_, at_, until, look) < until;
  budget.looked += look.bytes;
  budget.syncs += look.headers;
  return inside;
}

// The first run that begins from `from` on, short of `until`, within what the budget lets a read look through.
std::optional<RunAt> FrameWalk::run_inside(std::size_t from, std::size_t until, Budget& budget) const {
  for (std::size_t at = next_sync(bytes_, from, until); at < until && !budget.spent();
       at = next_sync(bytes_, at + 1, until)) {
    budget.looked += 1;
    const auto header = header_at(bytes_, at);
    if (!header) continue;
    ++budget.syncs;
    if (auto run = run_starting_at(at, *header, budget)) return RunAt{.at = at, .run = *run};
  }
  budget.looked += until - std::min(from, until);
  return std::nullopt;
}

bool FrameWalk::frame_of_run_at(std::size_t at) const {
  const auto header = header_at(bytes_, at);
  return header && run_->length_of(*header) > 0;
}

// The first frame of `run`, which begins at `at_`; it begins a stream where its frames are of free format and of
// another length than the free-format frames of the stream before, or that stream had none.
Frame FrameWalk::start(const Run& run, Budget& budget) {
  bool begins_stream = false;
  if (run.first.length == 0) {
    begins_stream = run.free_length != stream_free_length_;
    stream_free_length_ = run.free_length;
  }
  run_ = run;
  return take(run.length_of(run.first), budget, begins_stream);
}

// The first frame of a run that begins inside the frame at `at_`, which it cuts short: a stream of its own, whatever
// the length of its frames, as the frames before it are of a file that was cut there.
Frame FrameWalk::start_inside(const RunAt& inside, Budget& budget) {
  at_ = inside.at;
  stream_free_length_ = 0;
  Frame frame = start(inside.run, budget);
  frame.begins_stream = true;
  return frame;
}

// The frame of `length` bytes at `at_`, which ends within the file.
Frame FrameWalk::take(std::size_t length, Budget& budget, bool begins_stream) {
  const Frame frame{.bytes = bytes_.substr(at_, length), .begins_stream = begins_stream};
  at_ += length;
  ++budget.frames;
  return frame;
}

}  // namespace mpeg

std::size_t mpeg_frames_due(std::string_view bytes) {
  using mpeg::past_tag;
  std::size_t at = 0;
  for (std::size_t past = past_tag(bytes, at); past != at; past = past_tag(bytes, at)) at = past;
  return mpeg::past_run(bytes, std::min(at, bytes.size()), bytes.size(), 0);
}

}  // namespace client::audio
