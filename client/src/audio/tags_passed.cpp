#include "client/src/audio/tags_passed.hpp"

#include <algorithm>
#include <cstring>

#include "client/src/audio/file_bytes.hpp"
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

}  // namespace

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
    at = past_repeated(bytes, at, tags, 0);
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
    if (past == at && byte_at(bytes, at) != 0) return false;
    at = past == at ? past_repeated(bytes, at, bytes.size(), 0) : past;
  }
  return at == bytes.size();
}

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

bool headed_tag_at(std::string_view bytes, std::size_t at) {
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

std::size_t first_headed_tag(std::string_view bytes, std::size_t from, std::size_t until) {
  for (std::size_t at = from; at < until; ++at) {
    if (headed_tag_at(bytes, at)) return at;
  }
  return until;
}

}  // namespace client::audio::mpeg
