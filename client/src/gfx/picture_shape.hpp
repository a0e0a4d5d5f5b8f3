// What a decoded picture is, apart from its pixels: its size and the channels it is given in. The readers of each
// kind of file and the one place that picks a reader all speak of pictures in these words.
#pragma once

#include <cstdint>

namespace client::gfx {

// The most pixels a picture may have, whatever its kind: four times a 4096 x 4096 atlas sheet, 256 MiB once decoded
// to RGBA.
inline constexpr std::uint64_t kMostPicturePixels = std::uint64_t{8192} * 8192;

struct PictureSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;

  bool operator==(const PictureSize&) const = default;
};

// The channels of a decoded picture: those of its file, as the image loader gives them (grey, grey and alpha, RGB or
// RGBA, 8 bits each), or always RGBA.
enum class Channels : std::uint8_t { AsStored, Rgba };

}  // namespace client::gfx
