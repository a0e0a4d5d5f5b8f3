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
constexpr std::uint8_t kLayer3 = 1;
constexpr std::uint8_t kMpeg1 = 3;
constexpr std::size_t kHeaderBytes = 4;

// The four bytes at `at`, the first the highest; 0 where they run past the end.
std::uint32_t header_word(std::string_view bytes, std::size_t at) {
  if (at + kHeaderBytes > bytes.size()) return 0;
  std::uint32_t word = 0;
  std::memcpy(&word, bytes.data() + at, sizeof word);
  return std::endian::native == std::endian::big ? word : std::byteswap(word);
}

// The padding slot of a frame of `layer`, as coded: 4 bytes in layer I, 1 byte in the others.
constexpr std::size_t padding_slot(std::uint8_t layer) { return layer == kLayer1 ? 4 : 1; }

// The header that begins at `at`: the sync, and a version, layer, bit rate and rate that exist.
std::optional<Header> header_at(std::string_view bytes, std::size_t at) {
  constexpr std::uint8_t kMpeg2 = 2;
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
                .smallest = 4 + (crc ? 2 : 0) + side,
                .crc = crc,
                .word = header_word(bytes, at)};
}

// The walk's look for a sync, which the look for a free-format frame's end makes too; below, with the walk.
std::size_t next_sync(std::string_view bytes, std::size_t at, std::size_t until);

// Past the bytes of value `value`, 0 or 0xFF, from `at` on, as far as `until`: the zero bytes that pad a tag, or the
// 0xFF bytes that erased memory reads as. A block of 4 kB at a time is compared with one of that value, as fast as
// memchr passes bytes, a fifth of the time of a word at a time; then a word, then a byte.
std::size_t past_repeated(std::string_view bytes, std::size_t at, std::size_t until, std::uint8_t value) {
  constexpr std::size_t kBlock = 4096;
  const auto filled = [](char with) {
    std::array<char, kBlock> block{};
    block.fill(with);
    return block;
  };
  static const std::array<char, kBlock> kZeros = filled('\0');
  static const std::array<char, kBlock> kOnes = filled('\xFF');
  const std::array<char, kBlock>& block = value == 0 ? kZeros : kOnes;
  while (at + kBlock <= until && std::memcmp(bytes.data() + at, block.data(), kBlock) == 0) at += kBlock;
  const std::uint64_t all = 0x0101'0101'0101'0101U * value;
  std::uint64_t word = all;
  for (; at + sizeof word <= until; at += sizeof word) {
    std::memcpy(&word, bytes.data() + at, sizeof word);
    if (word != all) break;
  }
  while (at < until && byte_at(bytes, at) == value) ++at;
  return at;
}

// Past the copies of the bytes from `at` to `end`, one after another from `end` on, as far as `until`: the copies of a
// tag, or of tags and zero bytes, each of which reads as the one before it, are passed as a run of zero bytes is, a
// block of 4 kB at a time compared with the bytes one copy before it, then a copy at a time.
std::size_t past_copies(std::string_view bytes, std::size_t at, std::size_t end, std::size_t until) {
  const std::size_t size = end - at;
  const std::size_t block = (4096 / size + 1) * size;
  const char* const data = bytes.data();
  while (end + block <= until && std::memcmp(data + end, data + end - size, block) == 0) end += block;
  while (end + size <= until && std::memcmp(data + end, data + end - size, size) == 0) end += size;
  return end;
}

// Past the ID3v2 tags from `at` on, by their sizes, where frames begin: at the start of a file, and where files are
// joined end to end; at most the end of the bytes.
std::size_t past_tags(std::string_view bytes, std::size_t at) {
  for (std::size_t past = id3v2_end(bytes, at); past != at; past = id3v2_end(bytes, at))
    at = std::min(past, bytes.size());
  return at;
}

