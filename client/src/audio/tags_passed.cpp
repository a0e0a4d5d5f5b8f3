#include "client/src/audio/tags_passed.hpp"

#include <algorithm>
#include <cstdint>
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

namespace {

// The least that a look for what ends a file passes of zero bytes in a step, whatever is left of the budget, so that
// each step of a look that goes on from where it left off moves it on.
constexpr std::size_t kLeastZerosStep = 4096;

// Where `look` leaves off: where the budget is spent, in a read that may go on in the next, once a step was made.
bool leaves_off(bool stepped, const Budget& budget) { return stepped && budget.spent() && budget.resumable; }

// As far as zero bytes may be passed in a step from `at`, short of `until`.
std::size_t zeros_step_end(std::size_t at, std::size_t until, const Budget& budget) {
  return budget.resumable ? std::min(until, at + std::max(budget.passing_left(), kLeastZerosStep)) : until;
}

// The tags stacked at the end, for `only_end_follows`: first the zero bytes at the very end, a word at a time back
// from it, as the tags are peeled, as far as the budget lets; then the tags, peeled from the bytes up to the last word
// that is not zero and as many bytes after it as a tag may end in zeros, which gives what all the bytes give. False
// where the look left off.
bool peel_end_tags(std::string_view bytes, EndLook& look, Budget& budget, bool& stepped) {
  std::size_t zeros = look.zeros.value_or(bytes.size());
  for (std::uint64_t word = 0; zeros - look.from >= sizeof word; zeros -= sizeof word) {
    if (leaves_off(stepped, budget)) {
      look.zeros = zeros;
      return false;
    }
    std::memcpy(&word, bytes.data() + zeros - sizeof word, sizeof word);
    if (word != 0) break;
    budget.pass(sizeof word);
    stepped = true;
  }
  look.zeros = zeros;
  std::size_t read = 0;
  std::size_t padded = 0;
  look.tags = end_tags_begin(bytes.substr(0, std::min(bytes.size(), zeros + kId3v1Bytes)), look.from, read, padded);
  look.at = look.from;
  budget.read_tags(read);
  budget.pass(padded);
  stepped = true;
  return true;
}

// Whether only what ends a file follows `look.from`; none where the look left off.
std::optional<bool> only_end_follows(std::string_view bytes, EndLook& look, Budget& budget) {
  constexpr std::size_t kMostStrayBytes = 16;  // fewer than the shortest frame, 24 bytes
  if (look.from > bytes.size()) return false;
  bool stepped = false;
  if (!look.tags && !peel_end_tags(bytes, look, budget, stepped)) return std::nullopt;
  const std::size_t tags = *look.tags;
  for (;; stepped = true) {
    if (leaves_off(stepped, budget)) return std::nullopt;
    const std::size_t until = zeros_step_end(look.at, tags, budget);
    const std::size_t padding = past_padding(bytes, look.at, until);
    budget.pass(padding - look.at);
    look.at = padding;
    if (look.at >= tags) return true;
    if (look.at == until) continue;
    // An ID3v2 tag passed by its size costs a check, as where a run ends.
    budget.read_tags(kId3v2HeaderBytes);
    budget.check();
    const std::size_t past = id3v2_end(bytes, look.at);
    if (past == look.at) return tags - look.at <= kMostStrayBytes;
    if (past > bytes.size()) return false;
    look.at = past;
  }
}

// Whether a stream that ends at `look.from` ends as a file does; none where the look left off.
std::optional<bool> ends_file(std::string_view bytes, EndLook& look, Budget& budget) {
  if (!look.read_from_start) {
    const auto only_end = only_end_follows(bytes, look, budget);
    if (!only_end || *only_end) return only_end;
    look.read_from_start = true;
    look.at = look.from;
  }
  for (bool stepped = false; look.at < bytes.size(); stepped = true) {
    if (leaves_off(stepped, budget)) return std::nullopt;
    std::size_t read = 0;
    const std::size_t past = tag_end(bytes, look.at, read);
    budget.read_tags(read);
    budget.check();
    if (past == look.at && !is_padding(byte_at(bytes, look.at))) return false;
    if (past != look.at) {
      look.at = past;
      continue;
    }
    const std::size_t padding = past_padding(bytes, look.at, zeros_step_end(look.at, bytes.size(), budget));
    budget.pass(padding - look.at);
    look.at = padding;
  }
  return look.at == bytes.size();
}

}  // namespace

std::optional<bool> file_ends_from(std::string_view bytes, std::size_t at, bool to_the_end, Budget& budget,
                                   std::vector<EndLook>& looks) {
  const auto kept = std::ranges::find_if(
      looks, [&](const EndLook& look) { return look.from == at && look.to_the_end == to_the_end; });
  if (kept != looks.end() && kept->ends) return kept->ends;
  EndLook look = kept != looks.end() ? *kept : EndLook{.from = at, .to_the_end = to_the_end};
  look.ends = to_the_end ? ends_file(bytes, look, budget) : only_end_follows(bytes, look, budget);
  if (kept != looks.end()) {
    *kept = look;
  } else if (!look.ends) {
    looks.push_back(look);
  }
  if (!look.ends) budget.leave_off();
  return look.ends;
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
    std::size_t read = 0;
    const std::size_t tag = std::min(tag_end(bytes, at, read), bytes.size());
    budget.read_tags(read);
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

bool headed_tag_at(std::string_view bytes, std::size_t at, std::size_t& read) {
  switch (byte_at(bytes, at)) {
    case 'I': return holds_at(bytes, at, "ID3") && tag_end(bytes, at, read) != at;
    case 'A': return holds_at(bytes, at, "APETAGEX") && tag_end(bytes, at, read) != at;
    case 'L': return tag_end(bytes, at, read) != at;
    default: return false;
  }
}

TagLook first_headed_tag(std::string_view bytes, std::size_t from, std::size_t until, Budget& budget,
                         bool may_leave_off) {
  for (std::size_t at = from; at < until; ++at) {
    std::size_t read = 0;
    const bool begins = headed_tag_at(bytes, at, read);
    budget.read_tags(read);
    if (begins || (may_leave_off && read > 0 && budget.spent() && budget.resumable)) {
      budget.read_tags(at + 1 - from);
      return begins ? TagLook{.at = at} : TagLook{.at = at + 1, .done = at + 1 >= until};
    }
  }
  budget.read_tags(until - std::min(until, from));
  return {.at = until};
}

std::size_t tag_in_cut_header(std::string_view bytes, std::size_t at, std::size_t& read) {
  const std::uint8_t second = byte_at(bytes, at + 1);
  const std::uint8_t third = byte_at(bytes, at + 2);
  const std::size_t cut = at + kHeaderBytes;
  for (std::size_t first = at + 1; first < cut; ++first) {
    // Past the header's second byte where it goes on as a header's (a third byte of 0, free format at the first rate,
    // always does), and past its third where both do.
    if (first > at + 1 && !goes_on_as_header(second, first > at + 2 ? third : 0)) break;
    if (is_padding(byte_at(bytes, first)) || tag_end(bytes, first, read) != first) return first;
  }
  return cut;
}

}  // namespace client::audio::mpeg
