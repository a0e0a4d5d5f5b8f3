#include "client/src/gfx/picture_file.hpp"

#include <fmt/format.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>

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

// The bytes that the picture's data inflates to: a row of each pass is a filter byte and its pixels. Nothing for a
// colour type that does not decode.
std::optional<std::uint64_t> png_inflated_bytes(PictureSize size, const PngLayout& layout) {
  constexpr std::array<std::uint32_t, 7> kChannels{1, 0, 3, 1, 2, 0, 4};
  if (layout.color_type >= 7 || kChannels.at(layout.color_type) == 0) return std::nullopt;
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

// A height below 0 stands for rows stored top first.
std::optional<PictureSize> bmp_size(std::string_view bytes) {
  constexpr std::size_t kOldHeaderBytes = 12;
  if (bytes.size() < 18) return std::nullopt;
  if (little_endian_32(bytes, 14) == kOldHeaderBytes) {
    if (bytes.size() < 22) return std::nullopt;
    return PictureSize{little_endian_16(bytes, 18), little_endian_16(bytes, 20)};
  }
  if (bytes.size() < 26) return std::nullopt;
  const auto height = static_cast<std::int32_t>(little_endian_32(bytes, 22));
  return PictureSize{little_endian_32(bytes, 18), static_cast<std::uint32_t>(std::abs(std::int64_t{height}))};
}

constexpr std::size_t kDdsHeaderBytes = 128;  // the magic and a header of 124 bytes

// What the decoder copies from after the header, as it tells the kinds apart: 16-bit pixels, 24-bit, 32-bit, or
// blocks whose size the header gives, and a third more for the smaller copies that follow. Nothing for the kinds
// that it turns down without copying.
std::optional<std::uint64_t> dds_pixel_bytes(std::string_view bytes, PictureSize size) {
  if (bytes.size() < kDdsHeaderBytes) return 0;  // the header is read whole, so it must be there
  const std::uint32_t linear_size = little_endian_32(bytes, 20);
  const std::uint32_t copies = little_endian_32(bytes, 28);
  const std::uint32_t flags = little_endian_32(bytes, 80);
  const std::uint32_t four_cc = little_endian_32(bytes, 84);
  const std::uint32_t bits = little_endian_32(bytes, 88);
  const std::uint32_t alpha_mask = little_endian_32(bytes, 104);
  constexpr std::uint32_t kRgb = 0x40, kRgba = 0x41, kBlocks = 0x04, kBlocksWithAlpha = 0x05;
  const std::uint64_t pixels = std::uint64_t{size.width} * size.height;
  std::optional<std::uint64_t> first;
  if (bits == 16) {
    if (flags == kRgb || (flags == kRgba && (alpha_mask == 0x8000 || alpha_mask == 0xF000))) first = 2 * pixels;
  } else if (flags == kRgb && bits == 24) {
    first = 3 * pixels;
  } else if (flags == kRgba && bits == 32) {
    first = 4 * pixels;
  } else if ((flags == kBlocks || flags == kBlocksWithAlpha) && four_cc != 0) {
    first = linear_size;
  }
  if (!first) return std::nullopt;
  return copies > 1 ? *first + *first / 3 : *first;
}

// What the file's data holds against what its header declares, for the kinds whose decoder takes the header's word:
// a PNG's data inflates without a bound, and a DDS file's pixels are copied by the size its header gives.
std::optional<std::string> data_refusal(std::string_view bytes, PictureSize size) {
  if (bytes.starts_with(kPngSignature)) {
    const auto layout = png_layout(bytes);
    const auto needed = layout ? png_inflated_bytes(size, *layout) : std::nullopt;
    if (needed && inflates_past(bytes, png_header(bytes)->bare_deflate, *needed)) {
      return fmt::format("its data inflates to more than the {} bytes that {} x {} pixels need", *needed, size.width,
                         size.height);
    }
  } else if (bytes.starts_with("DDS ")) {
    const auto pixels = dds_pixel_bytes(bytes, size);
    if (pixels && bytes.size() < kDdsHeaderBytes + *pixels) {
      return fmt::format("holds {} bytes, fewer than the {} that its header declares", bytes.size(),
                         kDdsHeaderBytes + *pixels);
    }
  }
  return std::nullopt;
}

std::optional<std::string> refusal(PictureSize size, std::uint64_t decoded) {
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
  if (decoded > kMostDecodedBytes) {
    return fmt::format("decodes to {} bytes, more than the {} that a picture may take", decoded, kMostDecodedBytes);
  }
  return std::nullopt;
}

// What the pictures held decode to, together.
std::uint64_t held_bytes = 0;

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

std::uint64_t decoded_bytes(std::string_view bytes, PictureSize size) {
  std::uint64_t decoded = 4 * std::uint64_t{size.width} * size.height;
  if (const auto layout = png_layout(bytes)) {
    if (layout->depth == 16) decoded *= 2;
    if (layout->interlaced) decoded *= 2;
  }
  return decoded;
}

PictureCharge::~PictureCharge() { held_bytes -= bytes_; }

std::optional<PictureCharge> PictureCharge::take(std::uint64_t bytes) {
  if (bytes > left()) return std::nullopt;
  held_bytes += bytes;
  return PictureCharge(bytes);
}

std::uint64_t PictureCharge::left() { return kAllPicturesBudget - std::min(held_bytes, kAllPicturesBudget); }

std::expected<LoadedImage, std::string> load_image(const std::filesystem::path& file, std::string_view undecodable) {
  const auto bytes = read_file(file, kMostPictureBytes);
  if (!bytes) return std::unexpected(bytes.error());
  const std::optional<PictureSize> size = declared_size(*bytes);
  if (!size) return std::unexpected(std::string(undecodable));
  const std::uint64_t decoded = decoded_bytes(*bytes, *size);
  if (auto refused = refusal(*size, decoded)) return std::unexpected(std::move(*refused));
  std::optional<PictureCharge> charge = PictureCharge::take(decoded);
  if (!charge) {
    return std::unexpected(
        fmt::format("decodes to {} bytes, more than the {} left of the {} that all pictures may "
                    "take together",
                    decoded, PictureCharge::left(), kAllPicturesBudget));
  }
  if (auto refused = data_refusal(*bytes, *size)) return std::unexpected(std::move(*refused));
  const Image image = LoadImageFromMemory(
      file.extension().c_str(), reinterpret_cast<const unsigned char*>(bytes->data()), static_cast<int>(bytes->size()));
  if (!image.data) return std::unexpected(std::string(undecodable));
  return LoadedImage{image, std::move(*charge)};
}

std::expected<OwnedTexture, std::string> load_texture(const std::filesystem::path& file, std::string_view undecodable) {
  auto loaded = load_image(file, undecodable);
  if (!loaded) return std::unexpected(loaded.error());
  const Texture2D texture = LoadTextureFromImage(loaded->image);
  UnloadImage(loaded->image);
  if (texture.id == 0) return std::unexpected(std::string(undecodable));
  return OwnedTexture(texture, std::move(loaded->charge));
}

}  // namespace client::gfx
