// The tags and padding that the walk of an MPEG audio file's frames passes: where frames are due, where a run of frames
// ends, and where a file is joined inside a frame that it cuts short. The tags themselves are read in tags.hpp.
#pragma once

#include <cstddef>
#include <string_view>

#include "client/src/audio/mpeg_budget.hpp"

namespace client::audio::mpeg {

// Past the padding from `at` on, as far as `until`: the zero bytes and line ends that pad tags, wherever tags are
// passed.
std::size_t past_padding(std::string_view bytes, std::size_t at, std::size_t until);

// Past the ID3v2 tags from `at` on, by their sizes, where frames begin: at the start of a file, and where files are
// joined end to end; at most the end of the bytes.
std::size_t past_tags(std::string_view bytes, std::size_t at);

// Whether only what ends a file follows `at`, where frames are due and one or two frames end at `at`: the tags stacked
// at its end, and before them padding, ID3v2 tags and no more than a few other bytes, such as stray bytes. Bytes after
// a header that only happens to be one hold none of these, as random bytes show: such a header begins no run.
bool only_end_follows(std::string_view bytes, std::size_t at);

// Whether a stream that ends at `at` ends as a file does: where only what ends a file follows, or tags of every kind,
// read from their start, and padding, to the end of the bytes.
bool ends_file(std::string_view bytes, std::size_t at);

// Past the tags and padding from `at` on, as where files are joined end to end: every kind of tag that the client
// reads, in whatever order they stand, as far as `budget` lets a read pass.
std::size_t past_tags_and_padding(std::string_view bytes, std::size_t at, Budget& budget);

// Whether a tag that says what it is at its start begins at `at`, as the tag of a file joined where another was cut
// short: ID3v2, APE with its header, or Lyrics3, each read as `tag_end` reads it. Three letters alone, as an ID3v1 tag
// begins with, frames hold by chance.
bool headed_tag_at(std::string_view bytes, std::size_t at);

// Where the first tag that says what it is at its start begins, from `from` on, short of `until`; `until` where none
// does.
std::size_t first_headed_tag(std::string_view bytes, std::size_t from, std::size_t until);

// Where a tag of any kind, or padding, begins past the first bytes of the header at `at`, cut short there, as where a
// file cut inside a frame's header is joined to another past its tags: one to three bytes that go on as a header's.
// `at` + 4 where none does.
std::size_t tag_in_cut_header(std::string_view bytes, std::size_t at);

}  // namespace client::audio::mpeg
