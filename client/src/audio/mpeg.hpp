// MPEG audio, as `.mp3` files hold it: the client finds the frames itself, as a chain of headers each where the one
// before says its frame ends, and gives libmpg123 those frames alone. Whatever lies between them, tags, zero bytes,
// junk or damage, is passed over and never decoded, so that no chance pattern in it sets a track's format or plays as
// noise.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "client/src/audio/decoder.hpp"

namespace client::audio {

// Where the frames of an MPEG audio file are due: past any ID3v2 tags at its start and the zero bytes that some taggers
// pad them with; at most the end of the file.
std::size_t mpeg_frames_due(std::string_view bytes);

// A decoder of the MPEG audio in `bytes`, in the rate and channel count of its first run of frames, found within 64 kB
// of `due`, where its frames are due (as `mpeg_frames_due` finds it); none when no run begins there, or libmpg123 does
// not open. The walk of the frames is in mpeg_walk.hpp: a frame's header and the look for one in mpeg_header.hpp,
// where a free-format frame ends in mpeg_free_format.hpp, what a run must chain on each ground in mpeg_run_rules.hpp,
// what a read may spend in mpeg_budget.hpp, and the tags passed in tags_passed.hpp, beside their reading in tags.hpp.
// libmpg123 is fed from the walk in mpg123_decoder.cpp, and a stream of another format is made the file's in
// format_conversion.hpp. The bytes must outlive it.
std::unique_ptr<Decoder> open_mpeg_decoder(std::string_view bytes, std::size_t due);

}  // namespace client::audio