// Whether only what ends a file follows `at`, where frames are due and one or two frames end at `at`: the tags stacked
// at its end, and before them zero bytes, ID3v2 tags and no more than a few other bytes, such as a line end or stray
// padding. Bytes after a header that only happens to be one hold none of these, as random
// bytes show: such a header begins no run.
bool only_end_follows(std::string_view bytes, std::size_t at) {
  constexpr std::size_t kMostStrayBytes = 16;  // fewer than the shortest frame, 24 bytes
  if (at > bytes.size()) return false;
  const std::size_t tags = end_tags_begin(bytes, at);
  while (true) {
    at = past_repeated(bytes, at, tags, 0);
    if (at >= tags) return true;
    const std::size_t past = id3v2_end(bytes, at);
    if (past == at) return tags - at <= kMostStrayBytes;
    if (past > bytes.size()) return false;
    at = past;
  }
}

// Whether a stream that ends at `at` ends as a file does: where only what ends a file follows, or tags of every kind,
// read from their start, and zero bytes, to the end of the bytes.
bool ends_file(std::string_view bytes, std::size_t at) {
  if (only_end_follows(bytes, at)) return true;
  while (at < bytes.size()) {
    const std::size_t past = tag_end(bytes, at);
    if (past == at && byte_at(bytes, at) != 0) return false;
    at = past == at ? past_repeated(bytes, at, bytes.size(), 0) : past;
  }
  return at == bytes.size();
}

// Where the first header from `from` on begins that is of the stream of the free-format `header`, as the next frame
// of its stream is, short of `until`; `until` where none does. A header of another kind passed on the way costs
// `budget` a check.
std::size_t next_of_kind(std::string_view bytes, const Header& header, std::size_t from, std::size_t until,
                         Budget& budget) {
  std::size_t next = next_sync(bytes, from, until);
  while (next < until && !of_free_stream(header_word(bytes, next), header)) {
    budget.check();
    next = next_sync(bytes, next + 1, until);
  }
  return next;
}

// The header of the kind of the free-format `header` at `at` that begins nearer than such a frame can end, its header,
// CRC and side information on, as in a run of 4-byte headers: then no frame of a length of its own begins at `at`.
// What it reads is part of the check of the header.
std::optional<std::size_t> crowding_header(std::string_view bytes, std::size_t at, const Header& header,
                                           Budget& budget) {
  const std::size_t until = std::min(at + header.smallest, bytes.size());
  const std::size_t next = next_of_kind(bytes, header, at + 1, until, budget);
  return next < until ? std::optional(next) : std::nullopt;
}

// Where the free-format frame of `header` at `at` ends: where the next header of its kind begins. None where no such
// header follows, as in text whose first bytes happen to read as a header and hold no second one; where one crowds it;
// or where it is further than libmpg123 takes a frame to be: MAXFRAMESIZE in its frame.h, 3,456 bytes after the
// header, bounds both its look for the next header and the frames it decodes (guess_freeformat_framesize and
// decode_header in its parse.c). What the look reads past the frame's least length is read ahead.
std::optional<std::size_t> free_frame_end(std::string_view bytes, std::size_t at, const Header& header,
                                          Budget& budget) {
  constexpr std::size_t kMostFrameBytes = kHeaderBytes + 3456;
  if (crowding_header(bytes, at, header, budget)) return std::nullopt;
  const std::size_t from = std::min(at + header.smallest, bytes.size());
  const std::size_t until = std::min(bytes.size(), at + kMostFrameBytes + 1);
  const std::size_t next = next_of_kind(bytes, header, from, until, budget);
  budget.read_ahead(std::min(next + kHeaderBytes, until) - std::min(from, until));
  if (next >= until) return std::nullopt;
  return next;
}

