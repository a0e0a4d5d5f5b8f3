#include "client/src/audio/tags.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>

#include "client/src/audio/file_bytes.hpp"

namespace client::audio {
// Named, as the sound files' own private functions are built with these in one unit.
namespace tag_kinds {
namespace {

constexpr std::size_t kApeFooterBytes = 32;  // and its header, of the same layout
constexpr std::size_t kLyricsEndBytes = 9;   // "LYRICS200" or "LYRICSEND"
constexpr std::string_view kLyricsBegin = "LYRICSBEGIN";
constexpr std::size_t kMostLyrics = 5100;     // of Lyrics3 v1, which says no size
constexpr std::size_t kLyricsSizeDigits = 6;  // of Lyrics3 v2's size, before "LYRICS200"
// A byte that the look for "LYRICSEND" passes is read as this many: where every byte may begin the word, as in a run of
// 'L', each costs a comparison, about 5 ns, where the other readers read a byte in 0.4 to 0.6 ns.
constexpr std::size_t kSearchedByteCost = 8;

std::uint32_t little_endian_at(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 4; i-- > 0;) value = (value << 8U) | byte_at(bytes, at + i);
  return value;
}

// Whether an ID3v2 header stands at `at` as its format codes it, or a footer where `magic` is "3DI", which repeats it:
// the magic, a version and a revision below 0xFF, the flags, and four size bytes below 0x80, each of 7 bits.
bool id3v2_header_at(std::string_view bytes, std::size_t at, std::string_view magic) {
  constexpr std::size_t kSizeAt = 6;
  if (!holds_at(bytes, at, magic) || bytes.size() - at < kId3v2HeaderBytes) return false;
  if (byte_at(bytes, at + 3) == 0xFF || byte_at(bytes, at + 4) == 0xFF) return false;
  for (std::size_t i = kSizeAt; i < kId3v2HeaderBytes; ++i) {
    if (byte_at(bytes, at + i) >= 0x80) return false;
  }
  return true;
}

// The number that the `count` decimal digits at `from` say, as Lyrics3 v2 writes its sizes; none where any is no digit.
std::optional<std::size_t> decimal_at(std::string_view bytes, std::size_t from, std::size_t count) {
  std::size_t value = 0;
  const char* const last = bytes.data() + from + count;
  const auto [past, error] = std::from_chars(bytes.data() + from, last, value);
  return error == std::errc{} && past == last ? std::optional(value) : std::nullopt;
}

// Each of these gives where its kind of tag begins that ends at `end`, or nothing where none ends there that begins at
// `from` or after.

// The last 128 bytes, from "TAG" on.
std::optional<std::size_t> id3v1_before(std::string_view bytes, std::size_t from, std::size_t end, std::size_t& read) {
  read += 3;
  if (end - from < kId3v1Bytes || !id3v1_at(bytes, end - kId3v1Bytes)) return std::nullopt;
  return end - kId3v1Bytes;
}

// By its footer, whose size counts its items and itself, and whose flags say whether a header stands before them.
std::optional<std::size_t> ape_before(std::string_view bytes, std::size_t from, std::size_t end, std::size_t& read) {
  constexpr std::uint32_t kHasHeader = 0x8000'0000U;
  read += kApeFooterBytes;
  if (end - from < kApeFooterBytes || !holds_at(bytes, end - kApeFooterBytes, "APETAGEX")) return std::nullopt;
  const std::size_t footer = end - kApeFooterBytes;
  const std::size_t items_and_footer = little_endian_at(bytes, footer + 12);
  const std::size_t header = (little_endian_at(bytes, footer + 20) & kHasHeader) != 0 ? kApeFooterBytes : 0;
  if (items_and_footer < kApeFooterBytes || items_and_footer + header > end - from) return std::nullopt;
  return end - items_and_footer - header;
}

// Of version 2: its size in six decimal digits before "LYRICS200", of all that lies from "LYRICSBEGIN" up to them.
std::optional<std::size_t> lyrics3v2_before(std::string_view bytes, std::size_t from, std::size_t end,
                                            std::size_t& read) {
  read += kLyricsEndBytes + kLyricsSizeDigits + kLyricsBegin.size();
  if (end - from < kLyricsEndBytes + kLyricsSizeDigits || !holds_at(bytes, end - kLyricsEndBytes, "LYRICS200")) {
    return std::nullopt;
  }
  const std::size_t digits = end - kLyricsEndBytes - kLyricsSizeDigits;
  const auto size = decimal_at(bytes, digits, kLyricsSizeDigits);
  if (!size || *size > digits - from) return std::nullopt;
  if (!holds_at(bytes, digits - *size, kLyricsBegin)) return std::nullopt;
  return digits - *size;
}

// Of version 1, which says no size: from the last "LYRICSBEGIN" within the 5,100 bytes of lyrics that it may hold
// before "LYRICSEND", which its lyrics may not hold.
std::optional<std::size_t> lyrics3v1_before(std::string_view bytes, std::size_t from, std::size_t end,
                                            std::size_t& read) {
  read += kLyricsEndBytes;
  if (end - from < kLyricsBegin.size() + kLyricsEndBytes || !holds_at(bytes, end - kLyricsEndBytes, "LYRICSEND")) {
    return std::nullopt;
  }
  const std::size_t lyrics_end = end - kLyricsEndBytes;
  const std::size_t looked_from = lyrics_end - std::min(lyrics_end - from, kMostLyrics + kLyricsBegin.size());
  read += lyrics_end - looked_from;
  const std::size_t begin = bytes.substr(looked_from, lyrics_end - looked_from).rfind(kLyricsBegin);
  if (begin == std::string_view::npos) return std::nullopt;
  return looked_from + begin;
}

// By its footer, which repeats its header after its frames and padding, as coded.
std::optional<std::size_t> id3v2_before(std::string_view bytes, std::size_t from, std::size_t end, std::size_t& read) {
  read += kId3v2HeaderBytes;
  if (end - from < 2 * kId3v2HeaderBytes || !id3v2_header_at(bytes, end - kId3v2HeaderBytes, "3DI")) {
    return std::nullopt;
  }
  const std::size_t size = id3v2_size(bytes, end - kId3v2HeaderBytes);
  if (size > end - from - 2 * kId3v2HeaderBytes) return std::nullopt;
  return end - 2 * kId3v2HeaderBytes - size;
}

// Each of these gives where its kind of tag ends that begins at `at`, or nothing where none begins there: read from its
// start on, as where a file is joined to another after its tags. An ID3v2 tag may end past the bytes, as its size says.
// Each of both kinds adds to `read` the bytes that it reads, as the walk charges them to a read.

std::optional<std::size_t> id3v1_after(std::string_view bytes, std::size_t at, std::size_t& read) {
  read += 3;
  if (!id3v1_at(bytes, at)) return std::nullopt;
  return at + kId3v1Bytes;
}

// By its header, whose size counts its items and footer, where the footer stands where that size says and says that
// the tag begins at `at`; otherwise, or where it has no header, by its items, each a size, flags and a key of printable
// ASCII, then the value, up to the footer, whose size must say that the tag begins at `at`.
std::optional<std::size_t> ape_after(std::string_view bytes, std::size_t at, std::size_t& read) {
  constexpr std::uint32_t kIsHeader = 0x2000'0000U;
  constexpr std::size_t kItemHead = 8;  // the value's size and the item's flags, before its key
  constexpr std::size_t kMostKey = 255;
  // More than tag editors write; a tag of more is not passed, and what follows it is looked through as junk.
  constexpr int kMostItems = 1024;
  read += kApeFooterBytes;
  std::size_t item = at;
  if (holds_at(bytes, at, "APETAGEX") && bytes.size() - at >= kApeFooterBytes &&
      (little_endian_at(bytes, at + 20) & kIsHeader) != 0) {
    const std::size_t end = at + kApeFooterBytes + little_endian_at(bytes, at + 12);
    if (end <= bytes.size() && ape_before(bytes, at, end, read) == at) return end;
    item = at + kApeFooterBytes;
  }
  for (int items = 0; items <= kMostItems; ++items) {
    if (holds_at(bytes, item, "APETAGEX")) {
      const std::size_t end = item + kApeFooterBytes;
      if (end > bytes.size() || ape_before(bytes, at, end, read) != at) return std::nullopt;
      return end;
    }
    if (bytes.size() - item < kItemHead + 1) return std::nullopt;
    const std::size_t value = little_endian_at(bytes, item);
    const std::size_t key = item + kItemHead;
    std::size_t key_end = key;
    while (key_end < bytes.size() && key_end - key <= kMostKey && byte_at(bytes, key_end) >= 0x20 &&
           byte_at(bytes, key_end) <= 0x7E) {
      ++key_end;
    }
    read += key_end + 1 - item;  // its value is stepped over
    if (key_end - key < 2 || key_end - key > kMostKey || key_end >= bytes.size() || bytes[key_end] != '\0')
      return std::nullopt;
    if (value > bytes.size() - key_end - 1) return std::nullopt;
    item = key_end + 1 + value;
  }
  return std::nullopt;
}

// Of version 2: by its fields, each three capital letters, a size in five decimal digits and its text, up to its size
// in six digits and "LYRICS200", which must say that the tag begins at `at`. It has 8 kinds of field, each held once
// at most, so a tag of more than 8 fields is none; the kinds themselves are not checked.
std::optional<std::size_t> lyrics3v2_after(std::string_view bytes, std::size_t at, std::size_t& read) {
  constexpr int kMostFields = 8;
  constexpr std::size_t kFieldHead = 8;
  if (!holds_at(bytes, at, kLyricsBegin)) return std::nullopt;
  std::size_t field = at + kLyricsBegin.size();
  for (int fields = 0; fields <= kMostFields; ++fields) {
    read += kFieldHead + kLyricsSizeDigits + kLyricsEndBytes;
    if (bytes.size() - field >= kLyricsSizeDigits + kLyricsEndBytes &&
        holds_at(bytes, field + kLyricsSizeDigits, "LYRICS200")) {
      const std::size_t end = field + kLyricsSizeDigits + kLyricsEndBytes;
      return lyrics3v2_before(bytes, at, end, read) == at ? std::optional(end) : std::nullopt;
    }
    if (bytes.size() - field < kFieldHead) return std::nullopt;
    for (std::size_t i = 0; i < 3; ++i) {
      if (byte_at(bytes, field + i) < 'A' || byte_at(bytes, field + i) > 'Z') return std::nullopt;
    }
    const auto size = decimal_at(bytes, field + 3, kFieldHead - 3);
    if (!size || *size > bytes.size() - field - kFieldHead) return std::nullopt;
    field += kFieldHead + *size;
  }
  return std::nullopt;
}

// Of version 1: up to the first "LYRICSEND" within the 5,100 bytes of lyrics that it may hold.
std::optional<std::size_t> lyrics3v1_after(std::string_view bytes, std::size_t at, std::size_t& read) {
  if (!holds_at(bytes, at, kLyricsBegin)) return std::nullopt;
  const std::size_t lyrics = at + kLyricsBegin.size();
  const std::size_t end = bytes.substr(lyrics, kMostLyrics + kLyricsEndBytes).find("LYRICSEND");
  read += (end == std::string_view::npos ? std::min(bytes.size() - lyrics, kMostLyrics + kLyricsEndBytes) : end) *
          kSearchedByteCost;
  if (end == std::string_view::npos) return std::nullopt;
  return lyrics + end + kLyricsEndBytes;
}

// By its header's size, its footer included, where the header is as coded.
std::optional<std::size_t> id3v2_after(std::string_view bytes, std::size_t at, std::size_t& read) {
  read += kId3v2HeaderBytes;
  constexpr std::uint8_t kFooterFlag = 0x10;
  if (!id3v2_header_at(bytes, at, "ID3")) return std::nullopt;
  const bool footer = (byte_at(bytes, at + 5) & kFooterFlag) != 0;
  return at + kId3v2HeaderBytes + id3v2_size(bytes, at) + (footer ? kId3v2HeaderBytes : 0);
}

// Every kind of tag that the client reads, read from its end and from its start: the one list, in the order in which
// they are tried.
struct TagKind {
  std::optional<std::size_t> (*before)(std::string_view bytes, std::size_t from, std::size_t end, std::size_t& read);
  std::optional<std::size_t> (*after)(std::string_view bytes, std::size_t at, std::size_t& read);
  char first;  // the byte that every tag of the kind begins with; none (0) where it may begin with any
};
constexpr std::array<TagKind, 5> kTagKinds{{
    {id3v1_before, id3v1_after, 'T'},
    {ape_before, ape_after, '\0'},
    {lyrics3v2_before, lyrics3v2_after, 'L'},
    {lyrics3v1_before, lyrics3v1_after, 'L'},
    {id3v2_before, id3v2_after, 'I'},
}};

std::optional<std::size_t> tag_before(std::string_view bytes, std::size_t from, std::size_t end, std::size_t& read) {
  for (const TagKind& kind : kTagKinds) {
    if (const auto begin = kind.before(bytes, from, end, read)) return begin;
  }
  return std::nullopt;
}

// Where the line ends and zero bytes that end at `end` begin, or where a tag ends among them or at `end` itself: a tag
// may end in such bytes, as an ID3v1 tag's empty fields and an APE footer's reserved bytes do, and then the padding
// after it begins there. Of an ID3v1 tag all but "TAG" may be zeros; so may less of any other. The zero bytes passed a
// word at a time are added to `padded`, the rest to `read`.
std::size_t padding_before(std::string_view bytes, std::size_t from, std::size_t end, std::size_t& read,
                           std::size_t& padded) {
  if (end <= from) return end;
  std::size_t begin = end;
  for (std::uint64_t word = 0; begin - from >= sizeof word; begin -= sizeof word) {
    std::memcpy(&word, bytes.data() + begin - sizeof word, sizeof word);
    if (word != 0) break;
  }
  padded += end - begin;
  const std::size_t words_end = begin;
  while (begin > from && is_padding(byte_at(bytes, begin - 1))) --begin;
  read += words_end - begin + 1;
  for (std::size_t tag_end = std::min(end, begin + kId3v1Bytes); tag_end > begin; --tag_end) {
    if (tag_before(bytes, from, tag_end, read)) return tag_end;
  }
  return begin;
}

}  // namespace
}  // namespace tag_kinds

