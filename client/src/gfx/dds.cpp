#include "client/src/gfx/dds.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace client::gfx::dds {
namespace {

std::uint32_t byte_at(std::string_view bytes, std::size_t at) { return static_cast<unsigned char>(bytes[at]); }

// Little-endian, of `count` bytes.
std::uint32_t number_at(std::string_view bytes, std::size_t at, std::size_t count = 4) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < count; ++i) value |= byte_at(bytes, at + i) << (8 * i);
  return value;
}

constexpr std::uint32_t kAlphaPixels = 0x01, kFourCc = 0x04, kRgb = 0x40;
constexpr std::uint32_t kHasDepth = 0x800000;                  // of the header's flags
constexpr std::uint32_t kCubeMap = 0x200, kVolume = 0x200000;  // of its second capabilities

// A volume names itself twice, by a flag that its depth is given and by its capabilities. A header that names a cube
// map as well is read as the cube map, its faces one after another, as the image loader reads such a file: taken for a
// volume, the levels of its first slice would come from the faces after the first.
bool is_volume(std::string_view bytes) {
  const std::uint32_t capabilities = number_at(bytes, 112);
  return (number_at(bytes, 8) & kHasDepth) != 0 && (capabilities & kVolume) != 0 && (capabilities & kCubeMap) == 0;
}

std::uint32_t depth_of(std::string_view bytes) {
  return is_volume(bytes) ? std::max(number_at(bytes, 24), std::uint32_t{1}) : 1;
}

std::uint64_t side_at(std::uint32_t side, std::uint32_t level) {
  return std::max(std::uint64_t{side} >> level, std::uint64_t{1});
}

