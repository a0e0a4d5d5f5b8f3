#include "client/src/audio/end_tags.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>

#include "client/src/audio/file_bytes.hpp"

namespace client::audio {
// Named, as the sound files' own private functions are built with these in one unit.
namespace end_tags {
namespace {

constexpr std::size_t kApeFooterBytes = 32;  // and its header, of the same layout
constexpr std::size_t kLyricsEndBytes = 9;   // "LYRICS200" or "LYRICSEND"
constexpr std::string_view kLyricsBegin = "LYRICSBEGIN";

std::uint32_t little_endian_at(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 4; i-- > 0;) value = (value << 8U) | byte_at(bytes, at + i);
  return value;
}

// Each of these gives where its kind of tag begins that ends at `end`, or nothing where none ends there that begins at
// `from` or after.

// The last 128 bytes, from "TAG" on.
std::optional<std::size_t> id3v1_before(std::string_view bytes, std::size_t from, std::size_t end) {
  if (end - from < kId3v1Bytes || !id3v1_at(bytes, end - kId3v1Bytes)) return std::nullopt;
  return end - kId3v1Bytes;
}

// By its footer, whose size counts its items and itself, and whose flags say whether a header stands before them.
std::optional<std::size_t> ape_before(std::string_view bytes, std::size_t from, std::size_t end) {
  constexpr std::uint32_t kHasHeader = 0x8000'0000U;
  if (end - from < kApeFooterBytes || !holds_at(bytes, end - kApeFooterBytes, "APETAGEX")) return std::nullopt;
  const std::size_t footer = end - kApeFooterBytes;
  const std::size_t items_and_footer = little_endian_at(bytes, footer + 12);
  const std::size_t header = (little_endian_at(bytes, footer + 20) & kHasHeader) != 0 ? kApeFooterBytes : 0;
  if (items_and_footer < kApeFooterBytes || items_and_footer + header > end - from) return std::nullopt;
  return end - items_and_footer - header;
}

// Of version 2: its size in six decimal digits before "LYRICS200", of all that lies from "LYRICSBEGIN" up to them.
std::optional<std::size_t> lyrics3v2_before(std::string_view bytes, std::size_t from, std::size_t end) {
  constexpr std::size_t kSizeDigits = 6;
  if (end - from < kLyricsEndBytes + kSizeDigits || !holds_at(bytes, end - kLyricsEndBytes, "LYRICS200")) {
    return std::nullopt;
  }
  const std::size_t digits = end - kLyricsEndBytes - kSizeDigits;
  std::size_t size = 0;
  const char* const last = bytes.data() + digits + kSizeDigits;
  const auto [past, error] = std::from_chars(bytes.data() + digits, last, size);
  if (error != std::errc{} || past != last || size > digits - from) return std::nullopt;
  if (!holds_at(bytes, digits - size, kLyricsBegin)) return std::nullopt;
  return digits - size;
}

// Of version 1, which says no size: from the last "LYRICSBEGIN" within the 5,100 bytes of lyrics that it may hold
// before "LYRICSEND", which its lyrics may not hold.
std::optional<std::size_t> lyrics3v1_before(std::string_view bytes, std::size_t from, std::size_t end) {
  constexpr std::size_t kMostLyrics = 5100;
  if (end - from < kLyricsBegin.size() + kLyricsEndBytes || !holds_at(bytes, end - kLyricsEndBytes, "LYRICSEND")) {
    return std::nullopt;
  }
  const std::size_t lyrics_end = end - kLyricsEndBytes;
  const std::size_t looked_from = lyrics_end - std::min(lyrics_end - from, kMostLyrics + kLyricsBegin.size());
  const std::size_t begin = bytes.substr(looked_from, lyrics_end - looked_from).rfind(kLyricsBegin);
  if (begin == std::string_view::npos) return std::nullopt;
  return looked_from + begin;
}

// By its footer, which repeats its header after its frames and padding.
std::optional<std::size_t> id3v2_before(std::string_view bytes, std::size_t from, std::size_t end) {
  if (end - from < 2 * kId3v2HeaderBytes || !holds_at(bytes, end - kId3v2HeaderBytes, "3DI")) return std::nullopt;
  const std::size_t size = id3v2_size(bytes, end - kId3v2HeaderBytes);
  if (size > end - from - 2 * kId3v2HeaderBytes) return std::nullopt;
  return end - 2 * kId3v2HeaderBytes - size;
}

std::optional<std::size_t> tag_before(std::string_view bytes, std::size_t from, std::size_t end) {
  for (const auto before : {id3v1_before, ape_before, lyrics3v2_before, lyrics3v1_before, id3v2_before}) {
    if (const auto begin = before(bytes, from, end)) return begin;
  }
  return std::nullopt;
}

bool is_padding(std::uint8_t byte) { return byte == 0 || byte == '\n' || byte == '\r'; }

// Where the line ends and zero bytes that end at `end` begin, or where a tag ends among them or at `end` itself: a tag
// may end in such bytes, as an ID3v1 tag's empty fields and an APE footer's reserved bytes do, and then the padding
// after it begins there. Of an ID3v1 tag all but "TAG" may be zeros; so may less of any other.
std::size_t padding_before(std::string_view bytes, std::size_t from, std::size_t end) {
  if (end <= from) return end;
  std::size_t begin = end;
  for (std::uint64_t word = 0; begin - from >= sizeof word; begin -= sizeof word) {
    std::memcpy(&word, bytes.data() + begin - sizeof word, sizeof word);
    if (word != 0) break;
  }
  while (begin > from && is_padding(byte_at(bytes, begin - 1))) --begin;
  for (std::size_t tag_end = std::min(end, begin + kId3v1Bytes); tag_end > begin; --tag_end) {
    if (tag_before(bytes, from, tag_end)) return tag_end;
  }
  return begin;
}

}  // namespace
}  // namespace end_tags

bool id3v1_at(std::string_view bytes, std::size_t at) {
  return at <= bytes.size() && bytes.size() - at >= kId3v1Bytes && holds_at(bytes, at, "TAG");
}

std::size_t id3v2_size(std::string_view bytes, std::size_t at) {
  constexpr std::size_t kSizeAt = 6;
  std::size_t size = 0;
  for (std::size_t i = kSizeAt; i < kId3v2HeaderBytes; ++i) size = (size << 7U) | (byte_at(bytes, at + i) & 0x7FU);
  return size;
}

std::size_t end_tags_begin(std::string_view bytes, std::size_t from) {
  constexpr int kMostTags = 8;
  // The padding at the end, then each tag with the padding before it: however tags and padding alternate, the work is
  // that of 8 tags and 9 runs of padding at most.
  std::size_t end = end_tags::padding_before(bytes, from, bytes.size());
  for (int tags = 0; tags < kMostTags && from < end; ++tags) {
    const auto tag = end_tags::tag_before(bytes, from, end);
    if (!tag) break;
    end = end_tags::padding_before(bytes, from, *tag);
  }
  return end;
}

}  // namespace client::audio
