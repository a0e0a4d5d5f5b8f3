// The tags and padding that the walk of an MPEG audio file's frames passes: where frames are due, where a run of frames
// ends, and where a file is joined inside a frame that it cuts short. The tags themselves are read in tags.hpp.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "client/src/audio/mpeg_budget.hpp"

namespace client::audio::mpeg {

// Past the padding from `at` on, as far as `until`: the zero bytes and line ends that pad tags, wherever tags are
// passed.
std::size_t past_padding(std::string_view bytes, std::size_t at, std::size_t until);

// Past the ID3v2 tags from `at` on, by their sizes, where frames begin: at the start of a file, and where files are
// joined end to end; at most the end of the bytes.
std::size_t past_tags(std::string_view bytes, std::size_t at);

// A look for what ends a file from `from` on, as a read's budget left it: where it goes on, and once it concluded,
// what it found.
struct EndLook {
  std::size_t from = 0;
  bool to_the_end = false;           // as `ends_file` looks, not as `only_end_follows` does
  std::optional<std::size_t> zeros;  // where the zero words at the very end begin, as far as passed
  std::optional<std::size_t> tags;   // where the tags stacked at the end begin, once peeled
  bool read_from_start = false;      // where not only what ends a file follows, the tags read from their start on
  std::size_t at = 0;                // where the passing goes on
  std::optional<bool> ends;
};

// Whether only what ends a file follows `at`, where frames are due and one or two frames end at `at`: the tags stacked
// at its end, and before them padding, ID3v2 tags and no more than a few other bytes, such as stray bytes. Bytes after
// a header that only happens to be one hold none of these, as random bytes show: such a header begins no run. With
// `to_the_end`, whether a stream that ends at `at` ends as a file does: where only what ends a file follows, or tags of
// every kind, read from their start, and padding, to the end of the bytes.
// What it reads is charged to `budget`. Where the budget is spent and resumable, the look leaves off, none is given and
// the budget is told: the look is kept in `looks`, and goes on from where it left off when asked again; once it
// concludes, what it found is given to whoever asks again.
std::optional<bool> file_ends_from(std::string_view bytes, std::size_t at, bool to_the_end, Budget& budget,
                                   std::vector<EndLook>& looks);

// Past the tags and padding from `at` on, as where files are joined end to end: every kind of tag that the client
// reads, in whatever order they stand, as far as `budget` lets a read pass and read.
std::size_t past_tags_and_padding(std::string_view bytes, std::size_t at, Budget& budget);

// Whether a tag that says what it is at its start begins at `at`, as the tag of a file joined where another was cut
// short: ID3v2, APE with its header, or Lyrics3, each read as `tag_end` reads it. Three letters alone, as an ID3v1 tag
// begins with, frames hold by chance. What its readers read is added to `read`.
bool headed_tag_at(std::string_view bytes, std::size_t at, std::size_t& read);

// The look for the first tag that says what it is at its start: where it begins, the end of the bytes looked through
// where none does, or, not `done`, where it left off.
struct TagLook {
  std::size_t at = 0;
  bool done = true;
};

// The look for the first tag that says what it is at its start from `from` on, short of `until`. Each byte looked at,
// and what the readers of the tags that may begin there read, are charged to `budget` as bytes read; where
// `may_leave_off` and the budget is spent and resumable, the look leaves off past the last byte looked at.
TagLook first_headed_tag(std::string_view bytes, std::size_t from, std::size_t until, Budget& budget,
                         bool may_leave_off);

// Where a tag of any kind, or padding, begins past the first bytes of the header at `at`, cut short there, as where a
// file cut inside a frame's header is joined to another past its tags: one to three bytes that go on as a header's.
// `at` + 4 where none does. What the readers of tags read is added to `read`.
std::size_t tag_in_cut_header(std::string_view bytes, std::size_t at, std::size_t& read);

}  // namespace client::audio::mpeg