// Past the free-format headers of the kind of `first`, at `at`, each of which a header of its kind crowds, as in a run
// of 4-byte headers, and after which no header of its kind stands `free_length` bytes on, a padding slot more where it
// says so, where that is not 0: none of them begins a run of a length of its own, nor one of the length found for the
// stream's frames. Each costs the bytes to the next, as the look for its frame's end reads them; at the first that is
// not so. As the start of a run, each would cost a check of 60 ns, and 1 MiB of them, 16 ms: many reads, each an
// update in which the device is given nothing.
std::size_t past_crowded_free_headers(std::string_view bytes, std::size_t at, const Header& first,
                                      std::size_t free_length, Budget& budget) {
  if (first.length != 0) return at;
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  // The bytes from a header on that tell whether it is passed over: its frame's least length and the header that may
  // crowd it, and the header where its frame would end at the stream's frame length.
  const std::size_t reach = std::max(first.smallest + 2, free_length + padding_slot(first.layer)) + kHeaderBytes;
  std::size_t next_try = at;  // where the bytes are next tried for a repetition
  while (!budget.spent()) {
    const auto header = header_at(bytes, at);
    if (!header || !of_free_stream(header->word, first)) break;
    const auto crowding = crowding_header(bytes, at, *header, budget);
    if (!crowding) break;
    if (free_length != 0) {
      const auto end = header_at(bytes, at + free_length + header->padding);
      if (end && of_free_stream(end->word, first)) break;
    }
    // Where the bytes repeat with the spacing of the two headers, as in a run of one 4-byte header, each header of the
    // repetition reads what the one before read, and is passed over as it was, at the cost of its bytes: a block of
    // them at a time, each block checked to repeat the bytes before it, as far as the last header's reach. Where they
    // do not, they are tried again a block on, so that headers that differ cost no more than a check each.
    const std::size_t spacing = *crowding - at;
    at = *crowding;
    budget.look(spacing);
    if (at >= next_try) {
      const std::size_t block = (4096 / spacing + 1) * spacing;
      while (block <= budget.bytes_left() && at + block + reach <= bytes.size() &&
             std::memcmp(data + at, data + at - spacing, block + reach) == 0) {
        at += block;
        budget.look(block);
      }
      next_try = at + block;
    }
  }
  return at;
}

// Whether the frame of `header` at `at` may be the first of a stream: one of layer III whose main data begin in the
// frames before it, as its side information's first bits say, belongs to the stream before; a frame of layer I or II
// holds all of its own.
bool may_begin_stream(std::string_view bytes, std::size_t at, const Header& header) {
  if (header.layer != kLayer3) return true;
  const std::size_t side = at + kHeaderBytes + (header.crc ? 2 : 0);
  const unsigned bits = (unsigned{byte_at(bytes, side)} << 8U) | byte_at(bytes, side + 1);
  const unsigned main_data_begin = header.version == kMpeg1 ? bits >> 7U : bits >> 8U;
  return main_data_begin == 0;
}

// Whether `run`, which begins at `at`, chains `headers` headers, each where the one before says its frame ends, or its
// free-format frames end. Where frames are due, one or two frames that end the file, or that only tags or padding
// follow, are a run too, as a file of one or two frames holds; of free format, two, as one does not show its length.
// Before the first frame, a run that must chain far is taken where it chains three and only what ends a file follows,
// as a stream behind junk ends. Each header past the third is charged to `budget` as a check. Where the run does not
// chain so, `broken` says where it broke off.
bool chains(std::string_view bytes, std::size_t at, const Run& run, int headers, Ground ground, Budget& budget,
            Broken& broken) {
  constexpr int kCheckedWithTheFirst = 3;
  const bool long_chain = headers > kCheckedWithTheFirst;
  const bool to_the_end =
      ground == Ground::Due || ((ground == Ground::Start || ground == Ground::Joined) && long_chain);
  const int least = ground == Ground::Due ? (run.first.length > 0 ? 1 : 2) : kCheckedWithTheFirst;
  // Before the first frame, where each header of a chain of a bit rate begins, as the same chain goes on from each:
  // a free-format header there may begin a chain of a length of its own.
  const bool keep_chained = (ground == Ground::Due || ground == Ground::Start) && run.first.length != 0;
  std::size_t last = at;
  std::size_t next = at + run.length_of(run.first);
  for (int i = 1; i < headers; ++i) {
    // Past the first three, the end of a file is looked for only where the chain breaks: where a frame of the run
    // stands, the file goes on.
    const bool may_end = to_the_end && i >= least;
    const auto ends = [&] {
      return long_chain && i >= kCheckedWithTheFirst ? ends_file(bytes, next) : only_end_follows(bytes, next);
    };
    if (may_end && i <= kCheckedWithTheFirst && ends()) return true;
    const auto header = header_at(bytes, next);
    const std::size_t length = header ? run.length_of(*header) : 0;
    if (length == 0) {
      // A chain of three or more whose last frame the end of the data cuts short ends as a cut file does.
      if (may_end && i >= kCheckedWithTheFirst && next > bytes.size() && long_chain) return true;
      if (may_end && i > kCheckedWithTheFirst && ends()) return true;
      broken.headers = i;
      broken.last = last;
      broken.next = next;
      return false;
    }
    if (i >= kCheckedWithTheFirst) budget.check();
    if (keep_chained) broken.chained.push_back(next);
    last = next;
    next += length;
  }
  return true;
}

