// Where a free-format frame ends, which its header does not say: where the next header of its stream begins.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "client/src/audio/mpeg_budget.hpp"
#include "client/src/audio/mpeg_header.hpp"

namespace client::audio::mpeg {

// Where the first header from `from` on begins that is of the stream of the free-format `header`, as the next frame
// of its stream is, short of `until`; `until` where none does. A header of another kind passed on the way costs
// `budget` a check.
std::size_t next_of_kind(std::string_view bytes, const Header& header, std::size_t from, std::size_t until,
                         Budget& budget);

// Where the free-format frame of `header` at `at` ends: where the next header of its kind begins. None where no such
// header follows, as in text whose first bytes happen to read as a header and hold no second one; where one crowds it;
// or where it is further than libmpg123 takes a frame to be: MAXFRAMESIZE in its frame.h, 3,456 bytes after the
// header, bounds both its look for the next header and the frames it decodes (guess_freeformat_framesize and
// decode_header in its parse.c). What the look reads past the frame's least length is looked through inside frames.
std::optional<std::size_t> free_frame_end(std::string_view bytes, std::size_t at, const Header& header, Budget& budget);

// Past the free-format headers of the kind of `first`, at `at`, each of which a header of its kind crowds, as in a run
// of 4-byte headers, and after which no header of its kind stands `free_length` bytes on, a padding slot more where it
// says so, where that is not 0: none of them begins a run of a length of its own, nor one of the length found for the
// stream's frames. Each costs the bytes to the next, as the look for its frame's end reads them; at the first that is
// not so. As the start of a run, each would cost a check of 60 ns, and 1 MiB of them, 16 ms: many reads, each an
// update in which the device is given nothing.
std::size_t past_crowded_free_headers(std::string_view bytes, std::size_t at, const Header& first,
                                      std::size_t free_length, Budget& budget);

}  // namespace client::audio::mpeg
