#include "client/src/gfx/bmp_file.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "client/src/gfx/picture_bytes.hpp"

namespace client::gfx::bmp {
namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::uint32_t kOldHeaderBytes = 12;  // OS/2's
constexpr std::uint32_t kInfoHeaderBytes = 40;
constexpr std::uint32_t kMasksInsideHeaderBytes = 56;  // the 40 bytes, then masks of red, green, blue and alpha
constexpr std::uint32_t kLongestHeaderBytes = 124;
constexpr std::uint32_t kMasks = 3;       // the compression of pixels read by their channel masks
constexpr std::uint32_t kRunLength8 = 1;  // the compressions of pixels run-length coded, 8 and 4 bits a pixel
constexpr std::uint32_t kRunLength4 = 2;

// A BMP under one of the headers that the loader reads: OS/2's old one of 12 bytes, or one of 40, 56, 108 or 124.
struct Layout {
  std::uint32_t header = 0;       // the bytes of the picture's header, after the file's own
  std::uint32_t bits = 0;         // a pixel
  std::uint32_t compression = 0;  // none under the old header, which has no field for it
  std::size_t entry_bytes = 4;    // of an entry of the palette: 3 under the old header
  std::size_t pixels_at = 0;      // as the file's header says
  // Where the header ends, and a palette may begin: the 40-byte header is followed by three channel masks when those
  // give the pixels, and the longer ones hold theirs inside.
  std::size_t header_end = 0;
};

std::optional<Layout> layout_of(std::string_view bytes) {
  if (!size(bytes)) return std::nullopt;  // which tells that the fields read here are there
  Layout layout{.header = little_endian_32(bytes, kFileHeaderBytes), .pixels_at = little_endian_32(bytes, 10)};
  if (layout.header == kOldHeaderBytes) {
    layout.bits = little_endian_16(bytes, 24);
    layout.entry_bytes = 3;
  } else if (layout.header == kInfoHeaderBytes || layout.header == kMasksInsideHeaderBytes || layout.header == 108 ||
             layout.header == kLongestHeaderBytes) {
    layout.bits = little_endian_16(bytes, 28);
    layout.compression = little_endian_32(bytes, 30);
  } else {
    return std::nullopt;
  }
  const bool masks_after = layout.compression == kMasks && layout.header == kInfoHeaderBytes;
  layout.header_end = kFileHeaderBytes + layout.header + (masks_after ? 12 : 0);
  return layout;
}

bool indexed(const Layout& layout) {
  return (layout.bits == 1 || layout.bits == 4 || layout.bits == 8) && layout.compression == 0;
}

// Pixels of their own colours, which the loader reads under the old header only at 24 bits.
bool direct(const Layout& layout) {
  if (layout.header == kOldHeaderBytes) return layout.bits == 24;
  return (layout.bits == 16 || layout.bits == 24 || layout.bits == 32) &&
         (layout.compression == 0 || layout.compression == kMasks);
}

// What the declared rows take from where the pixels begin: each row a whole number of 4 bytes, but the last one,
// which some writers leave without its padding, only its pixels. Nothing for pixels that the loader does not read.
std::optional<std::uint64_t> rows_bytes(std::string_view bytes, const Layout& layout) {
  const auto declared = size(bytes);
  if (!declared || (!indexed(layout) && !direct(layout)) || declared->width == 0 || declared->height == 0) {
    return std::nullopt;
  }
  const std::uint64_t row_bits = std::uint64_t{declared->width} * layout.bits;
  const std::uint64_t row = (row_bits + 31) / 32 * 4;
  // Past what any file holds, for a size that the picture's limits turn down anyway.
  if (row > std::numeric_limits<std::uint64_t>::max() / declared->height)
    return std::numeric_limits<std::uint64_t>::max();
  return row * (declared->height - 1) + (row_bits + 7) / 8;
}

// Why the file under this layout is not given to the loader (see `refusal`).
std::optional<std::string> refusal_of(std::string_view bytes, const Layout& layout) {
  // The image loader turns down a BMP whose pixels are run-length coded, 8 or 4 bits a pixel.
  if (layout.compression == kRunLength8 || layout.compression == kRunLength4) {
    return "its pixels are run-length coded, which the decoder does not read";
  }
  if (layout.pixels_at < layout.header_end) {
    return fmt::format("its pixels are said to begin at byte {}, inside its header, which ends at byte {}",
                       layout.pixels_at, layout.header_end);
  }
  if (layout.pixels_at > bytes.size()) {
    return fmt::format("its pixels are said to begin at byte {}, past the end of its {} bytes", layout.pixels_at,
                       bytes.size());
  }
  const std::size_t held = bytes.size() - layout.pixels_at;
  if (const auto needed = rows_bytes(bytes, layout); needed && held < *needed) {
    const PictureSize declared = *size(bytes);
    return fmt::format("holds {} bytes of pixels, fewer than the {} that its rows of {} x {} pixels need", held,
                       *needed, declared.width, declared.height);
  }
  return std::nullopt;
}

// The loader reads a BMP right in one layout only: the header, with its three masks after it where the 40-byte header
// has them, then the palette and nothing else, then the pixels. Bytes that a file has between its header and its
// pixels past those (a palette of pixels of 16 bits or more, which is optional, or padding) it skips twice, so that
// it reads the pixels that many bytes late; at 8 bits it takes them for more entries of the palette, and turns the
// file down once those are more than 256. It takes the palette to be every entry before the pixels, 3 bytes each under
// the old header and 4 under the others, and keeps it on the stack, set only as far as those go: a pixel whose index
// lies past them is drawn from memory that it never set. It counts 24 bytes of the old header where there are 12, so
// it would read 4 entries fewer than the file holds (all of them for 1 bit a pixel, with the pixels 6 bytes late).
// And it looks for the masks of the 56-byte header after it, where they are not.
//
// So a file in another layout is given to it as a copy in that one: the old header made the 40-byte one, whose entries
// are 4 bytes, and the 56-byte header made the 124-byte one, which holds its masks inside; of the palette the entries
// that the header counts, or else those before the pixels, as many as the bits of a pixel index at most, and filled
// up with black to all of those, as libpng gives a pixel past a PNG's palette, which changes no pixel whose index lies
// within the file's own palette; and the pixels straight after.
struct Copy {
  // The header that the copy is given.
  enum class Header : std::uint8_t {
    File,     // the file's own, with its masks after it where it has them
    Info,     // the 40-byte one, made of the fields of the old header
    Longest,  // the 124-byte one, which holds the masks of the 56-byte header inside it as that one does
  };