// A sum of the bytes of levels that would pass the largest number stops there rather than wrap, whatever depth a header
// declares: no file is so large, and such a one is only too short.
std::uint64_t capped_sum(std::uint64_t a, std::uint64_t b) {
  return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

// All the slices of a level, as the file holds them.
std::uint64_t level_span(const Layout& layout, std::uint32_t width, std::uint32_t height, std::uint32_t level) {
  const std::uint64_t slice = layout.file_bytes(side_at(width, level), side_at(height, level));
  const std::uint64_t slices = side_at(layout.depth, level);
  return slice != 0 && slices > std::numeric_limits<std::uint64_t>::max() / slice
             ? std::numeric_limits<std::uint64_t>::max()
             : slice * slices;
}

// Where the first slice of each level begins, after the header; and, last, where the one slice read of the last level
// ends.
std::vector<std::uint64_t> level_starts(const Layout& layout, std::uint32_t width, std::uint32_t height) {
  const std::uint32_t count = levels(layout, width, height);
  std::vector<std::uint64_t> starts{kHeaderBytes};
  for (std::uint32_t level = 0; level + 1 < count; ++level) {
    starts.push_back(capped_sum(starts.back(), level_span(layout, width, height, level)));
  }
  starts.push_back(capped_sum(starts.back(), layout.file_bytes(side_at(width, count - 1), side_at(height, count - 1))));
  return starts;
}

// The masks of a header that gives none: what such files have always been read as.
std::optional<std::array<std::uint32_t, 4>> usual_masks(std::uint32_t bits, std::uint32_t alpha) {
  switch (bits) {
    case 16:
      if (alpha == 0x8000) return std::array<std::uint32_t, 4>{0x7C00, 0x3E0, 0x1F, alpha};
      if (alpha == 0xF000) return std::array<std::uint32_t, 4>{0xF00, 0xF0, 0xF, alpha};
      if (alpha == 0) return std::array<std::uint32_t, 4>{0xF800, 0x7E0, 0x1F, 0};
      return std::nullopt;
    case 24: return std::array<std::uint32_t, 4>{0xFF0000, 0xFF00, 0xFF, 0};
    default: return std::array<std::uint32_t, 4>{0xFF0000, 0xFF00, 0xFF, 0xFF000000};
  }
}

// Masks that each take a run of bits of the pixel, none of them the same bits as another.
bool readable(const std::array<std::uint32_t, 4>& masks, std::uint32_t bits) {
  const std::uint64_t pixel = (std::uint64_t{1} << bits) - 1;
  std::uint32_t taken = 0;
  for (const std::uint32_t mask : masks) {
    if (mask == 0) continue;
    const std::uint32_t run = mask >> std::countr_zero(mask);
    if ((run & (run + 1)) != 0 || mask > pixel || (taken & mask) != 0) return false;
    taken |= mask;
  }
  return (masks[0] | masks[1] | masks[2]) != 0;
}

// A channel of plain pixels, widened to 8 bits as a texture of its own bits would be drawn: its bits repeated below
// them, so that 0 stays 0 and the largest becomes 255.
struct Channel {
  explicit Channel(std::uint32_t bits, unsigned char otherwise)
      : mask(bits),
        shift(bits == 0 ? 0 : static_cast<std::uint32_t>(std::countr_zero(bits))),
        top(bits >> shift),
        none(otherwise) {}

  unsigned char of(std::uint32_t pixel) const {
    if (mask == 0) return none;
    const std::uint32_t value = (pixel & mask) >> shift;
    const auto bits = static_cast<std::uint32_t>(std::bit_width(top));
    if (bits >= 8) return static_cast<unsigned char>(value >> (bits - 8));
    std::uint32_t wide = value << (8 - bits);
    for (std::uint32_t filled = bits; filled < 8; filled *= 2) wide |= wide >> filled;
    return static_cast<unsigned char>(wide);
  }

  std::uint32_t mask;
  std::uint32_t shift;
  std::uint32_t top;
  unsigned char none;  // without a mask
};

void plain_level(const unsigned char* file, const Layout& layout, std::uint64_t pixels, unsigned char* rgba) {
  const std::array<Channel, 4> channels{Channel(layout.masks[0], 0), Channel(layout.masks[1], 0),
                                        Channel(layout.masks[2], 0), Channel(layout.masks[3], 255)};
  // Channels of whole bytes, as most files have, are copied byte by byte: several times faster for a large atlas.
  if (std::ranges::all_of(channels,
                          [](const Channel& c) { return c.mask == 0 || (c.top == 0xFF && c.shift % 8 == 0); })) {
    for (std::uint64_t i = 0; i < pixels; ++i, file += layout.pixel_bytes, rgba += 4) {
      for (std::size_t c = 0; c < 4; ++c) {
        rgba[c] = channels.at(c).mask == 0 ? channels.at(c).none : file[channels.at(c).shift / 8];
      }
    }
    return;
  }
  for (std::uint64_t i = 0; i < pixels; ++i, file += layout.pixel_bytes, rgba += 4) {
    std::uint32_t pixel = 0;
    for (std::uint32_t b = 0; b < layout.pixel_bytes; ++b) pixel |= std::uint32_t{file[b]} << (8 * b);
    for (std::size_t c = 0; c < 4; ++c) rgba[c] = channels.at(c).of(pixel);
  }
}

// 5:6:5 bits widened to 8 by repeating their top bits below them.
Color from_565(std::uint32_t value) {
  const std::uint32_t red = value >> 11U & 0x1FU, green = value >> 5U & 0x3FU, blue = value & 0x1FU;
  return Color{static_cast<unsigned char>(red << 3U | red >> 2U), static_cast<unsigned char>(green << 2U | green >> 4U),
               static_cast<unsigned char>(blue << 3U | blue >> 2U), 255};
}

unsigned char mix(std::uint32_t a, std::uint32_t a_parts, std::uint32_t b, std::uint32_t b_parts) {
  return static_cast<unsigned char>((a * a_parts + b * b_parts) / (a_parts + b_parts));
}

Color mix(Color a, std::uint32_t a_parts, Color b, std::uint32_t b_parts) {
  return Color{mix(a.r, a_parts, b.r, b_parts), mix(a.g, a_parts, b.g, b_parts), mix(a.b, a_parts, b.b, b_parts), 255};
}

// The 16 colours of a colour block, row by row: two colours, and two between them; or, for DXT1 when the first is
// not above the second, one halfway and black, clear or not.
std::array<Color, 16> color_block(const unsigned char* block, bool three_colours_allowed, bool clear_black) {
  const std::uint32_t first = block[0] | std::uint32_t{block[1]} << 8U;
  const std::uint32_t second = block[2] | std::uint32_t{block[3]} << 8U;
  std::array<Color, 4> palette{from_565(first), from_565(second)};
  if (first > second || !three_colours_allowed) {
    palette[2] = mix(palette[0], 2, palette[1], 1);
    palette[3] = mix(palette[0], 1, palette[1], 2);
  } else {
    palette[2] = mix(palette[0], 1, palette[1], 1);
    palette[3] = Color{0, 0, 0, static_cast<unsigned char>(clear_black ? 0 : 255)};
  }
  const std::uint32_t indices =
      block[4] | std::uint32_t{block[5]} << 8U | std::uint32_t{block[6]} << 16U | std::uint32_t{block[7]} << 24U;
  std::array<Color, 16> colors{};
  for (std::uint32_t i = 0; i < 16; ++i) colors.at(i) = palette.at(indices >> (2 * i) & 3U);
  return colors;
}

// DXT3's alpha: four bits a pixel, row by row.
void explicit_alpha(const unsigned char* block, std::array<Color, 16>& colors) {
  for (std::uint32_t i = 0; i < 16; ++i)
    colors.at(i).a = static_cast<unsigned char>((block[i / 2] >> (4 * (i % 2)) & 0xFU) * 17);
}

// DXT5's alpha: two alphas and six between them, or four between them and 0 and 255 when the first is not above the
// second; three bits a pixel choose one.
void interpolated_alpha(const unsigned char* block, std::array<Color, 16>& colors) {
  const std::uint32_t first = block[0], second = block[1];
  std::array<unsigned char, 8> palette{static_cast<unsigned char>(first), static_cast<unsigned char>(second)};
  if (first > second) {
    for (std::uint32_t i = 1; i < 7; ++i) palette.at(i + 1) = mix(first, 7 - i, second, i);
  } else {
    for (std::uint32_t i = 1; i < 5; ++i) palette.at(i + 1) = mix(first, 5 - i, second, i);
    palette[6] = 0;
    palette[7] = 255;
  }
  std::uint64_t indices = 0;
  for (std::uint32_t b = 0; b < 6; ++b) indices |= std::uint64_t{block[2 + b]} << (8 * b);
  for (std::uint32_t i = 0; i < 16; ++i) colors.at(i).a = palette.at(indices >> (3 * i) & 7U);
}

int block_format(const Layout& layout) {
  switch (layout.kind) {
    case Kind::Dxt1: return layout.clear_black ? PIXELFORMAT_COMPRESSED_DXT1_RGBA : PIXELFORMAT_COMPRESSED_DXT1_RGB;
    case Kind::Dxt3: return PIXELFORMAT_COMPRESSED_DXT3_RGBA;
    default: return PIXELFORMAT_COMPRESSED_DXT5_RGBA;
  }
}

// A level of blocks of the image format, in RGBA, row by row.
void decode_blocks(int format, const unsigned char* block, std::size_t width, std::size_t height, Color* colors) {
  const bool dxt1 = format == PIXELFORMAT_COMPRESSED_DXT1_RGB || format == PIXELFORMAT_COMPRESSED_DXT1_RGBA;
  const std::size_t block_bytes = dxt1 ? 8 : 16;
  for (std::size_t top = 0; top < height; top += 4) {
    for (std::size_t left = 0; left < width; left += 4, block += block_bytes) {
      std::array<Color, 16> pixels =
          color_block(block + (dxt1 ? 0 : 8), dxt1, format == PIXELFORMAT_COMPRESSED_DXT1_RGBA);
      if (format == PIXELFORMAT_COMPRESSED_DXT3_RGBA) explicit_alpha(block, pixels);
      if (format == PIXELFORMAT_COMPRESSED_DXT5_RGBA) interpolated_alpha(block, pixels);
      for (std::size_t y = top; y < std::min(top + 4, height); ++y) {
        for (std::size_t x = left; x < std::min(left + 4, width); ++x) {
          colors[y * width + x] = pixels.at((y - top) * 4 + (x - left));
        }
      }
    }
  }
}

}  // namespace