// Past the tags and zero bytes from `at` on, as where files are joined end to end: every kind of tag that the client
// reads, in whatever order they stand, as far as `budget` lets a read pass.
std::size_t past_tags_and_zeros(std::string_view bytes, std::size_t at, Budget& budget) {
  // The first tag passed. Where one of the same bytes begins again, the tags and zero bytes since then may be copies
  // of what stands after it, over and over, as a stack of tags copied a million times: the copies are passed as
  // copies, at the cost of their bytes. A tag or a run of zero bytes passed alone costs a check as well.
  std::size_t first = at;
  std::size_t first_end = at;
  while (!budget.spent()) {
    const std::size_t until = std::min(bytes.size(), at + budget.passing_left());
    const std::size_t tag = std::min(tag_end(bytes, at), bytes.size());
    std::size_t past = at;
    if (tag == at) {
      past = past_repeated(bytes, at, until, 0);
      if (past == at) break;
    } else if (first_end == first) {
      first = at;
      first_end = tag;
    } else if (tag - at == first_end - first && bytes.substr(at, tag - at) == bytes.substr(first, tag - at)) {
      past = past_copies(bytes, first, at, until);
    }
    if (past == at || tag == at) {
      past = std::max(past, tag);
      budget.check();
    }
    budget.pass(past - at);
    at = past;
  }
  return at;
}

// Whether a tag that says what it is at its start begins at `at`, as the tag of a file joined where another was cut
// short: ID3v2 whose version, revision and size are as coded, APE with its header, or Lyrics3. Three letters alone,
// as an ID3v1 tag begins with, frames hold by chance.
bool tag_begins_at(std::string_view bytes, std::size_t at) {
  switch (byte_at(bytes, at)) {
    case 'I': {
      if (!holds_at(bytes, at, "ID3") || byte_at(bytes, at + 3) == 0xFF || byte_at(bytes, at + 4) == 0xFF) return false;
      for (std::size_t i = 6; i < kId3v2HeaderBytes; ++i) {
        if (byte_at(bytes, at + i) >= 0x80) return false;
      }
      return tag_end(bytes, at) != at;
    }
    case 'A': return holds_at(bytes, at, "APETAGEX") && tag_end(bytes, at) != at;
    case 'L': return tag_end(bytes, at) != at;
    default: return false;
  }
}

// Where the first tag that says what it is at its start begins, from `from` on, short of `until`; `until` where none
// does.
std::size_t first_tag(std::string_view bytes, std::size_t from, std::size_t until) {
  for (std::size_t at = from; at < until; ++at) {
    if (tag_begins_at(bytes, at)) return at;
  }
  return until;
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
        // Of a run of 0xFF bytes, as erased memory reads, only the last two may begin a header: no header's third
        // byte is 0xFF, which would name a bit rate that does not exist, and an MPEG-1 layer I header without a CRC
        // begins with two.
        at = std::max(at, past_repeated(bytes, at, until, 0xFF) - 2);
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

}  // namespace

