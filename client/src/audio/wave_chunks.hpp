// The bytes that libsndfile is shown of a sound file, read as a file of their own. Of a RIFF WAVE (either byte order),
// RF64, Wave64 or AIFF file they are only the chunks that carry the format and the samples, in the order of the file,
// under a container header rebuilt to fit them. Tags, markers, loops and broadcast data are left out: the client keeps
// none of them, and a few bytes of them can keep libsndfile's parsers of them looping for ever.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace client::audio {

class ChunkView {
 public:
  // All of `bytes` as they stand. The bytes must outlive the view.
  explicit ChunkView(std::string_view bytes);

  // The format and sample chunks of a file that begins as a RIFF WAVE, RIFX, RF64, Wave64 or AIFF file does:
  // `fmt `, `ds64`, `fact` and `data` (the ds64 only of RF64, given the sizes of the view and no table), the same three
  // of Wave64, or `FVER`, `COMM` and `SSND` of AIFF, the first of each kind. A sample chunk that declares more than the
  // file holds, as a recorder that stopped leaves it, or 0 bytes in a RIFF file that declares 8, as one that never
  // closed its file leaves it, is taken to the end of the file, and declares what it holds. The last chunk is left
  // unpadded. The walk ends at a chunk that runs past the file, or after `kMostChunksLookedAt`. The bytes must outlive
  // the view.
  static ChunkView format_and_samples(std::string_view bytes);

  // A file holds a chunk for its format, one for its samples, and one for each kind of tag, marker, loop or editor's
  // data that it carries: a few dozen at most. This many take a tenth of a millisecond to walk, where a file of
  // nothing but 8-byte chunks may hold millions.
  static constexpr std::size_t kMostChunksLookedAt = 4096;

  std::int64_t size() const { return size_; }
  std::int64_t at() const { return at_; }

  // Up to `count` bytes from where the last read or seek left off; fewer only at the end.
  std::size_t read(void* into, std::size_t count);
  // Anywhere from the start on, the end and beyond included, where reading gives nothing; -1 before the start.
  std::int64_t seek(std::int64_t offset, int whence);

 private:
  struct Piece {
    std::int64_t at;   // where it begins in the view
    std::size_t from;  // where it begins in `file_`, or in `own_`
    std::size_t length;
    bool own;  // the view's own bytes: a rebuilt header, or padding
  };

  ChunkView() = default;
  void append_own(std::string_view bytes);
  void append_file(std::size_t from, std::size_t length);

  std::string_view file_;
  std::string own_;
  std::vector<Piece> pieces_;  // in the order of the view, each beginning where the one before ends
  std::int64_t size_ = 0;
  std::int64_t at_ = 0;
};

}  // namespace client::audio