std::uint64_t Layout::file_bytes(std::uint64_t width, std::uint64_t height) const {
  if (!compressed()) return width * height * pixel_bytes;
  return (width + 3) / 4 * ((height + 3) / 4) * (kind == Kind::Dxt1 ? 8 : 16);
}

std::expected<std::optional<Layout>, std::string> layout(std::string_view bytes) {
  Layout layout{.declared_levels = number_at(bytes, 28), .depth = depth_of(bytes)};
  const std::uint32_t flags = number_at(bytes, 80);
  const std::string_view four_cc = bytes.substr(84, 4);
  const std::uint32_t bits = number_at(bytes, 88);
  if ((flags == kFourCc || flags == (kFourCc | kAlphaPixels)) && four_cc != std::string_view("\0\0\0\0", 4)) {
    layout.clear_black = four_cc == "DXT1" && flags == (kFourCc | kAlphaPixels);
    if (four_cc == "DXT1") layout.kind = Kind::Dxt1;
    if (four_cc == "DXT3") layout.kind = Kind::Dxt3;
    if (four_cc == "DXT5") layout.kind = Kind::Dxt5;
    if (layout.compressed()) return layout;
    std::string name(four_cc);
    std::ranges::replace_if(name, [](char c) { return c < ' ' || c > '~'; }, '?');
    return std::unexpected(
        fmt::format("its pixels are blocks of the kind '{}', which the decoder does not read (it reads DXT1, DXT3 "
                    "and DXT5)",
                    name));
  }
  if ((flags != kRgb && flags != (kRgb | kAlphaPixels)) || (bits != 16 && bits != 24 && bits != 32)) {
    return std::nullopt;
  }
  layout.pixel_bytes = bits / 8;
  const std::uint32_t alpha = (flags & kAlphaPixels) != 0 ? number_at(bytes, 104) : 0;
  layout.masks = {number_at(bytes, 92), number_at(bytes, 96), number_at(bytes, 100), alpha};
  if ((layout.masks[0] | layout.masks[1] | layout.masks[2]) == 0) {
    const auto usual = usual_masks(bits, alpha);
    if (!usual) return std::nullopt;
    layout.masks = *usual;
    if ((flags & kAlphaPixels) == 0) layout.masks[3] = 0;
  }
  if ((flags & kAlphaPixels) != 0 && layout.masks[3] == 0) return std::nullopt;
  if (!readable(layout.masks, bits)) return std::nullopt;
  return layout;
}

