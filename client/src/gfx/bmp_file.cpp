#include "client/src/gfx/bmp_file.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "client/src/gfx/picture_bytes.hpp"

namespace client::gfx::bmp {
namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::uint32_t kOldHeaderBytes = 12;  // OS/2's
constexpr std::uint32_t kInfoHeaderBytes = 40;
constexpr std::uint32_t kMostEntries = 256;  // all that 8 bits index

// A BMP under one of the headers that the loader reads: OS/2's old one of 12 bytes, or one of 40, 56, 108 or 124.
struct Layout {
  std::uint32_t header = 0;  // the bytes of the picture's header, after the file's own
  std::uint32_t bits = 0;    // a pixel
  std::uint32_t compression = 0;
  std::size_t pixels_at = 0;  // as the file's header says
  // Where what the loader reads of the header ends, and a palette may begin: the headers of 40 and 56 bytes are
  // followed by three channel masks when those give the pixels.
  std::size_t header_end = 0;
};

std::optional<Layout> layout_of(std::string_view bytes) {
  constexpr std::uint32_t kMasks = 3;
  if (!bytes.starts_with("BM") || bytes.size() < kFileHeaderBytes + 4) return std::nullopt;
  Layout layout{.header = little_endian_32(bytes, kFileHeaderBytes), .pixels_at = little_endian_32(bytes, 10)};
  if (layout.header == kOldHeaderBytes) {
    if (bytes.size() < 26) return std::nullopt;
    layout.bits = little_endian_16(bytes, 24);
  } else if (layout.header == kInfoHeaderBytes || layout.header == 56 || layout.header == 108 || layout.header == 124) {
    if (bytes.size() < 34) return std::nullopt;
    layout.bits = little_endian_16(bytes, 28);
    layout.compression = little_endian_32(bytes, 30);
  } else {
    return std::nullopt;
  }
  const bool masks = layout.compression == kMasks && layout.header < 108;
  layout.header_end = kFileHeaderBytes + layout.header + (masks ? 12 : 0);
  return layout;
}

// The image loader turns down a BMP whose pixels are run-length coded, 8 or 4 bits a pixel.
bool run_length(std::string_view bytes) {
  constexpr std::size_t kCompressionAt = 30;
  if (!bytes.starts_with("BM") || bytes.size() < kCompressionAt + 4 ||
      little_endian_32(bytes, kFileHeaderBytes) == kOldHeaderBytes) {
    return false;
  }
  const std::uint32_t compression = little_endian_32(bytes, kCompressionAt);
  return compression == 1 || compression == 2;
}

// The palette of a BMP of 1, 4 or 8 bits a pixel, which the loader takes to be every entry between the header and the
// pixels, 3 bytes each under the old header and 4 under the others, and keeps on the stack, set only as far as those
// go: a pixel whose index lies past them is drawn from memory that it never set. So it is given the palette filled up
// with black to every entry that the bits of a pixel index, as libpng gives such a pixel of a PNG, which changes no
// pixel whose index lies within the file's own palette.
//
// The loader counts 24 bytes of the old header where there are 12, so it would read 4 entries fewer than the file
// holds (all of them for 1 bit a pixel, with the pixels 6 bytes late). Such a picture is given to it as the same
// picture under the 40-byte header, whose entries are 4 bytes, and which it reads whole. Its entries are those before
// the pixels, 256 at most.
struct Palette {
  Layout layout;
  std::uint32_t entries = 0;  // that the file holds
  std::uint32_t whole = 0;    // that the loader is given