std::optional<FrameWalk> FrameWalk::open(std::string_view bytes, std::size_t due) {
  constexpr std::size_t kSearchedBytes = std::size_t{64} << 10U;
  FrameWalk walk(bytes);
  Budget budget;
  std::size_t at = due;
  const auto first = walk.search(at, std::min(bytes.size(), due + kSearchedBytes), Ground::Due, Ground::Start, budget);
  if (!first) return std::nullopt;
  walk.first_ = *first;
  walk.rewind();
  // The first frame given is the file's first: a run that begins inside the first run's last frame cuts it short.
  Budget first_frame;
  if (const auto frame = walk.next(first_frame); frame && frame->bytes.data() != bytes.data() + first->at) {
    walk.first_ = {.at = static_cast<std::size_t>(frame->bytes.data() - bytes.data()), .run = *walk.run_};
  }
  walk.rewind();
  return walk;
}

std::string_view FrameWalk::first_header() const { return bytes_.substr(first_.at, kHeaderBytes); }

void FrameWalk::rewind() {
  at_ = first_.at;
  run_ = first_.run;
  run_ended_at_.reset();
  inside_at_.reset();
  ended_at_cut_ = false;
  stream_kind_ = first_.run.first;
  stream_free_length_ = first_.run.free_length;
}

std::optional<Frame> FrameWalk::next(Budget& budget) {
  if (run_) {
    if (auto frame = next_in_run(budget)) return frame;
    if (inside_at_) return std::nullopt;
    run_.reset();
    run_ended_at_ = at_;
  }
  while (at_ == run_ended_at_) {
    if (!pass_tags(budget)) return std::nullopt;
    const Ground ground = ended_at_cut_ ? Ground::Inside : Ground::RunEnd;
    ended_at_cut_ = false;
    if (const auto header = header_at(bytes_, at_)) {
      budget.check();
      if (auto run = run_at(at_, *header, ground, budget)) return start(*run, ground, budget);
    }
    if (byte_at(bytes_, at_) != 0xFF) break;
    // The first bytes of a header, cut short there, as where a file cut inside a frame's header is joined to another:
    // a run or a tag that begins within them begins as inside a cut frame.
    std::size_t inside = at_ + 1;
    const std::size_t cut = std::min(at_ + kHeaderBytes, bytes_.size());
    const std::size_t tag = first_tag(bytes_, inside, cut);
    if (auto found = search(inside, tag, Ground::Inside, Ground::Inside, budget)) {
      at_ = found->at;
      return start(found->run, Ground::Inside, budget);
    }
    if (tag == cut) break;
    at_ = tag;
    run_ended_at_ = at_;
    ended_at_cut_ = true;
  }
  if (auto found = search(at_, bytes_.size(), Ground::Junk, Ground::Junk, budget)) {
    at_ = found->at;
    return start(found->run, Ground::Junk, budget);
  }
  return std::nullopt;
}

// Past the tags and zero bytes where a run ended. False where the budget ends the passing, which the next read goes on
// with.
bool FrameWalk::pass_tags(Budget& budget) {
  at_ = past_tags_and_zeros(bytes_, at_, budget);
  run_ended_at_ = at_;
  return !budget.spent();
}

// The frame at `at_` as a frame of the run: while its header agrees with the run's and it ends within the file; none
// where the run ends. Where no frame of the run follows it, or a header of its kind begins inside a free-format one,
// it is the run's last, and is looked inside for where another file is joined. A free-format one may itself begin a
// stream of its own, where it may be a stream's first, as where files are joined end to end: the frames of a stream of
// half the length of the run's would otherwise be taken two at a time, as every other header stands where the run's
// frames end. A frame inside which another run begins, or a tag, is cut short there: it is not given.
std::optional<Frame> FrameWalk::next_in_run(Budget& budget) {
  const auto header = header_at(bytes_, at_);
  const std::size_t length = header ? run_->length_of(*header) : 0;
  if (length == 0) return std::nullopt;
  const std::size_t end = std::min(at_ + length, bytes_.size());
  const bool free = header->length == 0;
  if (!frame_of_run_at(at_ + length) || (free && of_kind_inside(*header, end, budget))) {
    if (free && !inside_at_ && may_begin_stream(bytes_, at_, *header)) {
      if (auto run = run_at(at_, *header, Ground::RunEnd, budget)) return start(*run, Ground::RunEnd, budget);
    }
    if (auto found = run_inside(end, budget)) {
      at_ = found->at;
      return start(found->run, Ground::Inside, budget);
    }
    if (inside_at_ || ended_at_cut_) return std::nullopt;
  }
  if (length > bytes_.size() - at_) return std::nullopt;
  return advance(length, budget);
}