std::uint32_t levels(const Layout& layout, std::uint32_t width, std::uint32_t height) {
  const auto chain = static_cast<std::uint32_t>(std::bit_width(std::max(width, height)));
  return std::clamp(layout.declared_levels, std::uint32_t{1}, std::max(chain, std::uint32_t{1}));
}

bool keeps_blocks(const Layout& layout, std::uint32_t width, std::uint32_t height) {
  if (!layout.compressed()) return false;
  for (std::uint32_t level = 0; level < levels(layout, width, height); ++level) {
    const std::uint64_t across = side_at(width, level), down = side_at(height, level);
    if ((across % 4 != 0 || down % 4 != 0) && (across >= 4 || down >= 4)) return false;
  }
  return true;
}

std::uint64_t image_bytes(const Layout& layout, std::uint32_t width, std::uint32_t height) {
  const bool blocks = keeps_blocks(layout, width, height);
  std::uint64_t total = 0;
  for (std::uint32_t level = 0; level < levels(layout, width, height); ++level) {
    const std::uint64_t across = side_at(width, level), down = side_at(height, level);
    total += blocks ? layout.file_bytes(across, down) : 4 * across * down;
  }
  return total;
}

std::optional<std::string> shortfall(std::string_view bytes, const Layout& layout, std::uint32_t width,
                                     std::uint32_t height) {
  const std::uint64_t needed = level_starts(layout, width, height).back();
  if (bytes.size() >= needed) return std::nullopt;
  const std::string slices = layout.depth > 1 ? fmt::format(" x {}", layout.depth) : "";
  return fmt::format("holds {} bytes, fewer than the {} that its header and its {} level(s) of {} x {}{} pixels need",
                     bytes.size(), needed, levels(layout, width, height), width, height, slices);
}

std::expected<Image, std::string> decode(std::string_view bytes, const Layout& layout, std::uint32_t width,
                                         std::uint32_t height) {
  if (auto short_of = shortfall(bytes, layout, width, height)) return std::unexpected(std::move(*short_of));
  const std::uint32_t count = levels(layout, width, height);

  const std::uint64_t total = image_bytes(layout, width, height);
  auto* data = static_cast<unsigned char*>(std::malloc(total));
  if (data == nullptr) return std::unexpected(fmt::format("decodes to {} bytes, which could not be had", total));
  const auto* file = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::vector<std::uint64_t> starts = level_starts(layout, width, height);
  const bool blocks = keeps_blocks(layout, width, height);
  unsigned char* out = data;
  for (std::uint32_t level = 0; level < count; ++level) {
    const std::uint64_t across = side_at(width, level), down = side_at(height, level);
    const unsigned char* first_slice = file + starts[level];
    if (blocks) {
      std::memcpy(out, first_slice, layout.file_bytes(across, down));
      out += layout.file_bytes(across, down);
    } else {
      if (layout.compressed()) {
        decode_blocks(block_format(layout), first_slice, across, down, reinterpret_cast<Color*>(out));
      } else {
        plain_level(first_slice, layout, across * down, out);
      }
      out += 4 * across * down;
    }
  }
  return Image{data, static_cast<int>(width), static_cast<int>(height), static_cast<int>(count),
               blocks ? block_format(layout) : PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
}

bool holds_blocks(const Image& image) {
  return image.format == PIXELFORMAT_COMPRESSED_DXT1_RGB || image.format == PIXELFORMAT_COMPRESSED_DXT1_RGBA ||
         image.format == PIXELFORMAT_COMPRESSED_DXT3_RGBA || image.format == PIXELFORMAT_COMPRESSED_DXT5_RGBA;
}

std::vector<Color> block_colors(const Image& image) {
  if (!holds_blocks(image) || image.data == nullptr || image.width <= 0 || image.height <= 0) return {};
  std::vector<Color> colors(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
  decode_blocks(image.format, static_cast<const unsigned char*>(image.data), static_cast<std::size_t>(image.width),
                static_cast<std::size_t>(image.height), colors.data());
  return colors;
}

}  // namespace client::gfx::dds
