#include "client/src/gfx/picture_file.hpp"

#include <fmt/format.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "client/src/gfx/dds.hpp"
#include "client/src/gfx/renderer.hpp"

namespace client::gfx {
namespace {

std::uint32_t byte_at(std::string_view bytes, std::size_t at) { return static_cast<unsigned char>(bytes[at]); }

std::uint32_t big_endian_32(std::string_view bytes, std::size_t at) {
  return byte_at(bytes, at) << 24U | byte_at(bytes, at + 1) << 16U | byte_at(bytes, at + 2) << 8U |
         byte_at(bytes, at + 3);
}

std::uint32_t little_endian_16(std::string_view bytes, std::size_t at) {
  return byte_at(bytes, at) | byte_at(bytes, at + 1) << 8U;
}

std::uint32_t little_endian_32(std::string_view bytes, std::size_t at) {
  return little_endian_16(bytes, at) | little_endian_16(bytes, at + 2) << 16U;
}

// The `count` bytes of a number, lowest first.
std::string little_endian_bytes(std::uint32_t value, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text.push_back(static_cast<char>(value >> (8 * i) & 0xFFU));
  return text;
}

std::string big_endian_bytes(std::uint32_t value) {
  std::string text = little_endian_bytes(value, 4);
  std::ranges::reverse(text);
  return text;
}

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);
constexpr std::size_t kPngChunkFrame = 12;  // length, type and checksum

// Where the chunk that holds the size lies: first, or after the chunk that some phones' PNGs put before it, whose data
// is then deflated without the frame of a zlib stream.
struct PngHeader {
  std::size_t at = kPngSignature.size();
  bool bare_deflate = false;
};

std::optional<PngHeader> png_header(std::string_view bytes) {
  PngHeader header;
  if (!bytes.starts_with(kPngSignature)) return std::nullopt;
  if (bytes.size() >= header.at + 8 && bytes.substr(header.at + 4, 4) == "CgBI") {
    header.at += kPngChunkFrame + big_endian_32(bytes, header.at);
    header.bare_deflate = true;
  }
  if (bytes.size() < header.at + 16 || bytes.substr(header.at + 4, 4) != "IHDR") return std::nullopt;
  return header;
}

std::optional<PictureSize> png_size(std::string_view bytes) {
  const auto header = png_header(bytes);
  if (!header) return std::nullopt;
  return PictureSize{big_endian_32(bytes, header->at + 8), big_endian_32(bytes, header->at + 12)};
}

// The header's bit depth, colour type and interlace method, after the size; nothing when they are cut off.
struct PngLayout {
  std::uint32_t depth = 8;
  std::uint32_t color_type = 6;
  bool interlaced = false;
};

std::optional<PngLayout> png_layout(std::string_view bytes) {
  const auto header = png_header(bytes);
  if (!header || bytes.size() < header->at + 21) return std::nullopt;
  return PngLayout{byte_at(bytes, header->at + 16), byte_at(bytes, header->at + 17),
                   byte_at(bytes, header->at + 20) != 0};
}

// An iPhone's PNG, which only the image loader reads.
bool is_iphone_png(std::string_view bytes) {
  const auto header = png_header(bytes);
  return header && header->bare_deflate;
}

// The bit depths that each colour type of PNG has.
std::optional<std::string> png_layout_refusal(const PngLayout& layout) {
  constexpr auto depths = [](std::initializer_list<std::uint32_t> bits) {
    std::uint32_t set = 0;
    for (const std::uint32_t depth : bits) set |= 1U << depth;
    return set;
  };
  struct ColorType {
    std::uint32_t code;
    std::string_view name;
    std::uint32_t depths;  // a bit for each
  };
  static constexpr std::array<ColorType, 5> kColorTypes{{{0, "grey", depths({1, 2, 4, 8, 16})},
                                                         {2, "RGB", depths({8, 16})},
                                                         {3, "palette", depths({1, 2, 4, 8})},
                                                         {4, "grey and alpha", depths({8, 16})},
                                                         {6, "RGBA", depths({8, 16})}}};
  const auto* type = std::ranges::find(kColorTypes, layout.color_type, &ColorType::code);
  if (type == kColorTypes.end()) {
    return fmt::format("declares colour type {}, which PNG does not have", layout.color_type);
  }
  if (layout.depth <= 16 && (type->depths >> layout.depth & 1U) != 0) return std::nullopt;
  return fmt::format("declares a bit depth of {} for colour type {} ({}), which PNG does not have", layout.depth,
                     type->code, type->name);
}

// The bytes that the picture's data inflates to: a row of each pass is a filter byte and its pixels.
std::uint64_t png_inflated_bytes(PictureSize size, const PngLayout& layout) {
  constexpr std::array<std::uint32_t, 7> kChannels{1, 0, 3, 1, 2, 0, 4};
  const std::uint64_t bits = std::uint64_t{kChannels.at(layout.color_type)} * layout.depth;
  const auto pass = [&](std::uint64_t width, std::uint64_t height) {
    return width == 0 || height == 0 ? 0 : height * (1 + (width * bits + 7) / 8);
  };
  if (!layout.interlaced) return pass(size.width, size.height);
  // Adam7: where each of the seven passes starts, and the step between its pixels.
  constexpr std::array<std::uint32_t, 7> kLeft{0, 4, 0, 2, 0, 1, 0}, kTop{0, 0, 4, 0, 2, 0, 1};
  constexpr std::array<std::uint32_t, 7> kAcross{8, 8, 4, 4, 2, 2, 1}, kDown{8, 8, 8, 4, 4, 2, 2};
  std::uint64_t total = 0;
  for (std::size_t i = 0; i < kLeft.size(); ++i) {
    const auto count = [](std::uint64_t side, std::uint32_t start, std::uint32_t step) {
      return side > start ? (side - start + step - 1) / step : 0;
    };
    total += pass(count(size.width, kLeft[i], kAcross[i]), count(size.height, kTop[i], kDown[i]));
  }
  return total;
}

// Inflates the data chunks in turn into a small scratch buffer, only to count, and stops as soon as they give more
// than `most` bytes. Data cut short or damaged is left for the decoder to turn down.
bool inflates_past(std::string_view bytes, bool bare_deflate, std::uint64_t most) {
  z_stream stream{};
  if (inflateInit2(&stream, bare_deflate ? -MAX_WBITS : MAX_WBITS) != Z_OK) return false;
  std::array<unsigned char, 1U << 16U> scratch{};
  std::uint64_t inflated = 0;
  int status = Z_OK;
  for (std::size_t chunk = kPngSignature.size(); status == Z_OK && bytes.size() >= chunk + kPngChunkFrame;) {
    const std::uint64_t length = big_endian_32(bytes, chunk);
    const std::string_view type = bytes.substr(chunk + 4, 4);
    if (type == "IEND" || bytes.size() - chunk - kPngChunkFrame < length) break;
    if (type == "IDAT") {
      stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + chunk + 8));
      stream.avail_in = static_cast<uInt>(length);
      while (status == Z_OK && inflated <= most && (stream.avail_in > 0 || stream.avail_out == 0)) {
        stream.next_out = scratch.data();
        stream.avail_out = scratch.size();
        status = inflate(&stream, Z_NO_FLUSH);
        inflated += scratch.size() - stream.avail_out;
      }
      if (status == Z_BUF_ERROR) status = Z_OK;  // this chunk is used up; the next goes on
    }
    if (inflated > most) break;
    chunk += kPngChunkFrame + length;
  }
  inflateEnd(&stream);
  return inflated > most;
}