  std::size_t fill_bytes() const { return 4 * std::size_t{whole - entries}; }
  std::size_t mended_bytes(std::string_view bytes) const {
    if (layout.header != kOldHeaderBytes) return bytes.size() + fill_bytes();
    return kFileHeaderBytes + kInfoHeaderBytes + 4 * std::size_t{whole} + (bytes.size() - layout.pixels_at);
  }
};

// Nothing when the loader is to be given the file as it is: its pixels have no palette, its palette is whole, or,
// under a header other than the old one, it holds no entry, which the loader turns down; or the file is refused.
std::optional<Palette> palette_to_mend(std::string_view bytes) {
  const auto layout = layout_of(bytes);
  if (!layout || (layout->bits != 1 && layout->bits != 4 && layout->bits != 8) || layout->compression != 0 ||
      refusal(bytes)) {
    return std::nullopt;
  }
  const bool old = layout->header == kOldHeaderBytes;
  const std::size_t entries = (layout->pixels_at - layout->header_end) / (old ? 3 : 4);
  const std::uint32_t indexed = 1U << layout->bits;
  if (!old && (entries == 0 || entries >= indexed)) return std::nullopt;
  Palette palette{.layout = *layout,
                  .entries = static_cast<std::uint32_t>(std::min<std::size_t>(entries, kMostEntries))};
  palette.whole = palette.entries == 0 ? 0 : std::max(palette.entries, indexed);
  return palette;
}

std::string word(std::size_t value) { return little_endian_bytes(static_cast<std::uint32_t>(value), 4); }

std::string with_palette_filled(std::string_view bytes, const Palette& palette) {
  const std::size_t fill_at = palette.layout.header_end + 4 * std::size_t{palette.entries};
  std::string file = "BM" + word(palette.mended_bytes(bytes)) + std::string(bytes.substr(6, 4)) +
                     word(palette.layout.pixels_at + palette.fill_bytes());
  file += bytes.substr(kFileHeaderBytes, fill_at - kFileHeaderBytes);
  file.append(palette.fill_bytes(), '\0');
  file += bytes.substr(fill_at);
  return file;
}

std::string with_long_header(std::string_view bytes, const Palette& palette) {
  const Layout& layout = palette.layout;
  const std::size_t pixels_at = kFileHeaderBytes + kInfoHeaderBytes + 4 * std::size_t{palette.whole};
  std::string file = "BM" + word(palette.mended_bytes(bytes)) + word(0) + word(pixels_at);
  // The header: its size, the width and height, the planes and bits a pixel as they are, no compression, the bytes of
  // the pixels, no resolution, and the count of colours.
  file += word(kInfoHeaderBytes) + word(little_endian_16(bytes, 18)) + word(little_endian_16(bytes, 20)) +
          std::string(bytes.substr(22, 4)) + word(0) + word(bytes.size() - layout.pixels_at) + word(0) + word(0) +
          word(palette.whole) + word(0);
  for (std::size_t entry = 0; entry < palette.entries; ++entry) {
    file += bytes.substr(layout.header_end + 3 * entry, 3);
    file += '\0';
  }
  file.append(palette.fill_bytes(), '\0');
  file += bytes.substr(layout.pixels_at);
  return file;
}

}  // namespace

std::optional<PictureSize> size(std::string_view bytes) {
  if (bytes.size() < 18) return std::nullopt;
  if (little_endian_32(bytes, kFileHeaderBytes) == kOldHeaderBytes) {
    if (bytes.size() < 22) return std::nullopt;
    return PictureSize{little_endian_16(bytes, 18), little_endian_16(bytes, 20)};
  }
  if (bytes.size() < 26) return std::nullopt;
  const auto height = static_cast<std::int32_t>(little_endian_32(bytes, 22));
  return PictureSize{little_endian_32(bytes, 18), static_cast<std::uint32_t>(std::abs(std::int64_t{height}))};
}

std::optional<std::string> refusal(std::string_view bytes) {
  if (run_length(bytes)) return "its pixels are run-length coded, which the decoder does not read";
  const auto layout = layout_of(bytes);
  if (!layout) return std::nullopt;
  if (layout->pixels_at < layout->header_end) {
    return fmt::format("its pixels are said to begin at byte {}, inside its header, which ends at byte {}",
                       layout->pixels_at, layout->header_end);
  }
  if (layout->pixels_at > bytes.size()) {
    return fmt::format("its pixels are said to begin at byte {}, past the end of its {} bytes", layout->pixels_at,
                       bytes.size());
  }
  return std::nullopt;
}

std::optional<std::string> mended(std::string_view bytes) {
  const auto palette = palette_to_mend(bytes);
  if (!palette) return std::nullopt;
  return palette->layout.header == kOldHeaderBytes ? with_long_header(bytes, *palette)
                                                   : with_palette_filled(bytes, *palette);
}

std::optional<std::size_t> mended_bytes(std::string_view bytes) {
  const auto palette = palette_to_mend(bytes);
  if (!palette) return std::nullopt;
  return palette->mended_bytes(bytes);
}

}  // namespace client::gfx::bmp
