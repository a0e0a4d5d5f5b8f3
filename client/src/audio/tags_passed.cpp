#include "client/src/audio/tags_passed.hpp"

#include <algorithm>
#include <cstring>

#include "client/src/audio/file_bytes.hpp"
#include "client/src/audio/mpeg_header.hpp"
#include "client/src/audio/tags.hpp"

namespace client::audio::mpeg {
namespace {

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

// Past the line ends from `at` on, and the zero bytes among them, as far as `until`, a word at a time.
std::size_t past_line_ends(std::string_view bytes, std::size_t at, std::size_t until) {
  constexpr std::uint64_t kLow7 = 0x7F7F'7F7F'7F7F'7F7FU;
  constexpr std::uint64_t kHigh = 0x8080'8080'8080'8080U;
  constexpr std::uint64_t kLineFeeds = 0x0A0A'0A0A'0A0A'0A0AU;
  constexpr std::uint64_t kReturns = 0x0D0D'0D0D'0D0D'0D0DU;
  // The high bit of each byte of `word` that is not zero, and of no other: of a word of padding, none in all three.
  const auto nonzero = [](std::uint64_t word) { return (((word & kLow7) + kLow7) | word) & kHigh; };
  for (std::uint64_t word = 0; at + sizeof word <= until; at += sizeof word) {
    std::memcpy(&word, bytes.data() + at, sizeof word);
    if ((nonzero(word) & nonzero(word ^ kLineFeeds) & nonzero(word ^ kReturns)) != 0) break;
  }
  while (at < until && is_padding(byte_at(bytes, at))) ++at;
  return at;
}

}  // namespace

std::size_t past_padding(std::string_view bytes, std::size_t at, std::size_t until) {
  // Zero bytes a block at a time, then the line ends and zero bytes after them a word at a time. Most bytes where
  // padding may stand are none, and are turned down by the first.
  if (at < until && is_padding(byte_at(bytes, at)))
    at = past_line_ends(bytes, past_repeated(bytes, at, until, 0), until);
  return at;
}

std::size_t past_tags(std::string_view bytes, std::size_t at) {
  for (std::size_t past = id3v2_end(bytes, at); past != at; past = id3v2_end(bytes, at))
    at = std::min(past, bytes.size());
  return at;
}

bool only_end_follows(std::string_view bytes, std::size_t at) {
  constexpr std::size_t kMostStrayBytes = 16;  // fewer than the shortest frame, 24 bytes
  if (at > bytes.size()) return false;
  const std::size_t tags = end_tags_begin(bytes, at);
  while (true) {
    at = past_padding(bytes, at, tags);
    if (at >= tags) return true;
    const std::size_t past = id3v2_end(bytes, at);
    if (past == at) return tags - at <= kMostStrayBytes;
    if (past > bytes.size()) return false;
    at = past;
  }
}

bool ends_file(std::string_view bytes, std::size_t at) {
  if (only_end_follows(bytes, at)) return true;
  while (at < bytes.size()) {
    const std::size_t past = tag_end(bytes, at);
    if (past == at && !is_padding(byte_at(bytes, at))) return false;
    at = past == at ? past_padding(bytes, at, bytes.size()) : past;
  }
  return at == bytes.size();
}

std::size_t past_tags_and_padding(std::string_view bytes, std::size_t at, Budget& budget) {
  // The first tag passed. Where one of the same bytes begins again, the tags and padding since then may be copies of
  // what stands after it, over and over, as a stack of tags copied a million times: the copies are passed as copies, at
  // the cost of their bytes. A tag or a run of padding passed alone costs a check as well. Line ends, and the padding
  // after them, are passed a word at a time, in about three times the time of zero bytes, which are passed a block at a
  // time: each of their bytes costs three.
  constexpr std::size_t kLineEndCost = 3;
  std::size_t first = at;
  std::size_t first_end = at;
  while (!budget.spent()) {
    const std::size_t until = std::min(bytes.size(), at + budget.passing_left());
    const std::size_t tag = std::min(tag_end(bytes, at), bytes.size());
    std::size_t past = at;
    if (tag == at) {
      const std::size_t zeros = past_repeated(bytes, at, until, 0);
      const std::size_t line_ends_until =
          std::min(until, zeros + std::max<std::size_t>(1, (until - zeros) / kLineEndCost));
      past = past_padding(bytes, zeros, line_ends_until);
      if (past == at) break;
      budget.pass((kLineEndCost - 1) * (past - zeros));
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

bool headed_tag_at(std::string_view bytes, std::size_t at) {
  switch (byte_at(bytes, at)) {
    case 'I': return holds_at(bytes, at, "ID3") && tag_end(bytes, at) != at;
    case 'A': return holds_at(bytes, at, "APETAGEX") && tag_end(bytes, at) != at;
    case 'L': return tag_end(bytes, at) != at;
    default: return false;
  }
}

std::size_t first_headed_tag(std::string_view bytes, std::size_t from, std::size_t until) {
  for (std::size_t at = from; at < until; ++at) {
    if (headed_tag_at(bytes, at)) return at;
  }
  return until;
}

std::size_t tag_in_cut_header(std::string_view bytes, std::size_t at) {
  const std::uint8_t second = byte_at(bytes, at + 1);
  const std::uint8_t third = byte_at(bytes, at + 2);
  const std::size_t cut = at + kHeaderBytes;
  for (std::size_t first = at + 1; first < cut; ++first) {
    // Past the header's second byte where it goes on as a header's (a third byte of 0, free format at the first rate,
    // always does), and past its third where both do.
    if (first > at + 1 && !goes_on_as_header(second, first > at + 2 ? third : 0)) break;
    if (is_padding(byte_at(bytes, first)) || tag_end(bytes, first) != first) return first;
  }
  return cut;
}

}  // namespace client::audio::mpeg