// The chunks that it reads are a palette and its transparency, of 1 kB at most.
constexpr png_alloc_size_t kMostPngChunkBytes = 64 * 1024;

// libpng ends a decode that fails by a long jump back to where it was fed, so that nothing on the way may hold anything
// to release.
[[noreturn]] void stop_png(png_structp png, png_const_charp /*why*/) { png_longjmp(png, 1); }
void ignore_png_warning(png_structp /*png*/, png_const_charp /*why*/) {}

// What a decode has made so far, kept where a long jump leaves it whole.
struct PngDecode {
  png_structp png = nullptr;
  png_infop info = nullptr;
  PictureSize size;
  Channels channels_wanted = Channels::AsStored;
  unsigned char* pixels = nullptr;
  std::size_t stride = 0;
  int channels = 0;
  int last_pass = 0;
  bool done = false;  // the last row of the last pass has come
};

PngDecode& decode_of(png_structp png) { return *static_cast<PngDecode*>(png_get_progressive_ptr(png)); }

// Once the header is read, sets the layout that the image loader gives (8 bits a channel, a palette and a transparent
// colour made channels, and no gamma applied), or RGBA when asked, and makes room for the picture.
void start_png_rows(png_structp png, png_infop info) {
  PngDecode& decode = decode_of(png);
  if (png_get_image_width(png, info) != decode.size.width || png_get_image_height(png, info) != decode.size.height) {
    png_error(png, "not the size judged");
  }
  png_set_expand(png);
  png_set_strip_16(png);
  if (decode.channels_wanted == Channels::Rgba) {
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  }
  decode.last_pass = png_set_interlace_handling(png) - 1;
  png_read_update_info(png, info);
  decode.channels = png_get_channels(png, info);
  decode.stride = std::size_t{decode.size.width} * static_cast<std::size_t>(decode.channels);
  if (png_get_bit_depth(png, info) != 8 || png_get_rowbytes(png, info) != decode.stride ||
      (decode.channels_wanted == Channels::Rgba && decode.channels != 4)) {
    png_error(png, "not the layout asked for");
  }
  decode.pixels = static_cast<unsigned char*>(MemAlloc(static_cast<unsigned>(decode.stride * decode.size.height)));
  if (decode.pixels == nullptr) png_error(png, "out of memory");
}

