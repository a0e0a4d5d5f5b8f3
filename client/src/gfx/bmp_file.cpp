#include "client/src/gfx/bmp_file.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "client/src/gfx/picture_bytes.hpp"

namespace client::gfx::bmp {
namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::uint32_t kOldHeaderBytes = 12;  // OS/2's
constexpr std::uint32_t kInfoHeaderBytes = 40;

// A BMP with the old header of 12 bytes (OS/2's) and a palette, whose entries are 3 bytes each: the image loader counts
// 24 bytes of that header where there are 12, so it reads 4 entries fewer than the file holds (all of them for 1 bit a
// pixel, with the pixels 6 bytes late), and gives the pixels of the entries it missed from memory it never set. Such a
// picture is given to it as the same picture under the 40-byte header, whose entries are 4 bytes, which it reads
// whole. The entries are those before the pixels, 256 at most, which is all that 8 bits index.
struct OldPalette {
  std::size_t pixels_at = 0;
  std::uint32_t entries = 0;

  std::size_t rewritten_bytes(std::string_view bytes) const {
    return kFileHeaderBytes + kInfoHeaderBytes + 4 * std::size_t{entries} + (bytes.size() - pixels_at);
  }
};

std::optional<OldPalette> old_palette(std::string_view bytes) {
  constexpr std::size_t kPaletteAt = kFileHeaderBytes + kOldHeaderBytes;
  if (!bytes.starts_with("BM") || bytes.size() < kPaletteAt || little_endian_32(bytes, 14) != kOldHeaderBytes) {
    return std::nullopt;
  }
  const std::uint32_t bits = little_endian_16(bytes, 24);
  if (bits != 1 && bits != 4 && bits != 8) return std::nullopt;
  // Pixels said to begin within the header leave no palette, which the loader turns down.
  const std::size_t pixels_at = std::clamp<std::size_t>(little_endian_32(bytes, 10), kPaletteAt, bytes.size());
  return OldPalette{pixels_at, static_cast<std::uint32_t>(std::min<std::size_t>((pixels_at - kPaletteAt) / 3, 256))};
}

std::string with_long_header(std::string_view bytes, const OldPalette& palette) {
  constexpr std::size_t kPaletteAt = kFileHeaderBytes + kOldHeaderBytes;
  const std::size_t pixels_at = kFileHeaderBytes + kInfoHeaderBytes + 4 * std::size_t{palette.entries};
  const auto word = [](std::size_t value) { return little_endian_bytes(static_cast<std::uint32_t>(value), 4); };
  std::string file = "BM" + word(palette.rewritten_bytes(bytes)) + word(0) + word(pixels_at);
  // The header: its size, the width and height, the planes and bits a pixel as they are, no compression, the bytes of
  // the pixels, no resolution, and the count of colours.
  file += word(kInfoHeaderBytes) + word(little_endian_16(bytes, 18)) + word(little_endian_16(bytes, 20)) +
          std::string(bytes.substr(22, 4)) + word(0) + word(bytes.size() - palette.pixels_at) + word(0) + word(0) +
          word(palette.entries) + word(0);
  for (std::size_t entry = 0; entry < palette.entries; ++entry) {
    file += bytes.substr(kPaletteAt + 3 * entry, 3);
    file += '\0';
  }
  file += bytes.substr(palette.pixels_at);
  return file;
}

// The image loader turns down a BMP whose pixels are run-length coded, 8 or 4 bits a pixel.
bool run_length(std::string_view bytes) {
  constexpr std::size_t kCompressionAt = 30;
  if (!bytes.starts_with("BM") || bytes.size() < kCompressionAt + 4 || little_endian_32(bytes, 14) == kOldHeaderBytes) {
    return false;
  }
  const std::uint32_t compression = little_endian_32(bytes, kCompressionAt);
  return compression == 1 || compression == 2;
}

}  // namespace

std::optional<PictureSize> size(std::string_view bytes) {
  if (bytes.size() < 18) return std::nullopt;
  if (little_endian_32(bytes, 14) == kOldHeaderBytes) {
    if (bytes.size() < 22) return std::nullopt;
    return PictureSize{little_endian_16(bytes, 18), little_endian_16(bytes, 20)};
  }
  if (bytes.size() < 26) return std::nullopt;
  const auto height = static_cast<std::int32_t>(little_endian_32(bytes, 22));
  return PictureSize{little_endian_32(bytes, 18), static_cast<std::uint32_t>(std::abs(std::int64_t{height}))};
}

std::optional<std::string> refusal(std::string_view bytes) {
  if (run_length(bytes)) return "its pixels are run-length coded, which the decoder does not read";
  return std::nullopt;
}

std::optional<std::string> mended(std::string_view bytes) {
  const auto palette = old_palette(bytes);
  if (!palette) return std::nullopt;
  return with_long_header(bytes, *palette);
}

std::optional<std::size_t> mended_bytes(std::string_view bytes) {
  const auto palette = old_palette(bytes);
  if (!palette) return std::nullopt;
  return palette->rewritten_bytes(bytes);
}

}  // namespace client::gfx::bmp
