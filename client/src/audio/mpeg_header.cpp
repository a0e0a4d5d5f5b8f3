#include "client/src/audio/mpeg_header.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "client/src/audio/file_bytes.hpp"

namespace client::audio::mpeg {

// The four bytes at `at`, the first the highest; 0 where they run past the end.
std::uint32_t header_word(std::string_view bytes, std::size_t at) {
  if (at + kHeaderBytes > bytes.size()) return 0;
  std::uint32_t word = 0;
  std::memcpy(&word, bytes.data() + at, sizeof word);
  return std::endian::native == std::endian::big ? word : std::byteswap(word);
}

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

}  // namespace client::audio::mpeg