  Layout layout;  // the file's
  Header header = Header::File;
  std::uint32_t kept_entries = 0;     // the entries of the file's palette that the copy keeps, each of 4 bytes in it
  std::uint32_t palette_entries = 0;  // of the copy's palette: those kept, then black up to all that the bits index

  // Where the copy's header ends, with its masks after it where it has them, and its palette begins.
  std::size_t header_end() const {
    switch (header) {
      case Header::Info: return kFileHeaderBytes + kInfoHeaderBytes;
      case Header::Longest: return kFileHeaderBytes + kLongestHeaderBytes;
      case Header::File: break;
    }
    return layout.header_end;
  }
  std::size_t pixels_at() const { return header_end() + 4 * std::size_t{palette_entries}; }
  std::size_t bytes(std::string_view file) const { return pixels_at() + (file.size() - layout.pixels_at); }
};

// Nothing when the loader is to be given the file as it is: it is in the loader's layout already, its pixels are not
// of a kind that the loader reads, or it is refused. A palette of no entries the loader turns down under every header
// but the old one, which is copied all the same.
std::optional<Copy> copy_of(std::string_view bytes) {
  const auto layout = layout_of(bytes);
  if (!layout || refusal_of(bytes, *layout)) return std::nullopt;
  const bool old = layout->header == kOldHeaderBytes;
  Copy copy{.layout = *layout};
  if (indexed(*layout)) {
    if (old) copy.header = Copy::Header::Info;
    const std::size_t before_pixels = (layout->pixels_at - layout->header_end) / layout->entry_bytes;
    // The entries that the header counts, 0 for as many as the bits index; the old header has no such field. The
    // pixels begin past the 40-byte header at least, so the count is there.
    const std::uint32_t colours = old ? 0 : little_endian_32(bytes, 46);
    const std::size_t counted = colours == 0 ? before_pixels : std::min<std::size_t>(colours, before_pixels);
    const std::uint32_t indexes = 1U << layout->bits;
    copy.kept_entries = static_cast<std::uint32_t>(std::min<std::size_t>(counted, indexes));
    copy.palette_entries = copy.kept_entries == 0 ? 0 : indexes;
    const bool as_read = copy.kept_entries == indexes && layout->pixels_at == copy.pixels_at();
    if (!old && (copy.kept_entries == 0 || as_read)) return std::nullopt;
    return copy;
  }
  if (!direct(*layout)) return std::nullopt;
  if (layout->header == kMasksInsideHeaderBytes && layout->compression == kMasks) {
    copy.header = Copy::Header::Longest;
  } else if (layout->pixels_at == layout->header_end) {
    return std::nullopt;
  }
  return copy;
}

std::string word(std::size_t value) { return little_endian_bytes(static_cast<std::uint32_t>(value), 4); }

// The copy's header and its masks.
std::string copy_header(std::string_view bytes, const Copy& copy) {
  const Layout& layout = copy.layout;
  switch (copy.header) {
    case Copy::Header::Info:
      // Its size, the width and height, the planes and bits a pixel as they are, no compression, the bytes of the
      // pixels, no resolution, and the count of colours.
      return word(kInfoHeaderBytes) + word(little_endian_16(bytes, 18)) + word(little_endian_16(bytes, 20)) +
             std::string(bytes.substr(22, 4)) + word(0) + word(bytes.size() - layout.pixels_at) + word(0) + word(0) +
             word(copy.palette_entries) + word(0);
    case Copy::Header::Longest: {
      constexpr std::uint32_t kSrgb = 0x73524742;  // "sRGB", the colour space of the 124-byte header
      std::string header = word(kLongestHeaderBytes) +
                           std::string(bytes.substr(kFileHeaderBytes + 4, kMasksInsideHeaderBytes - 4)) + word(kSrgb);
      header.resize(kLongestHeaderBytes, '\0');
      return header;
    }
    case Copy::Header::File: break;
  }
  return std::string(bytes.substr(kFileHeaderBytes, layout.header_end - kFileHeaderBytes));
}

}  // namespace

