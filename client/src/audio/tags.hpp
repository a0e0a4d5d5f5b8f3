// The tags of an audio file, read from either end. From the end: those that tag editors stack after its last frame,
// in whatever order they were added: ID3v1, APE (with or without its header), Lyrics3 of either version and ID3v2 by
// its footer, and the line ends or zero bytes that some leave after a tag; where they begin is where the audio ends.
// From the start: the same tags, as they stand where files are joined end to end. Where the walk of an MPEG file's
// frames passes them is in tags_passed.hpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace client::audio {

// What pads tags, wherever they are read or passed: zero bytes and line ends.
inline bool is_padding(std::uint8_t byte) { return byte == 0 || byte == '\n' || byte == '\r'; }

// An ID3v1 tag: "TAG" and its fixed fields.
inline constexpr std::size_t kId3v1Bytes = 128;

// Whether an ID3v1 tag begins at `at`: "TAG", and its 128 bytes before the end.
bool id3v1_at(std::string_view bytes, std::size_t at);

// An ID3v2 tag's header or footer: "ID3" (or "3DI"), its version, its flags and its size.
inline constexpr std::size_t kId3v2HeaderBytes = 10;

// The size that the ID3v2 header or footer at `at` gives, of the tag's frames and padding between its header and any
// footer: four bytes of 7 bits each, the highest first.
std::size_t id3v2_size(std::string_view bytes, std::size_t at);

// Where the tag that begins at `at` ends, of any kind that `end_tags_begin` peels off, read from its start as where a
// file is joined to another: an ID3v2 tag by its size, which may reach past the bytes; `at` itself where none begins.
// A header is read only where it is as its format codes it: an ID3v2 header whose version or revision is 0xFF or one of
// whose size bytes is 0x80 or more is none, and an APE header whose footer does not stand where its size says is read
// past as the footer says, as an APE tag without a header is. Bytes whose header fails are no tag.
// What its readers read is added to `read`: of an APE tag without its header, each item up to its value, which is
// stepped over; of Lyrics3 v1, each byte that the look for its end passes as 8.
std::size_t tag_end(std::string_view bytes, std::size_t at, std::size_t& read);

// The same of an ID3v2 tag alone, as stands at the start of a file.
std::size_t id3v2_end(std::string_view bytes, std::size_t at);

// Where the tags stacked at the end of `bytes` begin, peeled off its end one at a time with the line ends and zero
// bytes around them, none of them before `from`: the end itself where none ends it. At most 8 tags are peeled, more
// than tag editors stack. The zero bytes passed a word at a time are added to `padded`, and what the tags' readers
// read, each byte that the look back for Lyrics3 v1's start passes among them, to `read`.
std::size_t end_tags_begin(std::string_view bytes, std::size_t from, std::size_t& read, std::size_t& padded);

}  // namespace client::audio