// A row of an interlaced picture comes once in each pass, with only that pass's pixels new, or none.
void take_png_row(png_structp png, png_bytep row, png_uint_32 number, int pass) {
  PngDecode& decode = decode_of(png);
  if (number >= decode.size.height) return;
  png_progressive_combine_row(png, decode.pixels + std::size_t{number} * decode.stride, row);
  if (pass == decode.last_pass && number + 1 == decode.size.height) {
    decode.done = true;
    png_longjmp(png, 1);  // out of the feeding, with the picture whole
  }
}

// Feeds the file a piece at a time, and leaves as soon as the last row has come: whatever follows, of the data or of
// the file, is never inflated nor read.
bool decode_png_rows(PngDecode& decode, std::string_view bytes) {
  constexpr std::size_t kPieceBytes = 64 * 1024;
  if (setjmp(png_jmpbuf(decode.png)) != 0) return decode.done;
  png_structp png = decode.png;
  png_set_progressive_read_fn(png, &decode, start_png_rows, take_png_row, nullptr);
  png_set_user_limits(png, static_cast<std::uint32_t>(kMostPicturePixels),
                      static_cast<std::uint32_t>(kMostPicturePixels));
  png_set_chunk_malloc_max(png, kMostPngChunkBytes);
  // Every chunk but the picture's own and its palette's is left unread, as none changes the pixels given: colour
  // spaces, text, times and the like.
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  // The image loader checks no checksum.
  png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
  png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
  for (std::size_t at = 0; at < bytes.size() && !decode.done; at += kPieceBytes) {
    const std::string_view piece = bytes.substr(at, kPieceBytes);
    png_process_data(png, decode.info, reinterpret_cast<png_bytep>(const_cast<char*>(piece.data())), piece.size());
  }
  return decode.done;
}

