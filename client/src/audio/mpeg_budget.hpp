// What one read of an MPEG audio file's frames may spend, looking, passing and decoding.
#pragma once

#include <algorithm>
#include <cstddef>

namespace client::audio::mpeg {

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
  // copy, also costs a check, as a header does.
  static constexpr std::size_t kMostPassedBytes = std::size_t{12} << 20U;
  // Bytes looked through inside frames: by the looks for where free-format frames end, up to 3,460 bytes each,
  // through the bytes that the looking then passes over again, and by the looks inside a run's last frame for a header
  // of its kind or a run that begins there. Counted apart, so that junk which holds a few free-format headers, as 16
  // MiB of random bytes holds 8 of the stream's kind, is looked through in as many reads as without them, and headers
  // that each cost a look, 1,225 of them, pause a read as 4 MiB of bytes looked through do.
  static constexpr std::size_t kMostInFrameBytes = std::size_t{4} << 20U;
  // Bytes that the readers of tags read one at a time, wherever a tag is read, from its start or its end: an APE tag
  // without its header item by item, each up to its value, which is stepped over, its key a byte at a time, 0.4 to 0.6
  // ns a byte where the tags are in cache and up to 1.2 ns where tens of MB of them are not; each byte that the look
  // for a tag inside a frame looks at, about as much; the fields of Lyrics3, and each byte that the look for the end of
  // Lyrics3 v1 passes as 8, as where every byte may begin "LYRICSEND" each costs a comparison, 5 ns; 10 for an ID3v2
  // header. 1 MiB of them take 0.4 to 1.3 ms. A tag passed alone, read from its start, also costs a check, 15 to 20 ns
  // for one of a few bytes. The bound is looked at between tags, and inside a frame between the bytes looked at, so a
  // read passes it by one tag at most, 1,025 APE items of 264 bytes read, 270 kB: 50 MB of APE tags that are no copies
  // of one another take 50 reads, each a small part of a frame.
  static constexpr std::size_t kMostTagBytes = std::size_t{1} << 20U;
  // Frames given to libmpg123, which decodes one of 320 kbit/s layer III in about 45 us, 1.5 ms for all: a block of
  // 8,192 frames of sound takes 22 of them at most, of 384 frames of sound each, and the first frame says only what
  // the stream holds.
  static constexpr int kMostFrames = 32;

  // Whether a look that spends the budget leaves off, to go on where it left off in the next read; not in the one read
  // that opens a file, where each look goes on to its end, as that read ends with what it found.
  bool resumable = true;

  std::size_t looked = 0;
  std::size_t passed = 0;
  std::size_t in_frames = 0;
  std::size_t tag_bytes = 0;
  std::size_t checks = 0;
  int frames = 0;
  bool look_left_off = false;

  // What a read spends: bytes looked through; bytes passed where a run ends, and zero bytes passed elsewhere; bytes
  // looked through inside frames; bytes that the readers of tags read; headers and tags checked; frames that the walk
  // gives to be decoded.
  void look(std::size_t bytes) { looked += bytes; }
  void pass(std::size_t bytes) { passed += bytes; }
  void look_in_frames(std::size_t bytes) { in_frames += bytes; }
  void read_tags(std::size_t bytes) { tag_bytes += bytes; }
  void check() { ++checks; }
  void count_frame() { ++frames; }
  // A look inside the check of a header that the budget ended, which spends the read: the header is checked again in
  // the next, where the look goes on from where it left off.
  void leave_off() { look_left_off = true; }
  bool left_off() const { return look_left_off; }
  // What this read may still look through.
  std::size_t bytes_left() const { return kMostLookedBytes - std::min(looked, kMostLookedBytes); }
  // What this read may still pass.
  std::size_t passing_left() const { return kMostPassedBytes - std::min(passed, kMostPassedBytes); }
  bool spent() const {
    return look_left_off || looked >= kMostLookedBytes || passed >= kMostPassedBytes ||
           in_frames >= kMostInFrameBytes || tag_bytes >= kMostTagBytes || checks >= kMostChecks ||
           frames >= kMostFrames;
  }
};

}  // namespace client::audio::mpeg