// A run that begins inside the frame at `at_`, which ends at `end`, as where a file cut inside a frame is joined to
// another: three headers, short of the first tag that begins inside the frame. Where such a tag begins, the run ends
// there, and a run past the tags is taken as inside the frame. The bytes looked through are read ahead. None where no
// run begins inside, where a tag does, or where the budget ends the look, which the next read goes on with.
std::optional<RunAt> FrameWalk::run_inside(std::size_t end, Budget& budget) {
  std::size_t at = inside_at_.value_or(at_ + 1);
  inside_at_.reset();
  const std::size_t tag = first_tag(bytes_, at, end);
  if (auto found = search(at, tag, Ground::Inside, Ground::Inside, budget)) return found;
  if (at < tag) {
    inside_at_ = at;
  } else if (tag < end) {
    at_ = tag;
    ended_at_cut_ = true;
  }
  return std::nullopt;
}

// Whether a header of the kind of the free-format `header` at `at_` begins inside its frame, which ends at `end`; the
// look reads the frame ahead.
bool FrameWalk::of_kind_inside(const Header& header, std::size_t end, Budget& budget) const {
  budget.read_ahead(end - at_);
  return next_of_kind(bytes_, header, at_ + 1, end, budget) < end;
}

// The first run found from `at` on, short of `until`, within what `budget` lets a read look through, `first` where
// the looking begins and `rest` past it; none where the budget ends the looking, and `at` is where it goes on, or
// where none is found.
std::optional<RunAt> FrameWalk::search(std::size_t& at, std::size_t until, Ground first, Ground rest,
                                       Budget& budget) const {
  const std::size_t from = at;
  // The bytes of a frame that a run is looked for inside, a few kB at most, are read ahead, as the looks for where
  // free-format frames end read theirs.
  const bool inside = first == Ground::Inside;
  const auto charge = [&](std::size_t bytes) { inside ? budget.read_ahead(bytes) : budget.look(bytes); };
  // Before the first frame, the headers that a chain turned down chained, which would be turned down as well, each at
  // the cost of the chain: in programs, hundreds of headers each.
  std::vector<std::size_t> turned_down;
  while (at < until && !budget.spent()) {
    const std::size_t limit = inside ? until : std::min(until, at + budget.bytes_left());
    const std::size_t found = next_sync(bytes_, at, limit);
    if (found == limit) {
      charge(limit - at);
      at = limit;
      continue;
    }
    charge(found - at + 1);
    at = found;
    // A sync that begins no header is turned down at once, within the bytes looked through; one that does costs the
    // check of the headers of a run, and of free format, the look for the next header of its kind.
    if (const auto header = header_at(bytes_, at)) {
      if (const std::size_t beyond = past_crowded_free_headers(bytes_, at, *header, stream_free_length_, budget);
          beyond != at) {
        at = beyond;
        continue;
      }
      if (std::ranges::binary_search(turned_down, at)) {
        ++at;
        continue;
      }
      budget.check();
      const Ground ground = at == from ? first : rest;
      Broken broken{.last = at};
      if (auto run = run_at(at, *header, ground, budget, &broken)) return RunAt{.at = at, .run = *run};
      if (!broken.chained.empty()) {
        const auto middle = turned_down.insert(turned_down.end(), broken.chained.begin(), broken.chained.end());
        std::inplace_merge(turned_down.begin(), middle, turned_down.end());
      }
    }
    ++at;
  }
  return std::nullopt;
}

