#include "client/src/audio/mpeg_free_format.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace client::audio::mpeg {

std::size_t next_of_kind(std::string_view bytes, const Header& header, std::size_t from, std::size_t until,
                         Budget& budget) {
  std::size_t next = next_sync(bytes, from, until);
  while (next < until && !of_free_stream(header_word(bytes, next), header)) {
    budget.check();
    next = next_sync(bytes, next + 1, until);
  }
  return next;
}

namespace {

// The header of the kind of the free-format `header` at `at` that begins nearer than such a frame can end, its header,
// CRC and side information on, as in a run of 4-byte headers: then no frame of a length of its own begins at `at`.
// What it reads is part of the check of the header.
std::optional<std::size_t> crowding_header(std::string_view bytes, std::size_t at, const Header& header,
                                           Budget& budget) {
  const std::size_t until = std::min(at + header.smallest, bytes.size());
  const std::size_t next = next_of_kind(bytes, header, at + 1, until, budget);
  return next < until ? std::optional(next) : std::nullopt;
}

}  // namespace

std::optional<std::size_t> free_frame_end(std::string_view bytes, std::size_t at, const Header& header,
                                          Budget& budget) {
  constexpr std::size_t kMostFrameBytes = kHeaderBytes + 3456;
  if (crowding_header(bytes, at, header, budget)) return std::nullopt;
  const std::size_t from = std::min(at + header.smallest, bytes.size());
  const std::size_t until = std::min(bytes.size(), at + kMostFrameBytes + 1);
  const std::size_t next = next_of_kind(bytes, header, from, until, budget);
  budget.look_in_frames(std::min(next + kHeaderBytes, until) - std::min(from, until));
  if (next >= until) return std::nullopt;
  return next;
}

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

}  // namespace client::audio::mpeg
