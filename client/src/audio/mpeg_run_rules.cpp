#include "client/src/audio/mpeg_run_rules.hpp"

#include "client/src/audio/tags_passed.hpp"

namespace client::audio::mpeg {
namespace {

// Whether runs of the kind of `header` are made by chance in bytes that are no sound: free format, and layer I.
bool of_chance_kind(const Header& header) { return header.length == 0 || header.layer == kLayer1; }

// The headers of a chain checked with its first, where it is taken as the start of a run.
constexpr int kCheckedWithTheFirst = 3;

// After how many headers a chain of `headers` headers of `run` may end short of them on `ground`, where the file ends:
// where frames are due, one of a bit rate or two of free format, as a file of one or two frames holds and one
// free-format frame does not show its length; before the first frame, three, of a chain that must chain far, as a
// stream behind junk ends; elsewhere none, as it may not.
std::optional<int> least_before_file_ends(const Run& run, int headers, Ground ground) {
  if (ground == Ground::Due) return run.first.length > 0 ? 1 : 2;
  if ((ground == Ground::Start || ground == Ground::Joined) && headers > kCheckedWithTheFirst) {
    return kCheckedWithTheFirst;
  }
  return std::nullopt;
}

// Whether the file ends at `next`, after `chained` headers of a chain, long or not: where only what ends a file
// follows; past the first three of a long chain, where tags of every kind, read from their start, and zero bytes do.
// None where the look left off.
std::optional<bool> file_ends_at(std::string_view bytes, std::size_t next, int chained, bool long_chain, Budget& budget,
                                 std::vector<EndLook>& end_looks) {
  return file_ends_from(bytes, next, long_chain && chained >= kCheckedWithTheFirst, budget, end_looks);
}

// Whether the file ends where a chain breaks off at `next` after `chained` headers, where past the first three the end
// is looked for: a long chain of three or more whose last frame the end of the data cuts short ends as a cut file
// does; and past three, as `file_ends_at` says.
std::optional<bool> file_ends_at_break(std::string_view bytes, std::size_t next, int chained, bool long_chain,
                                       Budget& budget, std::vector<EndLook>& end_looks) {
  if (chained >= kCheckedWithTheFirst && next > bytes.size() && long_chain) return true;
  if (chained <= kCheckedWithTheFirst) return false;
  return file_ends_at(bytes, next, chained, long_chain, budget, end_looks);
}

// Whether `broken` is to say where each header past the first of the chain of `run` begins: before the first frame, of
// a chain of a bit rate, as the same chain goes on from each, while a free-format header there may begin a chain of a
// length of its own.
bool keeps_chained(const Run& run, Ground ground) {
  return (ground == Ground::Due || ground == Ground::Start) && run.first.length != 0;
}

}  // namespace

int headers_needed(const Header& header, const Header& stream_kind, bool of_stream_length, Ground ground) {
  if (ground == Ground::Due && of_chance_kind(header)) return kDueChanceKindHeaders;
  if ((ground == Ground::Start || ground == Ground::Joined) && of_chance_kind(header)) return kStartChanceKindHeaders;
  if (ground != Ground::Junk) return kRunHeaders;
  if (!header.agrees_with(stream_kind)) return of_chance_kind(header) ? 0 : kJunkOtherKindHeaders;
  if (header.length == 0 && !of_stream_length) return kJunkOtherLengthHeaders;
  return kRunHeaders;
}

std::optional<JoinedAtBreak> joined_at_break(int headers, Ground ground) {
  if (headers <= kRunHeaders || ground == Ground::Joined) return std::nullopt;
  return JoinedAtBreak{.least_headers = ground == Ground::Due ? kRunHeaders : kJoinedAtBreakHeaders,
                       .past_end = ground == Ground::Start};
}

bool chains(std::string_view bytes, std::size_t at, const Run& run, int headers, Ground ground, Budget& budget,
            Broken& broken, std::vector<EndLook>& end_looks) {
  const bool long_chain = headers > kCheckedWithTheFirst;
  const std::optional<int> least = least_before_file_ends(run, headers, ground);
  const bool keep_chained = keeps_chained(run, ground);
  std::size_t last = at;
  std::size_t next = at + run.length_of(run.first);
  for (int i = 1; i < headers; ++i) {
    // Past the first three, the end of a file is looked for only where the chain breaks: where a frame of the run
    // stands, the file goes on.
    const bool may_end = least && i >= *least;
    if (may_end && i <= kCheckedWithTheFirst) {
      const auto ends = file_ends_at(bytes, next, i, long_chain, budget, end_looks);
      if (!ends) return false;
      if (*ends) return true;
    }
    const auto header = header_at(bytes, next);
    const std::size_t length = header ? run.length_of(*header) : 0;
    if (length == 0) {
      if (may_end) {
        const auto ends = file_ends_at_break(bytes, next, i, long_chain, budget, end_looks);
        if (!ends) return false;
        if (*ends) return true;
      }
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

}  // namespace client::audio::mpeg