namespace {

// In bytes that belong to no frame and no tag, chance runs of other kinds than the stream's chain far longer than
// three headers, as structured data repeats with a period. In 79 MB of fonts, programs, pictures, 16-bit sound, Ogg,
// gzip, text and Python bytecode, no run of the stream's own version, layer and rate chains more than three: of bit
// rates or at the stream's free-format length, none chains two, and free-format ones at a length of their own chain
// three at most. A run of free-format headers in stereo whose low bits are random chains one more with a chance of 3 in
// 8, as a header has two channels in three modes of four and is not padded (4-byte ones crowd each other, and are
// passed before any is checked). Of other versions, layers or rates, runs of layers II and III that say their bit rate
// chain two at most, but free-format ones chain 65 frames in fonts, and layer I ones 751 in programs, whose tables of
// 16-byte jumps read as frames of 64 bytes. So a free-format run of another length than the stream's must chain 8
// headers before any of it plays, one of another version, layer or rate 16, and a free-format or layer I run of another
// kind is never taken there (0). That a free-format run's headers share the first one's channel mode there as well, as
// before its stream's frames were free to change it, changes nothing in 891 files of fonts, programs, pictures,
// sound and text after, between and before tones, nor in 967 files joined of every kind.
// Before the first frame, where no stream has played yet, runs of the kinds that chance makes are taken only where they
// chain as a stream does, not as the chance runs that stand before a file's frames, in padding of 0xFF bytes or the
// bytes of another file, do, which chain three headers and end where the file's first frame begins. Where frames are
// due: 8 headers, as far as one of another length in junk; three to where only what ends a file follows, or to a
// frame inside which another file begins, cut short there. Past that, in bytes that may be a font's or a program's:
// 1,024 headers, more than chance makes in 64 kB of them; three to where only what ends a file follows; or 8 to where
// another file begins, inside the last frame or past tags and zero bytes. A chance run there ends in the bytes it was
// found in.
constexpr int kRunHeaders = 3;
constexpr int kJunkOtherLengthHeaders = 8;
constexpr int kJunkOtherKindHeaders = 16;
constexpr int kChanceKindHeaders = kJunkOtherLengthHeaders;
constexpr int kStartChanceKindHeaders = 1024;

// Whether runs of the kind of `header` are made by chance in bytes that are no sound: free format, and layer I.
bool of_chance_kind(const Header& header) { return header.length == 0 || header.layer == kLayer1; }

}  // namespace

// How many headers a run of `header` must chain to be taken on `ground`, at the length of the stream's free-format
// frames or at a length of its own where it is of free format; 0 where none is taken.
int FrameWalk::headers_needed(const Header& header, bool of_stream_length, Ground ground) const {
  if (ground == Ground::Due && of_chance_kind(header)) return kChanceKindHeaders;
  if ((ground == Ground::Start || ground == Ground::Joined) && of_chance_kind(header)) return kStartChanceKindHeaders;
  if (ground != Ground::Junk) return kRunHeaders;
  if (!header.agrees_with(stream_kind_)) return of_chance_kind(header) ? 0 : kJunkOtherKindHeaders;
  if (header.length == 0 && !of_stream_length) return kJunkOtherLengthHeaders;
  return kRunHeaders;
}

