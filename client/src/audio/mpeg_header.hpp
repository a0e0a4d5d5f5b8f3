// An MPEG audio frame header, as it is read from a file's bytes, and the look for the next byte that may begin one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace client::audio::mpeg {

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
  bool crc = false;          // 2 bytes after the header
  std::uint32_t word = 0;    // the header's four bytes, the first the highest

  // Frames of one stream share their version, layer and rate; the bit rate and the stereo coding change from frame to
  // frame.
  bool agrees_with(const Header& other) const {
    return version == other.version && layer == other.layer && rate == other.rate;
  }
};

// The bits of a header that every frame of a free-format stream shares: the sync, the version, the layer, bit rate
// index 0 and the rate; not the CRC, the padding, the private bit or the channel mode, which the encoder may change
// from frame to frame.
inline constexpr std::uint32_t kFreeStreamBits = 0xFFFE'FC00U;

// A header's channel mode, in its fourth byte, of mono: one channel.
inline constexpr std::uint32_t kMonoBits = 0xC0U;

// Whether the free-format header `word` is of the stream of the free-format `first`: its bits, and as many channels.
// The stereo coding, stereo, joint stereo or dual channel, changes from frame to frame as the encoder chooses.
inline bool of_free_stream(std::uint32_t word, const Header& first) {
  return (word & kFreeStreamBits) == (first.word & kFreeStreamBits) &&
         ((word & kMonoBits) == kMonoBits) == (first.channels == 1);
}

inline constexpr std::uint8_t kLayer1 = 3;  // as coded
inline constexpr std::uint8_t kLayer3 = 1;
inline constexpr std::uint8_t kMpeg1 = 3;
inline constexpr std::size_t kHeaderBytes = 4;

// Whether the two bytes after a 0xFF byte go on as a header: the rest of the sync, and a version, layer, bit rate and
// rate that exist. Inline, as the look for a sync asks it of most 0xFF bytes it passes.
inline bool goes_on_as_header(std::uint8_t second, std::uint8_t third) {
  constexpr std::uint8_t kReservedVersion = 1;
  constexpr std::uint8_t kReservedLayer = 0;
  constexpr std::uint8_t kBadBitRate = 15;
  constexpr std::uint8_t kReservedRate = 3;
  return (second & 0xE0U) == 0xE0U && ((second >> 3U) & 3U) != kReservedVersion &&
         ((second >> 1U) & 3U) != kReservedLayer && (third >> 4U) != kBadBitRate &&
         ((third >> 2U) & 3U) != kReservedRate;
}

// The four bytes at `at`, the first the highest; 0 where they run past the end.
std::uint32_t header_word(std::string_view bytes, std::size_t at);

// The padding slot of a frame of `layer`, as coded: 4 bytes in layer I, 1 byte in the others.
constexpr std::size_t padding_slot(std::uint8_t layer) { return layer == kLayer1 ? 4 : 1; }

// The header that begins at `at`: the sync, and a version, layer, bit rate and rate that exist.
std::optional<Header> header_at(std::string_view bytes, std::size_t at);

// The next 0xFF byte from `at` on, short of `until`, whose next two bytes go on as a header; `until` where there is
// none. Most 0xFF bytes in junk begin no header, and where they lie close together, as in quiet 16-bit sound, which
// holds one in every other byte, or in a run of them, they are turned down eight at a time, rather than each found by
// a call of memchr, which costs several times more: a byte can begin a header only where it is 0xFF and the byte two
// on is not of the form 0xFn, which would name a bit rate that does not exist.
std::size_t next_sync(std::string_view bytes, std::size_t at, std::size_t until);

// Whether the frame of `header` at `at` may be the first of a stream: one of layer III whose main data begin in the
// frames before it, as its side information's first bits say, belongs to the stream before; a frame of layer I or II
// holds all of its own.
bool may_begin_stream(std::string_view bytes, std::size_t at, const Header& header);

}  // namespace client::audio::mpeg