std::optional<Image> decode_png(std::string_view bytes, PictureSize size, Channels channels) {
  PngDecode decode{.size = size, .channels_wanted = channels};
  decode.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, stop_png, ignore_png_warning);
  if (decode.png == nullptr) return std::nullopt;
  decode.info = png_create_info_struct(decode.png);
  const bool decoded = decode.info != nullptr && decode_png_rows(decode, bytes);
  png_destroy_read_struct(&decode.png, &decode.info, nullptr);
  constexpr std::array<int, 5> kFormats{0, PIXELFORMAT_UNCOMPRESSED_GRAYSCALE, PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA,
                                        PIXELFORMAT_UNCOMPRESSED_R8G8B8, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
  if (!decoded || decode.channels < 1 || decode.channels > 4) {
    MemFree(decode.pixels);
    return std::nullopt;
  }
  return Image{decode.pixels, static_cast<int>(size.width), static_cast<int>(size.height), 1,
               kFormats.at(static_cast<std::size_t>(decode.channels))};
}

// The palette of an iPhone's PNG, which the image loader reads as far as the file's palette goes: a pixel whose index
// lies past it is given from memory that the loader never set. libpng, which reads every other PNG, gives such a pixel
// black, so the loader is given the palette filled up with black to all the entries that the bit depth can index,
// which changes no pixel whose index lies within the file's own palette.
struct ShortPalette {
  std::size_t at = 0;  // where its chunk begins
  std::uint32_t bytes = 0;
  std::uint32_t whole = 0;  // the bytes of every entry that the bit depth can index

  std::size_t filled_bytes(std::string_view file) const { return file.size() + whole - bytes; }
};

// Nothing when the palette is whole, or is one that the loader turns down: more than one (it takes the last), none, or
// one with a transparency of more entries than it has.
std::optional<ShortPalette> short_iphone_palette(std::string_view bytes) {
  const auto header = png_header(bytes);
  const auto layout = png_layout(bytes);
  constexpr std::uint32_t kPaletteType = 3;
  if (!header || !header->bare_deflate || !layout || layout->color_type != kPaletteType ||
      png_layout_refusal(*layout)) {
    return std::nullopt;
  }
  ShortPalette palette{.whole = 3U << layout->depth};
  int palettes = 0;
  std::uint32_t transparent = 0;  // the entries that a transparency gives an alpha
  for (std::size_t chunk = header->at; bytes.size() >= chunk + kPngChunkFrame;) {
    const std::uint32_t length = big_endian_32(bytes, chunk);
    const std::string_view type = bytes.substr(chunk + 4, 4);
    if (type == "IEND" || bytes.size() - chunk - kPngChunkFrame < length) break;
    if (type == "PLTE") {
      palette.at = chunk;
      palette.bytes = length;
      ++palettes;
    }
    if (type == "tRNS") transparent = std::max(transparent, length);
    chunk += kPngChunkFrame + length;
  }
  if (palettes != 1 || palette.bytes == 0 || palette.bytes % 3 != 0 || palette.bytes >= palette.whole ||
      transparent > palette.bytes / 3) {
    return std::nullopt;
  }
  return palette;
}

std::string with_palette_filled(std::string_view bytes, const ShortPalette& palette) {
  const std::size_t data = palette.at + 8;
  std::string filled(bytes.substr(0, palette.at));
  filled += big_endian_bytes(palette.whole) + "PLTE";
  filled += bytes.substr(data, palette.bytes);
  filled.append(palette.whole - palette.bytes, '\0');
  filled += bytes.substr(data + palette.bytes);  // its checksum, which the loader does not check, and what follows
  return filled;
}

constexpr std::size_t kBmpFileHeaderBytes = 14;
constexpr std::uint32_t kOldBmpHeaderBytes = 12;
constexpr std::uint32_t kBmpInfoHeaderBytes = 40;