// The run that begins at `at`, of `header`, if one does on `ground`: frames that chain as many headers as it needs,
// each where the one before says its frame ends, agreeing in version, layer and rate. Bytes that only happen to read
// as a header seldom say where another begins, and almost never twice. A free-format frame does not say where it ends:
// its frames are as long as the first two headers lie apart, or failing that, as long as the stream's free-format
// frames, which go on so after damage. Where none is taken, `broken` says where a chain of its own length broke off.
std::optional<Run> FrameWalk::run_at(std::size_t at, const Header& header, Ground ground, Budget& budget,
                                     Broken* broken) const {
  const auto taken = [&](const Run& run, int headers, Broken* own) {
    if (headers <= 0) return false;
    Broken at_break{.last = at};
    if (chains(bytes_, at, run, headers, ground, budget, at_break)) return true;
    if (headers <= kRunHeaders || ground == Ground::Joined) return false;
    // A file joined inside its last frame, cut short there; past that, one joined where it ends, which may begin with
    // the last header chained, a free-format frame of another length, as the walk takes the first frame of a stream
    // where a run ends.
    const bool joined =
        at_break.headers >= (ground == Ground::Due ? kRunHeaders : kChanceKindHeaders) &&
        (cut_inside(at_break.last, at_break.next, budget) ||
         (ground == Ground::Start && (joined_at(at_break.last, budget) || joined_at(at_break.next, budget))));
    if (!joined && own != nullptr) *own = std::move(at_break);
    return joined;
  };
  if (header.length != 0) {
    const Run run{.first = header};
    if (taken(run, headers_needed(header, true, ground), broken)) return run;
    return std::nullopt;
  }
  // The look for the second header costs its bytes: where no run of a length of its own could be taken, it is not made.
  if (headers_needed(header, false, ground) > 0) {
    if (const auto end = free_frame_end(bytes_, at, header, budget)) {
      const Run run{.first = header, .free_length = *end - at - header.padding};
      if (taken(run, headers_needed(header, run.free_length == stream_free_length_, ground), broken)) return run;
    }
  }
  if (stream_free_length_ > 0) {
    const Run run{.first = header, .free_length = stream_free_length_};
    if (taken(run, headers_needed(header, true, ground), nullptr)) return run;
  }
  return std::nullopt;
}

// Whether a run begins inside the frame at `at`, which ends at `end`, as where a cut file is joined to another, short
// of the first tag that begins inside it, or past that tag. Before the first frame, the run joined to one of a kind
// that chance makes must chain as a stream does alone: chance runs in fonts run into one another.
bool FrameWalk::cut_inside(std::size_t at, std::size_t end, Budget& budget) const {
  std::size_t from = at + 1;
  const std::size_t tag = first_tag(bytes_, from, std::min(end, bytes_.size()));
  if (search(from, tag, Ground::Joined, Ground::Joined, budget)) return true;
  return tag < std::min(end, bytes_.size()) && joined_at(tag, budget);
}

// Whether a run begins at `at` past the tags and zero bytes there, as where a file is joined to another, before the
// first frame.
bool FrameWalk::joined_at(std::size_t at, Budget& budget) const {
  at = past_tags_and_zeros(bytes_, at, budget);
  const auto header = header_at(bytes_, at);
  return header && run_at(at, *header, Ground::Joined, budget);
}

bool FrameWalk::frame_of_run_at(std::size_t at) const {
  const auto header = header_at(bytes_, at);
  return header && run_->length_of(*header) > 0;
}

// The first frame of `run`, which begins at `at_`. It begins a stream where it begins inside a frame that it cuts
// short, whatever its kind, as the frames before are of a file that was cut there; and where its frames are of free
// format and of another length than the free-format frames of the stream before, or that stream had none.
Frame FrameWalk::start(const Run& run, Ground ground, Budget& budget) {
  const bool begins_stream =
      ground == Ground::Inside || (run.first.length == 0 && run.free_length != stream_free_length_);
  stream_kind_ = run.first;
  stream_free_length_ = run.free_length;
  run_ = run;
  run_ended_at_.reset();
  inside_at_.reset();
  Frame frame = advance(run.length_of(run.first), budget);
  frame.begins_stream = begins_stream;
  return frame;
}

// The frame of `length` bytes at `at_`, which ends within the file.
Frame FrameWalk::advance(std::size_t length, Budget& budget) {
  const Frame frame{.bytes = bytes_.substr(at_, length), .free_length = stream_free_length_};
  at_ += length;
  budget.count_frame();
  return frame;
}

}  // namespace mpeg

std::size_t mpeg_frames_due(std::string_view bytes) {
  return mpeg::past_repeated(bytes, mpeg::past_tags(bytes, 0), bytes.size(), 0);
}

}  // namespace client::audio
