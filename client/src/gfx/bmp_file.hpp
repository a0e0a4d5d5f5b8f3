// BMP pictures, which the image loader reads: judged by their header, and given to the loader in the one layout that
// it reads right where they are in another. Each function takes the bytes of a file already told to be a BMP by its
// first two, "BM".
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "client/src/gfx/picture_shape.hpp"

namespace client::gfx::bmp {

// The size in the header; nothing when the header is cut off before the fields that tell how its pixels are laid out
// (the bits of a pixel, and its compression), as the loader would give such a file as a picture of black rows. A
// height below 0 stands for rows stored top first.
std::optional<PictureSize> size(std::string_view bytes);

// Why the file is not given to the loader: its pixels are run-length coded, which the loader does not read, or are
// said to begin inside its header or past the end of the file, where the loader would draw them from bytes that are
// no pixels or from nothing, or the file holds fewer bytes of them than its rows need, which the loader would give as
// black rows.
std::optional<std::string> refusal(std::string_view bytes);

// The file as the loader is to be given it, when not as it is: with nothing between its header and its palette or
// pixels, its palette filled up, and one under the old header or the 56-byte one given under a header that the loader
// reads right (see the .cpp); and the size of that copy.
std::optional<std::string> mended(std::string_view bytes);
std::optional<std::size_t> mended_bytes(std::string_view bytes);

}  // namespace client::gfx::bmp