// A BMP with the old header of 12 bytes (OS/2's) and a palette, whose entries are 3 bytes each: the image loader counts
// 24 bytes of that header where there are 12, so it reads 4 entries fewer than the file holds (all of them for 1 bit a
// pixel, with the pixels 6 bytes late), and gives the pixels of the entries it missed from memory it never set. Such a
// picture is given to it as the same picture under the 40-byte header, whose entries are 4 bytes, which it reads
// whole. The entries are those before the pixels, 256 at most, which is all that 8 bits index.
struct OldBmpPalette {
  std::size_t pixels_at = 0;
  std::uint32_t entries = 0;

  std::size_t rewritten_bytes(std::string_view bytes) const {
    return kBmpFileHeaderBytes + kBmpInfoHeaderBytes + 4 * std::size_t{entries} + (bytes.size() - pixels_at);
  }
};

std::optional<OldBmpPalette> old_bmp_palette(std::string_view bytes) {
  constexpr std::size_t kPaletteAt = kBmpFileHeaderBytes + kOldBmpHeaderBytes;
  if (!bytes.starts_with("BM") || bytes.size() < kPaletteAt || little_endian_32(bytes, 14) != kOldBmpHeaderBytes) {
    return std::nullopt;
  }
  const std::uint32_t bits = little_endian_16(bytes, 24);
  if (bits != 1 && bits != 4 && bits != 8) return std::nullopt;
  // Pixels said to begin within the header leave no palette, which the loader turns down.
  const std::size_t pixels_at = std::clamp<std::size_t>(little_endian_32(bytes, 10), kPaletteAt, bytes.size());
  return OldBmpPalette{pixels_at, static_cast<std::uint32_t>(std::min<std::size_t>((pixels_at - kPaletteAt) / 3, 256))};
}