std::optional<PictureSize> size(std::string_view bytes) {
  // Up to the bits of a pixel under the old header, and up to the compression under the others.
  if (bytes.size() < 26) return std::nullopt;
  if (little_endian_32(bytes, kFileHeaderBytes) == kOldHeaderBytes) {
    return PictureSize{little_endian_16(bytes, 18), little_endian_16(bytes, 20)};
  }
  if (bytes.size() < 34) return std::nullopt;
  const auto height = static_cast<std::int32_t>(little_endian_32(bytes, 22));
  return PictureSize{little_endian_32(bytes, 18), static_cast<std::uint32_t>(std::abs(std::int64_t{height}))};
}

std::optional<std::string> refusal(std::string_view bytes) {
  const auto layout = layout_of(bytes);
  if (!layout) return std::nullopt;
  return refusal_of(bytes, *layout);
}

std::optional<std::string> mended(std::string_view bytes) {
  const auto copy = copy_of(bytes);
  if (!copy) return std::nullopt;
  const Layout& layout = copy->layout;
  std::string file = "BM" + word(copy->bytes(bytes)) + std::string(bytes.substr(6, 4)) + word(copy->pixels_at());
  file += copy_header(bytes, *copy);
  for (std::size_t entry = 0; entry < copy->kept_entries; ++entry) {
    file += bytes.substr(layout.header_end + layout.entry_bytes * entry, layout.entry_bytes);
    if (layout.entry_bytes == 3) file += '\0';
  }
  file.append(4 * std::size_t{copy->palette_entries - copy->kept_entries}, '\0');
  file += bytes.substr(layout.pixels_at);
  return file;
}

std::optional<std::size_t> mended_bytes(std::string_view bytes) {
  const auto copy = copy_of(bytes);
  if (!copy) return std::nullopt;
  return copy->bytes(bytes);
}

}  // namespace client::gfx::bmp