bool id3v1_at(std::string_view bytes, std::size_t at) {
  return at <= bytes.size() && bytes.size() - at >= kId3v1Bytes && holds_at(bytes, at, "TAG");
}

std::size_t id3v2_size(std::string_view bytes, std::size_t at) {
  constexpr std::size_t kSizeAt = 6;
  std::size_t size = 0;
  for (std::size_t i = kSizeAt; i < kId3v2HeaderBytes; ++i) size = (size << 7U) | (byte_at(bytes, at + i) & 0x7FU);
  return size;
}

std::size_t end_tags_begin(std::string_view bytes, std::size_t from, std::size_t& read, std::size_t& padded) {
  constexpr int kMostTags = 8;
  // The padding at the end, then each tag with the padding before it: however tags and padding alternate, the work is
  // that of 8 tags and 9 runs of padding at most.
  std::size_t end = tag_kinds::padding_before(bytes, from, bytes.size(), read, padded);
  for (int tags = 0; tags < kMostTags && from < end; ++tags) {
    const auto tag = tag_kinds::tag_before(bytes, from, end, read);
    if (!tag) break;
    end = tag_kinds::padding_before(bytes, from, *tag, read, padded);
  }
  return end;
}

std::size_t tag_end(std::string_view bytes, std::size_t at, std::size_t& read) {
  if (at >= bytes.size()) return at;
  // Each kind that says what it is at its start is tried where its first letter stands, as millions of tags of a few
  // bytes each may stand one after another; an APE tag without its header begins with an item, any byte.
  for (const tag_kinds::TagKind& kind : tag_kinds::kTagKinds) {
    if (kind.first == '\0' || kind.first != bytes[at]) continue;
    if (const auto end = kind.after(bytes, at, read)) return *end;
  }
  for (const tag_kinds::TagKind& kind : tag_kinds::kTagKinds) {
    if (kind.first != '\0') continue;
    if (const auto end = kind.after(bytes, at, read)) return *end;
  }
  return at;
}

std::size_t id3v2_end(std::string_view bytes, std::size_t at) {
  std::size_t read = 0;
  return at < bytes.size() ? tag_kinds::id3v2_after(bytes, at, read).value_or(at) : at;
}

}  // namespace client::audio
