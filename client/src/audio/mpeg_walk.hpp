// The walk of an MPEG audio file's frames: the headers, the runs of frames that chain from one to the next, and the
// look for the next run past whatever lies between them. It gives the frames one at a time, each saying whether a
// stream of its own begins with it, and bounds what one read of them may cost. It decodes nothing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace client::audio::mpeg {

// An MPEG audio frame header: what its frame plays, and where the next frame begins.
struct Header {
  std::uint8_t version = 0;  // as coded: 3 MPEG-1, 2 MPEG-2, 0 MPEG 2.5
  std::uint8_t layer = 0;    // as coded: 3 layer I, 2 layer II, 1 layer III
  std::uint8_t mode = 0;     // the channel mode, as coded: 3 mono
  std::uint32_t rate = 0;
  std::uint32_t channels = 0;
  std::size_t length = 0;    // of the whole frame, its header included; 0 for a free-format frame, which does not say
  std::size_t padding = 0;   // of the frame: none, or a slot, 4 bytes in layer I and 1 byte in the others
  std::size_t smallest = 0;  // that a frame of its kind can be: its header, its CRC and its side information
  bool crc = false;          // 2 bytes after the header
  std::uint32_t word = 0;    // the header's four bytes, the first the highest

  // Frames of one stream share their version, layer and rate; the bit rate and the stereo coding change from frame to
  // frame.
  bool agrees_with(const Header& other) const {
    return version == other.version && layer == other.layer && rate == other.rate;
  }
};

// The bits of a header that every frame of a free-format stream shares, as libmpg123 looks for the next one: the sync,
// the version, the layer, bit rate index 0 and the rate; not the CRC, the padding, the private bit or the channel mode.
inline constexpr std::uint32_t kFreeStreamBits = 0xFFFE'FC00U;

// A header's channel mode, in its fourth byte, of mono: one channel.
inline constexpr std::uint32_t kMonoBits = 0xC0U;

// Whether the free-format header `word` is of the stream of the free-format `first`: its bits, and as many channels.
// The stereo coding, stereo, joint stereo or dual channel, changes from frame to frame as the encoder chooses.
inline bool of_free_stream(std::uint32_t word, const Header& first) {
  return (word & kFreeStreamBits) == (first.word & kFreeStreamBits) &&
         ((word & kMonoBits) == kMonoBits) == (first.channels == 1);
}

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

// Where a chain of headers broke off: how many it chained, the first among them, where the last begins, and where the
// next was due; before the first frame, of a chain of a bit rate, where each past the first begins.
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

// What one read may do, so that a fill takes a small part of a frame whatever the file holds.
struct Budget {
  // Bytes looked through for a frame sync, and syncs that begin a header, each checked as the start of a run. memchr
  // passes over bytes with no sync at about 0.1 ns a byte, and 0xFF bytes that begin no header are turned down at
  // about 0.4 ns a byte where they lie close together: 4 MiB of zeros take about 0.5 ms, 4 MiB of random bytes 1 ms
  // and 4 MiB of quiet 16-bit sound, which holds a 0xFF in every other byte, 2 ms. A sync that begins a header costs
  // a check of the headers of a run, 30 to 80 ns for three, and of what a free-format frame's least length holds; the
  // headers that a run chains past its third, and those of other kinds that a look passes, a check each: 16,384 of
  // them, in 64 kB made of them, 1.3 ms. So a tag whose size lies, or a few MiB of junk, cost a read or two.
  static constexpr std::size_t kMostLookedBytes = std::size_t{4} << 20U;
  static constexpr std::size_t kMostChecks = std::size_t{1} << 14U;
  // Bytes passed where a run ends, tags and zero bytes, each tag as the bytes that it spans. Zeros, and copies of a tag
  // or of a stack of tags, are passed as fast as memcmp compares, about 0.09 ns a byte, 12 MiB in 1.1 ms: 50 MB of
  // them take 4 reads, and the device is never left with nothing to play. A tag or a run of zeros passed alone, as no
  // copy, also costs a check, as a header does, about 17 ns for a tag: 16,384 of them take 0.3 ms.
  static constexpr std::size_t kMostPassedBytes = std::size_t{12} << 20U;
  // Bytes read ahead by the looks for where free-format frames end, up to 3,460 bytes each, through the bytes that
  // the looking then passes over again: counted apart, so that junk which holds a few of them, as 16 MiB of random
  // bytes holds 8 of the stream's kind, is looked through in as many reads as without them, and headers that each cost
  // a look, 1,225 of them, pause a read as 4 MiB of bytes looked through do.
  static constexpr std::size_t kMostAheadBytes = std::size_t{4} << 20U;
  // Frames given to libmpg123, which decodes one of 320 kbit/s layer III in about 45 us, 1.5 ms for all: a block of
  // 8,192 frames of sound takes 22 of them at most, of 384 frames of sound each, and the first frame says only what
  // the stream holds.
  static constexpr int kMostFrames = 32;

  std::size_t looked = 0;
  std::size_t passed = 0;
  std::size_t ahead = 0;
  std::size_t checks = 0;
  int frames = 0;