std::string bmp_with_long_header(std::string_view bytes, const OldBmpPalette& palette) {
  constexpr std::size_t kPaletteAt = kBmpFileHeaderBytes + kOldBmpHeaderBytes;
  const std::size_t pixels_at = kBmpFileHeaderBytes + kBmpInfoHeaderBytes + 4 * std::size_t{palette.entries};
  const auto word = [](std::size_t value) { return little_endian_bytes(static_cast<std::uint32_t>(value), 4); };
  std::string file = "BM" + word(palette.rewritten_bytes(bytes)) + word(0) + word(pixels_at);
  // The header: its size, the width and height, the planes and bits a pixel as they are, no compression, the bytes of
  // the pixels, no resolution, and the count of colours.
  file += word(kBmpInfoHeaderBytes) + word(little_endian_16(bytes, 18)) + word(little_endian_16(bytes, 20)) +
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
bool run_length_bmp(std::string_view bytes) {
  constexpr std::size_t kCompressionAt = 30;
  if (!bytes.starts_with("BM") || bytes.size() < kCompressionAt + 4 ||
      little_endian_32(bytes, 14) == kOldBmpHeaderBytes) {
    return false;
  }
  const std::uint32_t compression = little_endian_32(bytes, kCompressionAt);
  return compression == 1 || compression == 2;
}

// A height below 0 stands for rows stored top first.
std::optional<PictureSize> bmp_size(std::string_view bytes) {
  if (bytes.size() < 18) return std::nullopt;
  if (little_endian_32(bytes, 14) == kOldBmpHeaderBytes) {
    if (bytes.size() < 22) return std::nullopt;
    return PictureSize{little_endian_16(bytes, 18), little_endian_16(bytes, 20)};
  }
  if (bytes.size() < 26) return std::nullopt;
  const auto height = static_cast<std::int32_t>(little_endian_32(bytes, 22));
  return PictureSize{little_endian_32(bytes, 18), static_cast<std::uint32_t>(std::abs(std::int64_t{height}))};
}

constexpr std::size_t kDdsHeaderBytes = dds::kHeaderBytes;

std::optional<std::string> refusal(PictureSize size, const PictureCost& cost) {
  const auto declared = [&](std::string_view limit) {
    return fmt::format("declares {} x {} pixels, more than {}", size.width, size.height, limit);
  };
  if (std::uint64_t{size.width} * size.height > kMostPicturePixels) {
    return declared(fmt::format("the {} that a picture may have", kMostPicturePixels));
  }
  const std::optional<int> side = largest_texture_side();
  if (side && std::max(size.width, size.height) > static_cast<std::uint32_t>(*side)) {
    return declared(fmt::format("the {} on a side that a texture may have", *side));
  }
  if (cost.decoded > kMostDecodedBytes) {
    return fmt::format("decodes to {} bytes, more than the {} that a picture may take", cost.decoded,
                       kMostDecodedBytes);
  }
  return std::nullopt;
}

// What the pictures held take, together.
std::uint64_t held_bytes = 0;

// An iPhone stores the colours of each pixel blue first, and those of a picture with alpha multiplied by it; the image
// loader gives them as they are stored. The alpha is divided out again to the nearest value, c x 255 / a rounded, and
// no more than 255 for a colour that is above its alpha, which the multiplying cannot give. A pixel of alpha 0 keeps
// the colour it has, which is 0 when it was multiplied.
void undo_iphone_colours(Image& image, const PngLayout& layout) {
  constexpr std::uint32_t kRgb = 2, kRgba = 6;
  const int step = image.format == PIXELFORMAT_UNCOMPRESSED_R8G8B8     ? 3
                   : image.format == PIXELFORMAT_UNCOMPRESSED_R8G8B8A8 ? 4
                                                                       : 0;
  if (step == 0 || (layout.color_type != kRgb && layout.color_type != kRgba)) return;
  auto* pixels = static_cast<unsigned char*>(image.data);
  const std::size_t end = std::size_t{static_cast<unsigned>(image.width)} * static_cast<unsigned>(image.height) *
                          static_cast<unsigned>(step);
  for (std::size_t at = 0; at < end; at += static_cast<std::size_t>(step)) {
    std::swap(pixels[at], pixels[at + 2]);
    const std::uint32_t alpha = step == 4 ? pixels[at + 3] : 255;
    if (alpha == 0 || alpha == 255) continue;
    for (std::size_t c = at; c < at + 3; ++c) {
      pixels[c] = static_cast<unsigned char>(std::min<std::uint32_t>(255, (pixels[c] * 255U + alpha / 2) / alpha));
    }
  }
}

// The image loader's conversion holds every pixel as four floats beside the picture and its new pixels, so it is
// charged that while it runs. Nothing when the picture is RGBA after it; else why it is not.
std::optional<std::string> make_rgba(Image& image) {
  if (image.format == PIXELFORMAT_UNCOMPRESSED_R8G8B8A8) return std::nullopt;
  if (image.format >= PIXELFORMAT_COMPRESSED_DXT1_RGB) return "holds compressed pixels, which cannot be made RGBA";
  const std::uint64_t converting =
      std::uint64_t{static_cast<unsigned>(image.width)} * static_cast<unsigned>(image.height) * (16 + 4);
  const auto charge = PictureCharge::take({.peak = converting});
  if (!charge) {
    return fmt::format(
        "takes {} bytes more to be made RGBA, more than the {} left of the {} that all pictures may "
        "take together",
        converting, PictureCharge::left(), kAllPicturesBudget);
  }
  ImageFormat(&image, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
  return std::nullopt;
}

}  // namespace

std::optional<PictureSize> declared_size(std::string_view bytes) {
  if (bytes.starts_with(kPngSignature)) return png_size(bytes);
  if (bytes.starts_with("qoif") && bytes.size() >= 12) {
    return PictureSize{big_endian_32(bytes, 4), big_endian_32(bytes, 8)};
  }
  if ((bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a")) && bytes.size() >= 10) {
    return PictureSize{little_endian_16(bytes, 6), little_endian_16(bytes, 8)};
  }
  if (bytes.starts_with("BM")) return bmp_size(bytes);
  if (bytes.starts_with("DDS ") && bytes.size() >= 20) {
    return PictureSize{little_endian_32(bytes, 16), little_endian_32(bytes, 12)};
  }
  return std::nullopt;
}

PictureCost picture_cost(std::string_view bytes, PictureSize size, Mipmaps mipmaps) {
  const std::uint64_t pixels = std::uint64_t{size.width} * size.height;
  PictureCost cost{.decoded = 4 * pixels};
  std::uint64_t decoding = cost.decoded;  // all that the decoder holds at once
  bool levels = mipmaps == Mipmaps::Generated;
  if (is_iphone_png(bytes)) {
    // The image loader inflates the whole data beside its picture, which it decodes at the file's own depth.
    const auto layout = png_layout(bytes);
    if (layout && layout->depth == 16) cost.decoded *= 2;
    if (layout && layout->interlaced) cost.decoded *= 2;
    const bool judged = layout && !png_layout_refusal(*layout);
    decoding = cost.decoded + (judged ? png_inflated_bytes(size, *layout) : 0);
    // The copy of a short palette filled up that the loader is given.
    if (const auto palette = short_iphone_palette(bytes)) decoding += palette->filled_bytes(bytes);
  } else if (bytes.starts_with(kPngSignature)) {
    decoding += 16 * std::uint64_t{size.width};
  } else if (bytes.starts_with("GIF")) {
    decoding += 5 * pixels;  // the frame it draws over, and which of its pixels are drawn
  } else if (const auto palette = old_bmp_palette(bytes)) {
    decoding += palette->rewritten_bytes(bytes);  // the copy that the loader is given
  } else if (bytes.starts_with("DDS ") && bytes.size() >= kDdsHeaderBytes) {
    const auto layout = dds::layout(bytes);
    if (layout && *layout) {
      // Its texture is the picture that the reader makes: the file's blocks, or RGBA, with the file's levels.
      decoding = dds::image_bytes(**layout, size.width, size.height);
      const bool one_level = dds::levels(**layout, size.width, size.height) == 1;
      cost.kept = decoding + (levels && one_level ? 4 * pixels / 3 : 0);
      cost.peak = bytes.size() + decoding + cost.kept;
      return cost;
    }
  }
  cost.kept = 4 * pixels + (levels ? 4 * pixels / 3 : 0);
  cost.peak = bytes.size() + decoding + cost.kept;
  return cost;
}

PictureCharge::~PictureCharge() { held_bytes -= bytes_; }

std::optional<PictureCharge> PictureCharge::take(const PictureCost& cost) {
  if (cost.peak > left()) return std::nullopt;
  held_bytes += cost.peak;
  return PictureCharge(cost.peak, std::min(cost.kept, cost.peak));
}

std::uint64_t PictureCharge::left() { return kAllPicturesBudget - std::min(held_bytes, kAllPicturesBudget); }

void PictureCharge::settle() {
  held_bytes -= bytes_ - kept_;
  bytes_ = kept_;
}

std::expected<LoadedImage, std::string> load_image(const std::filesystem::path& file, std::string_view undecodable,
                                                   Mipmaps mipmaps, Channels channels) {
  auto bytes = read_file(file, kMostPictureBytes);
  if (!bytes) return std::unexpected(bytes.error());
  const std::optional<PictureSize> size = declared_size(*bytes);
  if (!size) return std::unexpected(std::string(undecodable));
  const bool png = bytes->starts_with(kPngSignature);
  const bool dds_file = bytes->starts_with("DDS ");
  const std::optional<PngLayout> layout = png ? png_layout(*bytes) : std::nullopt;
  if (layout) {
    if (auto refused = png_layout_refusal(*layout)) return std::unexpected(std::move(*refused));
  }
  if (run_length_bmp(*bytes)) {
    return std::unexpected(std::string("its pixels are run-length coded, which the decoder does not read"));
  }
  if (dds_file && bytes->size() < kDdsHeaderBytes) {
    return std::unexpected(
        fmt::format("holds {} bytes, fewer than the {} of its header", bytes->size(), kDdsHeaderBytes));
  }
  const PictureCost cost = picture_cost(*bytes, *size, mipmaps);
  if (auto refused = refusal(*size, cost)) return std::unexpected(std::move(*refused));

  std::optional<dds::Layout> dds_pixels;
  if (dds_file) {
    auto pixels = dds::layout(*bytes);
    if (!pixels) return std::unexpected(std::move(pixels.error()));
    if (!*pixels || size->width == 0 || size->height == 0) return std::unexpected(std::string(undecodable));
    if (auto short_of = dds::shortfall(*bytes, **pixels, size->width, size->height)) {
      return std::unexpected(std::move(*short_of));
    }
    dds_pixels = **pixels;
  }
  // The image loader gives a BMP with a palette that declares no pixels as a picture, of which no texture can be made.
  if (size->width == 0 || size->height == 0) return std::unexpected(std::string(undecodable));
  const bool iphone = png && is_iphone_png(*bytes);
  if (iphone && layout) {
    const std::uint64_t needed = png_inflated_bytes(*size, *layout);
    if (inflates_past(*bytes, true, needed)) {
      return std::unexpected(fmt::format("its data inflates to more than the {} bytes that {} x {} pixels need", needed,
                                         size->width, size->height));
    }
  }

  std::optional<PictureCharge> charge = PictureCharge::take(cost);
  if (!charge) {
    return std::unexpected(
        fmt::format("takes {} bytes at its peak, more than the {} left of the {} that all pictures "
                    "may take together",
                    cost.peak, PictureCharge::left(), kAllPicturesBudget));
  }
  std::optional<Image> image;
  if (dds_pixels) {
    auto decoded = dds::decode(*bytes, *dds_pixels, size->width, size->height);
    if (!decoded) return std::unexpected(std::move(decoded.error()));
    image = *decoded;
  } else if (png && !iphone) {
    image = decode_png(*bytes, *size, channels);
  } else {
    std::optional<std::string> mended;
    if (const auto palette = iphone ? short_iphone_palette(*bytes) : std::nullopt) {
      mended = with_palette_filled(*bytes, *palette);
    }
    if (const auto palette = old_bmp_palette(*bytes)) mended = bmp_with_long_header(*bytes, *palette);
    const std::string_view given = mended ? *mended : *bytes;
    image = LoadImageFromMemory(file.extension().c_str(), reinterpret_cast<const unsigned char*>(given.data()),
                                static_cast<int>(given.size()));
  }
  if (!image || !image->data) return std::unexpected(std::string(undecodable));
  if (iphone && layout) undo_iphone_colours(*image, *layout);
  if (channels == Channels::Rgba) {
    if (auto refused = make_rgba(*image)) {
      UnloadImage(*image);
      return std::unexpected(std::move(*refused));
    }
  }
  return LoadedImage{*image, std::move(*charge)};
}

std::expected<OwnedTexture, std::string> load_texture(const std::filesystem::path& file, std::string_view undecodable,
                                                      Mipmaps mipmaps) {
  auto loaded = load_image(file, undecodable, mipmaps);
  if (!loaded) return std::unexpected(loaded.error());
  const Texture2D texture = LoadTextureFromImage(loaded->image);
  UnloadImage(loaded->image);
  if (texture.id == 0) return std::unexpected(std::string(undecodable));
  return OwnedTexture(texture, std::move(loaded->charge));
}

}  // namespace client::gfx
