// DDS pictures, read by the client itself from the bytes it has checked. Blocks of DXT1, DXT3 and DXT5 are kept as
// the file lays them, whole blocks of 4 x 4 pixels level by level, which is how the texture upload reads them, or
// decoded into RGBA where a level's size is not a whole number of blocks; plain pixels of 16, 24 or 32 bits are turned
// into RGBA by their channel masks, level by level.
#pragma once

#include <raylib.h>

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace client::gfx::dds {

inline constexpr std::size_t kHeaderBytes = 128;  // the magic and a header of 124 bytes

enum class Kind : std::uint8_t { Dxt1, Dxt3, Dxt5, Plain };

// How a file lays out its pixels.
struct Layout {
  Kind kind = Kind::Plain;
  // DXT1's pixel-format flags name alpha, so that its fourth colour is clear rather than black.
  bool clear_black = false;
  // Plain pixels: their bytes, and the bits of red, green, blue and alpha in each (no alpha bits: opaque).
  std::uint32_t pixel_bytes = 4;
  std::array<std::uint32_t, 4> masks{};
  // As the header gives it.
  std::uint32_t declared_levels = 0;
  // The slices of the first level, more than one only for a volume, whose every level holds half as many as the one
  // before it (at least one), one after another. Only the first slice of each is read; a cube map's first face is read
  // as a flat picture, since its other faces follow its whole chain of levels.
  std::uint32_t depth = 1;

  bool compressed() const { return kind != Kind::Plain; }
  // A level as the file holds it: its pixels, or its blocks, the last of a row or column cut by the edge; for a volume,
  // one slice of it.
  std::uint64_t file_bytes(std::uint64_t width, std::uint64_t height) const;
};

// The kinds that the reader reads: plain pixels of 16, 24 or 32 bits with masks it can read, and blocks of DXT1,
// DXT3 or DXT5; nothing for the kinds it turns down, and why, for blocks of another kind. `bytes` holds the header.
std::expected<std::optional<Layout>, std::string> layout(std::string_view bytes);

// How many levels of `width` x `height` the header names, of those that a picture of that size has: at least one.
std::uint32_t levels(const Layout& layout, std::uint32_t width, std::uint32_t height);

// Whether a picture of blocks keeps them: when each of its levels is whole blocks on both sides, or smaller than a
// block both ways. The texture upload of some versions of raylib takes a level of blocks for so many bits a pixel,
// which is right only for those; a picture with another level is decoded into RGBA instead, every level.
bool keeps_blocks(const Layout& layout, std::uint32_t width, std::uint32_t height);

// What the decoded picture holds: each level, its blocks or four bytes a pixel.
std::uint64_t image_bytes(const Layout& layout, std::uint32_t width, std::uint32_t height);

// Why the file cannot be the picture its header declares: it holds fewer bytes than the levels it names need.
std::optional<std::string> shortfall(std::string_view bytes, const Layout& layout, std::uint32_t width,
                                     std::uint32_t height);

// The picture, once the file is known to hold every level that its header names; why not, otherwise. The image is
// the caller's to unload.
std::expected<Image, std::string> decode(std::string_view bytes, const Layout& layout, std::uint32_t width,
                                         std::uint32_t height);

// Whether the image's pixels are blocks of DXT1, DXT3 or DXT5.
bool holds_blocks(const Image& image);

// The first level of an image of blocks, in RGBA, row by row.
std::vector<Color> block_colors(const Image& image);

}  // namespace client::gfx::dds
