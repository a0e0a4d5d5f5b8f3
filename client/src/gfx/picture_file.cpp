#include "client/src/gfx/picture_file.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "client/src/gfx/bmp_file.hpp"
#include "client/src/gfx/dds.hpp"
#include "client/src/gfx/picture_bytes.hpp"
#include "client/src/gfx/png_file.hpp"
#include "client/src/gfx/renderer.hpp"

namespace client::gfx {
namespace {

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

// The kinds of picture that are read, told by the first bytes as their decoders tell them.
enum class PictureKind : std::uint8_t { None, Png, Qoi, Gif, Bmp, Dds };

PictureKind picture_kind(std::string_view bytes) {
  if (bytes.starts_with(png::kSignature)) return PictureKind::Png;
  if (bytes.starts_with("qoif")) return PictureKind::Qoi;
  if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a")) return PictureKind::Gif;
  if (bytes.starts_with("BM")) return PictureKind::Bmp;
  if (bytes.starts_with("DDS ")) return PictureKind::Dds;
  return PictureKind::None;
}

// The extension under which the image loader is given bytes of a kind: it picks its reader by the extension, compared
// case by case, so a file's own name would turn a `.Bmp` down. Nothing for DDS, which has a reader of its own, nor for
// bytes of no kind that is read.
const char* loader_extension(PictureKind kind) {
  switch (kind) {
    case PictureKind::Png: return ".png";
    case PictureKind::Qoi: return ".qoi";
    case PictureKind::Gif: return ".gif";
    case PictureKind::Bmp: return ".bmp";
    case PictureKind::Dds:
    case PictureKind::None: break;
  }
  return nullptr;
}

// What the pictures held take, together.
std::uint64_t held_bytes = 0;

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
  const PictureKind kind = picture_kind(bytes);
  if (kind == PictureKind::Png) return png::size(bytes);
  if (kind == PictureKind::Qoi && bytes.size() >= 12) {
    return PictureSize{big_endian_32(bytes, 4), big_endian_32(bytes, 8)};
  }
  if (kind == PictureKind::Gif && bytes.size() >= 10) {
    return PictureSize{little_endian_16(bytes, 6), little_endian_16(bytes, 8)};
  }
  if (kind == PictureKind::Bmp) return bmp::size(bytes);
  if (kind == PictureKind::Dds && bytes.size() >= 20) {
    return PictureSize{little_endian_32(bytes, 16), little_endian_32(bytes, 12)};
  }
  return std::nullopt;
}

PictureCost picture_cost(std::string_view bytes, PictureSize size, Mipmaps mipmaps) {
  const std::uint64_t pixels = std::uint64_t{size.width} * size.height;
  PictureCost cost{.decoded = 4 * pixels};
  std::uint64_t decoding = cost.decoded;  // all that the decoder holds at once
  bool levels = mipmaps == Mipmaps::Generated;
  const PictureKind kind = picture_kind(bytes);
  if (kind == PictureKind::Png && png::is_iphone(bytes)) {
    // The image loader inflates the whole data beside its picture, which it decodes at the file's own depth.
    const auto layout = png::layout(bytes);
    if (layout && layout->depth == 16) cost.decoded *= 2;
    if (layout && layout->interlaced) cost.decoded *= 2;
    const bool judged = layout && !png::layout_refusal(*layout);
    decoding = cost.decoded + (judged ? png::inflated_bytes(size, *layout) : 0);
    // The copy of a short palette filled up that the loader is given.
    if (const auto copy = png::iphone_mended_bytes(bytes)) decoding += *copy;
  } else if (kind == PictureKind::Png) {
    decoding += 16 * std::uint64_t{size.width};
  } else if (kind == PictureKind::Gif) {
    decoding += 5 * pixels;  // the frame it draws over, and which of its pixels are drawn
  } else if (kind == PictureKind::Bmp) {
    if (const auto copy = bmp::mended_bytes(bytes)) decoding += *copy;  // the copy that the loader is given
  } else if (kind == PictureKind::Dds && bytes.size() >= kDdsHeaderBytes) {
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
  const PictureKind kind = picture_kind(*bytes);
  const bool is_png = kind == PictureKind::Png;
  const bool dds_file = kind == PictureKind::Dds;
  const std::optional<png::Layout> layout = is_png ? png::layout(*bytes) : std::nullopt;
  if (layout) {
    if (auto refused = png::layout_refusal(*layout)) return std::unexpected(std::move(*refused));
  }
  if (dds_file && bytes->size() < kDdsHeaderBytes) {
    return std::unexpected(
        fmt::format("holds {} bytes, fewer than the {} of its header", bytes->size(), kDdsHeaderBytes));
  }
  const PictureCost cost = picture_cost(*bytes, *size, mipmaps);
  if (auto refused = refusal(*size, cost)) return std::unexpected(std::move(*refused));
  if (kind == PictureKind::Bmp) {
    if (auto refused = bmp::refusal(*bytes)) return std::unexpected(std::move(*refused));
  }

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
  const bool iphone = is_png && png::is_iphone(*bytes);
  if (iphone && layout) {
    const std::uint64_t needed = png::inflated_bytes(*size, *layout);
    if (png::inflates_past(*bytes, needed)) {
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
  } else if (is_png && !iphone) {
    image = png::decode(*bytes, *size, channels);
  } else if (const char* extension = loader_extension(kind)) {
    std::optional<std::string> mended;
    if (iphone) mended = png::iphone_mended(*bytes);
    if (kind == PictureKind::Bmp) mended = bmp::mended(*bytes);
    const std::string_view given = mended ? *mended : *bytes;
    image = LoadImageFromMemory(extension, reinterpret_cast<const unsigned char*>(given.data()),
                                static_cast<int>(given.size()));
  }
  if (!image || !image->data) return std::unexpected(std::string(undecodable));
  if (iphone && layout) png::undo_iphone_colours(*image, *layout);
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
