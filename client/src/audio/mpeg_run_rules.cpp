#include "client/src/audio/mpeg_run_rules.hpp"

#include "client/src/audio/tags_passed.hpp"

namespace client::audio::mpeg {
namespace {

// Whether runs of the kind of `header` are made by chance in bytes that are no sound: free format, and layer I.
bool of_chance_kind(const Header& header) { return header.length == 0 || header.layer == kLayer1; }

}  // namespace

int headers_needed(const Header& header, const Header& stream_kind, bool of_stream_length, Ground ground) {
  if (ground == Ground::Due && of_chance_kind(header)) return kDueChanceKindHeaders;
  if ((ground == Ground::Start || ground == Ground::Joined) && of_chance_kind(header)) return kStartChanceKindHeaders;
  if (ground != Ground::Junk) return kRunHeaders;
  if (!header.agrees_with(stream_kind)) return of_chance_kind(header) ? 0 : kJunkOtherKindHeaders;
  if (header.length == 0 && !of_stream_length) return kJunkOtherLengthHeaders;
  return kRunHeaders;
}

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

}  // namespace client::audio::mpeg
