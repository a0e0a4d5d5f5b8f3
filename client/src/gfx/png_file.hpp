// PNG pictures: judged by their header and their chunks, decoded by libpng row by row, and, for the PNGs that an iPhone
// saves, which libpng does not read, given to the image loader whole and mended where it would misread them.
#pragma once

#include <raylib.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "client/src/gfx/picture_shape.hpp"

namespace client::gfx::png {

inline constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);

// The header's bit depth, colour type and interlace method, after the size.
struct Layout {
  std::uint32_t depth = 8;
  std::uint32_t color_type = 6;
  bool interlaced = false;
};

// The size in the header; nothing when there is no header.
std::optional<PictureSize> size(std::string_view bytes);
// Nothing when the header is cut off before it.
std::optional<Layout> layout(std::string_view bytes);
// Why a header with this layout is no PNG's: a colour type or a bit depth for it that PNG does not have.
std::optional<std::string> layout_refusal(const Layout& layout);
// The bytes that the picture's data inflates to: a row of each pass is a filter byte and its pixels.
std::uint64_t inflated_bytes(PictureSize size, const Layout& layout);

// Decodes the picture, of the size judged, row by row into the channels asked for, and reads no further than its last
// row; nothing when libpng turns it down. The image is the caller's to unload.
std::optional<Image> decode(std::string_view bytes, PictureSize size, Channels channels);

// An iPhone's PNG, which only the image loader reads.
bool is_iphone(std::string_view bytes);
// Inflates the data of an iPhone's PNG only to count it, and tells whether it gives more than `most` bytes. Data cut
// short or damaged is left for the decoder to turn down.
bool inflates_past(std::string_view bytes, std::uint64_t most);
// An iPhone's PNG as the image loader is to be given it, when it is not given the file as it is: with its palette
// filled up (see the .cpp); and the size of that copy.
std::optional<std::string> iphone_mended(std::string_view bytes);
std::optional<std::size_t> iphone_mended_bytes(std::string_view bytes);
// Gives the colours of an iPhone's PNG, as the image loader decodes them, red first and divided by their alpha again.
void undo_iphone_colours(Image& image, const Layout& layout);

}  // namespace client::gfx::png
