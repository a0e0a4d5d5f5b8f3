#include "client/src/gfx/png_file.hpp"

#include <fmt/format.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <initializer_list>
#include <utility>

#include "client/src/gfx/picture_bytes.hpp"

namespace client::gfx::png {
namespace {

constexpr std::size_t kChunkFrame = 12;  // length, type and checksum

// Where the chunk that holds the size lies: first, or after the chunk that some phones' PNGs put before it, whose data
// is then deflated without the frame of a zlib stream.
struct Header {
  std::size_t at = kSignature.size();
  bool bare_deflate = false;
};

std::optional<Header> header_of(std::string_view bytes) {
  Header header;
  if (!bytes.starts_with(kSignature)) return std::nullopt;
  if (bytes.size() >= header.at + 8 && bytes.substr(header.at + 4, 4) == "CgBI") {
    header.at += kChunkFrame + big_endian_32(bytes, header.at);
    header.bare_deflate = true;
  }
  if (bytes.size() < header.at + 16 || bytes.substr(header.at + 4, 4) != "IHDR") return std::nullopt;
  return header;
}

// Gives `visit` each chunk after the signature in turn, where it begins, its type and its data, until `visit` returns
// false, the end chunk comes, or a chunk would run past the end of the file.
template <typename Visit>
void walk_chunks(std::string_view bytes, Visit visit) {
  for (std::size_t chunk = kSignature.size(); bytes.size() >= chunk + kChunkFrame;) {
    const std::uint32_t length = big_endian_32(bytes, chunk);
    const std::string_view type = bytes.substr(chunk + 4, 4);
    if (type == "IEND" || bytes.size() - chunk - kChunkFrame < length) return;
    if (!visit(chunk, type, bytes.substr(chunk + 8, length))) return;
    chunk += kChunkFrame + length;
  }
}

// The chunks that it reads are a palette and its transparency, of 1 kB at most.
constexpr png_alloc_size_t kMostChunkBytes = 64 * 1024;

// libpng ends a decode that fails by a long jump back to where it was fed, so that nothing on the way may hold anything
// to release.
[[noreturn]] void stop_png(png_structp png, png_const_charp /*why*/) { png_longjmp(png, 1); }
void ignore_png_warning(png_structp /*png*/, png_const_charp /*why*/) {}

// What a decode has made so far, kept where a long jump leaves it whole.
struct Decode {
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

Decode& decode_of(png_structp png) { return *static_cast<Decode*>(png_get_progressive_ptr(png)); }

// Once the header is read, sets the layout that the image loader gives (8 bits a channel, a palette and a transparent
// colour made channels, and no gamma applied), or RGBA when asked, and makes room for the picture.
void start_rows(png_structp png, png_infop info) {
  Decode& decode = decode_of(png);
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
void take_row(png_structp png, png_bytep row, png_uint_32 number, int pass) {
  Decode& decode = decode_of(png);
  if (number >= decode.size.height) return;
  png_progressive_combine_row(png, decode.pixels + std::size_t{number} * decode.stride, row);
  if (pass == decode.last_pass && number + 1 == decode.size.height) {
    decode.done = true;
    png_longjmp(png, 1);  // out of the feeding, with the picture whole
  }
}

// Feeds the file a piece at a time, and leaves as soon as the last row has come: whatever follows, of the data or of
// the file, is never inflated nor read.
bool decode_rows(Decode& decode, std::string_view bytes) {
  constexpr std::size_t kPieceBytes = 64 * 1024;
  if (setjmp(png_jmpbuf(decode.png)) != 0) return decode.done;
  png_structp png = decode.png;
  png_set_progressive_read_fn(png, &decode, start_rows, take_row, nullptr);
  png_set_user_limits(png, static_cast<std::uint32_t>(kMostPicturePixels),
                      static_cast<std::uint32_t>(kMostPicturePixels));
  png_set_chunk_malloc_max(png, kMostChunkBytes);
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
  const auto header = header_of(bytes);
  const auto layout_read = layout(bytes);
  constexpr std::uint32_t kPaletteType = 3;
  if (!header || !header->bare_deflate || !layout_read || layout_read->color_type != kPaletteType ||
      layout_refusal(*layout_read)) {
    return std::nullopt;
  }
  ShortPalette palette{.whole = 3U << layout_read->depth};
  int palettes = 0;
  std::uint32_t transparent = 0;  // the entries that a transparency gives an alpha
  walk_chunks(bytes, [&](std::size_t at, std::string_view type, std::string_view data) {
    const auto length = static_cast<std::uint32_t>(data.size());
    if (type == "PLTE") {
      palette.at = at;
      palette.bytes = length;
      ++palettes;
    }
    if (type == "tRNS") transparent = std::max(transparent, length);
    return true;
  });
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

}  // namespace

std::optional<PictureSize> size(std::string_view bytes) {
  const auto header = header_of(bytes);
  if (!header) return std::nullopt;
  return PictureSize{big_endian_32(bytes, header->at + 8), big_endian_32(bytes, header->at + 12)};
}

std::optional<Layout> layout(std::string_view bytes) {
  const auto header = header_of(bytes);
  if (!header || bytes.size() < header->at + 21) return std::nullopt;
  return Layout{byte_at(bytes, header->at + 16), byte_at(bytes, header->at + 17), byte_at(bytes, header->at + 20) != 0};
}

std::optional<std::string> layout_refusal(const Layout& layout) {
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

std::uint64_t inflated_bytes(PictureSize size, const Layout& layout) {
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

std::optional<Image> decode(std::string_view bytes, PictureSize size, Channels channels) {
  Decode state{.size = size, .channels_wanted = channels};
  state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, stop_png, ignore_png_warning);
  if (state.png == nullptr) return std::nullopt;
  state.info = png_create_info_struct(state.png);
  const bool decoded = state.info != nullptr && decode_rows(state, bytes);
  png_destroy_read_struct(&state.png, &state.info, nullptr);
  constexpr std::array<int, 5> kFormats{0, PIXELFORMAT_UNCOMPRESSED_GRAYSCALE, PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA,
                                        PIXELFORMAT_UNCOMPRESSED_R8G8B8, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
  if (!decoded || state.channels < 1 || state.channels > 4) {
    MemFree(state.pixels);
    return std::nullopt;
  }
  return Image{state.pixels, static_cast<int>(size.width), static_cast<int>(size.height), 1,
               kFormats.at(static_cast<std::size_t>(state.channels))};
}

bool is_iphone(std::string_view bytes) {
  const auto header = header_of(bytes);
  return header && header->bare_deflate;
}

// Inflates the data chunks in turn into a small scratch buffer, and stops as soon as they give more than `most`.
bool inflates_past(std::string_view bytes, std::uint64_t most) {
  const auto header = header_of(bytes);
  z_stream stream{};
  if (!header || inflateInit2(&stream, header->bare_deflate ? -MAX_WBITS : MAX_WBITS) != Z_OK) return false;
  std::array<unsigned char, 1U << 16U> scratch{};
  std::uint64_t inflated = 0;
  int status = Z_OK;
  walk_chunks(bytes, [&](std::size_t /*at*/, std::string_view type, std::string_view data) {
    if (type != "IDAT") return true;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    while (status == Z_OK && inflated <= most && (stream.avail_in > 0 || stream.avail_out == 0)) {
      stream.next_out = scratch.data();
      stream.avail_out = scratch.size();
      status = inflate(&stream, Z_NO_FLUSH);
      inflated += scratch.size() - stream.avail_out;
    }
    if (status == Z_BUF_ERROR) status = Z_OK;  // this chunk is used up; the next goes on
    return status == Z_OK && inflated <= most;
  });
  inflateEnd(&stream);
  return inflated > most;
}

std::optional<std::string> iphone_mended(std::string_view bytes) {
  const auto palette = short_iphone_palette(bytes);
  if (!palette) return std::nullopt;
  return with_palette_filled(bytes, *palette);
}

std::optional<std::size_t> iphone_mended_bytes(std::string_view bytes) {
  const auto palette = short_iphone_palette(bytes);
  if (!palette) return std::nullopt;
  return palette->filled_bytes(bytes);
}

// An iPhone stores the colours of each pixel blue first, and those of a picture with alpha multiplied by it; the image
// loader gives them as they are stored. The alpha is divided out again to the nearest value, c x 255 / a rounded, and
// no more than 255 for a colour that is above its alpha, which the multiplying cannot give. A pixel of alpha 0 keeps
// the colour it has, which is 0 when it was multiplied.
void undo_iphone_colours(Image& image, const Layout& layout) {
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

}  // namespace client::gfx::png
