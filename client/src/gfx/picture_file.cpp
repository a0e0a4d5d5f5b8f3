#include "client/src/gfx/picture_file.hpp"

#include <fmt/format.h>

#include <algorithm>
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

// The first chunk holds the size, after the one that some phones' PNGs put before it.
std::optional<PictureSize> png_size(std::string_view bytes) {
  constexpr std::size_t kChunkFrame = 12;  // length, type and checksum
  std::size_t chunk = 8;                   // after the signature
  if (bytes.size() >= chunk + 8 && bytes.substr(chunk + 4, 4) == "CgBI") {
    chunk += kChunkFrame + big_endian_32(bytes, chunk);
  }
  if (bytes.size() < chunk + 16 || bytes.substr(chunk + 4, 4) != "IHDR") return std::nullopt;
  return PictureSize{big_endian_32(bytes, chunk + 8), big_endian_32(bytes, chunk + 12)};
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

std::optional<std::string> refusal(PictureSize size) {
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
  return std::nullopt;
}

}  // namespace

std::optional<PictureSize> declared_size(std::string_view bytes) {
  if (bytes.starts_with("\x89PNG\r\n\x1a\n")) return png_size(bytes);
  if (bytes.starts_with("qoif") && bytes.size() >= 12) {
    return PictureSize{big_endian_32(bytes, 4), big_endian_32(bytes, 8)};
  }
  if ((bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a")) && bytes.size() >= 10) {
    return PictureSize{little_endian_16(bytes, 6), little_endian_16(bytes, 8)};
  }
  if (bytes.starts_with("BM")) return bmp_size(bytes);
  return std::nullopt;
}

std::expected<Image, std::string> load_image(const std::filesystem::path& file, std::string_view undecodable) {
  const auto bytes = read_file(file, kMostPictureBytes);
  if (!bytes) return std::unexpected(bytes.error());
  const std::optional<PictureSize> size = declared_size(*bytes);
  if (!size) return std::unexpected(std::string(undecodable));
  if (auto refused = refusal(*size)) return std::unexpected(std::move(*refused));
  const Image image = LoadImageFromMemory(
      file.extension().c_str(), reinterpret_cast<const unsigned char*>(bytes->data()), static_cast<int>(bytes->size()));
  if (!image.data) return std::unexpected(std::string(undecodable));
  return image;
}

std::expected<Texture2D, std::string> load_texture(const std::filesystem::path& file, std::string_view undecodable) {
  const auto image = load_image(file, undecodable);
  if (!image) return std::unexpected(image.error());
  const Texture2D texture = LoadTextureFromImage(*image);
  UnloadImage(*image);
  if (texture.id == 0) return std::unexpected(std::string(undecodable));
  return texture;
}

}  // namespace client::gfx
