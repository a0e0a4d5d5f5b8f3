// A run of MPEG audio frames, each header where the one before says its frame ends, and what a run must chain to be
// taken on each ground where one is looked for.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "client/src/audio/mpeg_budget.hpp"
#include "client/src/audio/mpeg_header.hpp"
#include "client/src/audio/tags_passed.hpp"

namespace client::audio::mpeg {

// A run of frames: the first one's header, and of a free-format stream, the length of its frames without padding,
// which no header says and the spacing of the first two gives.
struct Run {
  Header first;
  std::size_t free_length = 0;

  // The length of the frame of `header` as a frame of this run; 0 where it is none: a frame of another version, layer
  // or rate, a free-format frame among others or the other way round, or one of another channel count than the first
  // of a free-format run.
  std::size_t length_of(const Header& header) const {
    if (first.length == 0) return of_free_stream(header.word, first) ? free_length + header.padding : 0;
    return header.agrees_with(first) && header.length != 0 ? header.length : 0;
  }
};

// Where a chain of headers broke off: how many it chained, where the last begins, and where the next was due; before
// the first frame, of a chain of a bit rate, where each past the first begins.
struct Broken {
  int headers = 0;
  std::size_t last = 0;
  std::size_t next = 0;
  std::vector<std::size_t> chained;
};

// A run, and where its first frame begins.
struct RunAt {
  std::size_t at = 0;
  Run run;
};

// Where a run of frames is looked for, which says what must be found to take one.
enum class Ground {
  Due,     // where a file's frames are due: one or two frames that only what ends a file follows are a run
  Start,   // within 64 kB of that, before any run: three headers, but of a kind that chance makes there, a long chain
  Joined,  // before any run, where a file joined to a run of such a kind begins: of such a kind, a long chain alone
  RunEnd,  // where a run ended, past the tags and padding there, as where files are joined: three headers
  InCutFrame,  // inside a frame that the run cuts short, as where a cut file is joined to another: three headers
  Junk,  // in bytes that belong to no frame and no tag, after a stream has played: by how far its kind lies from it
};

// How far a run must chain to be taken, by where it is looked for; how the numbers were chosen from chance runs in
// bytes that are no sound is in the notes on files.
// Where a run ended, past the tags and padding there, or inside a frame that a run cuts short: three headers.
// In bytes that belong to no frame and no tag, after a stream has played, where chance runs of other kinds than the
// stream's chain far longer than three headers, as structured data repeats with a period: a run of the stream's own
// version, layer and rate three, of a bit rate or at the stream's free-format length; a free-format one of another
// length 8; one of another version, layer or rate that says its bit rate 16; a free-format or layer I run of another
// kind is never taken there (0).
// Before the first frame, where no stream has played yet, runs of the kinds that chance makes are taken only where they
// chain as a stream does, not as the chance runs that stand before a file's frames, in padding of 0xFF bytes or the
// bytes of another file, do, which chain three headers and end where the file's first frame begins. Where frames are
// due: 8 headers; three to where only what ends a file follows, or to a frame inside which another file begins, cut
// short there. Past that, in bytes that may be a font's or a program's: 1,024 headers, more than chance makes in 64 kB
// of them; three to where only what ends a file follows; or 8 to where another file begins, inside the last frame or
// past tags and zero bytes. A chance run there ends in the bytes it was found in. In junk too, a run that must chain 8
// or 16 is taken where it chains 8 to a frame inside which another file begins.
inline constexpr int kRunHeaders = 3;
inline constexpr int kJunkOtherLengthHeaders = 8;
inline constexpr int kJunkOtherKindHeaders = 16;
inline constexpr int kDueChanceKindHeaders = 8;
inline constexpr int kStartChanceKindHeaders = 1024;
inline constexpr int kJoinedAtBreakHeaders = 8;  // chained before the break, past where frames are due

// Where a run ended, past the tags and padding there, a run that begins within 3 bytes, whatever they are, is taken as
// where a run ends, on three headers, as where files are joined with a stray byte or two between. Chance runs of that
// rule begin so near a stream's end in 207 of a million pieces of fonts and programs after one, and in none of 1.2
// million of other kinds; within 4 bytes, in 537.
inline constexpr std::size_t kStrayBytesAtRunEnd = 3;

// How many headers a run of `header` must chain to be taken on `ground`, at the length of the stream's free-format
// frames or at a length of its own where it is of free format; 0 where none is taken. `stream_kind` is the first header
// of the run that began the stream that played last.
int headers_needed(const Header& header, const Header& stream_kind, bool of_stream_length, Ground ground);

// Where a run that must chain `headers` headers on `ground` breaks off short of them, it is still taken where another
// file is joined at the break, as a file cut short there ends, once it has chained `least_headers`: inside its last
// frame, and where `past_end` says so, where it ends, past tags and zero bytes.
struct JoinedAtBreak {
  int least_headers = 0;
  bool past_end = false;
};

// The rule of `JoinedAtBreak` on `ground` for a run that must chain `headers`: none where it needs no more than three,
// or where a run is looked for where a file is joined, before the first frame.
std::optional<JoinedAtBreak> joined_at_break(int headers, Ground ground);

// Whether `run`, which begins at `at`, chains `headers` headers, each where the one before says its frame ends, or its
// free-format frames end. Where frames are due, one or two frames that end the file, or that only tags or padding
// follow, are a run too, as a file of one or two frames holds; of free format, two, as one does not show its length.
// Before the first frame, a run that must chain far is taken where it chains three and only what ends a file follows,
// as a stream behind junk ends. Each header past the third is charged to `budget` as a check, and the looks for what
// ends a file charge what they read; where one leaves off (`end_looks` keeps it), the chain is not taken, and the
// budget says so. Where the run does not chain so, `broken` says where it broke off.
bool chains(std::string_view bytes, std::size_t at, const Run& run, int headers, Ground ground, Budget& budget,
            Broken& broken, std::vector<EndLook>& end_looks);

}  // namespace client::audio::mpeg