  // What a read spends: bytes looked through; bytes passed where a run ends; bytes read ahead; headers and tags
  // checked; frames that the walk gives to be decoded.
  void look(std::size_t bytes) { looked += bytes; }
  void pass(std::size_t bytes) { passed += bytes; }
  void read_ahead(std::size_t bytes) { ahead += bytes; }
  void check() { ++checks; }
  void count_frame() { ++frames; }
  // What this read may still look through.
  std::size_t bytes_left() const { return kMostLookedBytes - std::min(looked, kMostLookedBytes); }
  // What this read may still pass.
  std::size_t passing_left() const { return kMostPassedBytes - std::min(passed, kMostPassedBytes); }
  bool spent() const {
    return looked >= kMostLookedBytes || passed >= kMostPassedBytes || ahead >= kMostAheadBytes ||
           checks >= kMostChecks || frames >= kMostFrames;
  }
};

// A frame as the walk gives it. libmpg123 keeps the length that it finds for the first free-format frames it is fed,
// and decodes every later free-format frame at that length, so a stream whose free-format frames have a length of
// their own, as in files joined end to end, must be decoded from a decoder opened anew, which loses nothing: the
// frames of one stream never point back into another. So must one that frames of a bit rate come before, which
// libmpg123 fed on from them decodes in part or not at all, and one that begins inside a frame that it cuts short,
// which is not given: its last bytes are those of the file joined there.
struct Frame {
  std::string_view bytes;
  bool begins_stream = false;
  std::size_t free_length = 0;  // of the stream's free-format frames, without padding; 0 where they say their bit rate
};

// Where a run of frames is looked for, which says what must be found to take one.
enum class Ground {
  Due,     // where a file's frames are due: one or two frames that only what ends a file follows are a run
  Start,   // within 64 kB of that, before any run: three headers, but of a kind that chance makes there, a long chain
  Joined,  // before any run, where a file joined to a run of such a kind begins: of such a kind, a long chain alone
  RunEnd,  // where a run ended, past the tags and padding there, as where files are joined: three headers
  Inside,  // inside a frame that the run cuts short, as where a cut file is joined to another: three headers
  Junk,    // in bytes that belong to no frame and no tag, after a stream has played: by how far its kind lies from it
};

// The frames of the MPEG audio in `bytes`, from the first run of frames within 64 kB of where they are due on: runs of
// frames that chain from one header to the next, and past what lies between runs, tags, zero bytes, junk or damage,
// the next run, which three headers begin.
class FrameWalk {
 public:
  // None where no run begins within 64 kB of `due`: the bytes are not MPEG audio. The bytes must outlive the walk.
  static std::optional<FrameWalk> open(std::string_view bytes, std::size_t due);

  // Those of the first run, which the whole file is to be given in.
  std::uint32_t rate() const { return first_.run.first.rate; }
  std::uint32_t channels() const { return first_.run.first.channels; }
  // The header of the first frame.
  std::string_view first_header() const;

  // The next frame; none where `budget` ends the looking, short of the end of the bytes, or at their end.
  std::optional<Frame> next(Budget& budget);
  bool at_end() const { return at_ >= bytes_.size(); }

  // Back to the first frame.
  void rewind();

 private:
  explicit FrameWalk(std::string_view bytes) : bytes_(bytes) {}

  std::optional<Frame> next_in_run(Budget& budget);
  std::optional<RunAt> run_inside(std::size_t end, Budget& budget);
  bool pass_tags(Budget& budget);
  bool of_kind_inside(const Header& header, std::size_t end, Budget& budget) const;
  std::optional<RunAt> search(std::size_t& at, std::size_t until, Ground first, Ground rest, Budget& budget) const;
  std::optional<Run> run_at(std::size_t at, const Header& header, Ground ground, Budget& budget,
                            Broken* broken = nullptr) const;
  bool joined_at(std::size_t at, Budget& budget) const;
  bool cut_inside(std::size_t at, std::size_t end, Budget& budget) const;
  int headers_needed(const Header& header, bool of_stream_length, Ground ground) const;
  bool frame_of_run_at(std::size_t at) const;
  Frame start(const Run& run, Ground ground, Budget& budget);
  Frame advance(std::size_t length, Budget& budget);

  std::string_view bytes_;
  RunAt first_;
  std::size_t at_ = 0;      // where the walk goes on
  std::optional<Run> run_;  // that `at_` is within; none while a run is looked for
  // Where the last run ended, past the tags and padding there; none while a run goes on, or before any ended.
  std::optional<std::size_t> run_ended_at_;
  // Where the look for a run inside the frame at `at_`, the last of its run, goes on, where the budget of a read ended
  // it; none while no such look is left off.
  std::optional<std::size_t> inside_at_;
  // The run ended where a tag begins inside its last frame, which was cut short there and not given: a run past the
  // tags is taken as inside a cut frame.
  bool ended_at_cut_ = false;
  // The first header of the run that began the stream that the frames given since belong to, and the length of its
  // free-format frames, as libmpg123 has found it; 0 where its frames say their bit rate.
  Header stream_kind_;
  std::size_t stream_free_length_ = 0;
};

}  // namespace client::audio::mpeg
