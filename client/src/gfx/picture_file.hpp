// Pictures from files. They are read like every other file the client reads, only from a regular file and within a
// limit, and then judged by the size their header declares before any pixel is decoded: a small file can declare a
// picture of gigabytes.
#pragma once

#include <raylib.h>

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "client/src/files.hpp"

namespace client::gfx {

// Far beyond any picture of the game's: its largest atlas image is a few MiB.
inline constexpr std::size_t kMostPictureBytes = 64 * kMebibyte;
// Four times a 4096 x 4096 atlas sheet: 256 MiB once decoded to RGBA.
inline constexpr std::uint64_t kMostPicturePixels = std::uint64_t{8192} * 8192;

struct PictureSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;

  bool operator==(const PictureSize&) const = default;
};

// The size in the header of a PNG, QOI, GIF or BMP picture, the kinds that the decoder reads; nothing for other bytes,
// whose size cannot be judged.
std::optional<PictureSize> declared_size(std::string_view bytes);

// The file's bytes, decoded by their extension; the caller unloads the image. The error is why the file could not be
// read, the size it declares when that is more than a picture may have or, once a window is open, than a texture may,
// or `undecodable` when its bytes are no picture that can be judged.
std::expected<Image, std::string> load_image(const std::filesystem::path& file, std::string_view undecodable);
// The same, as a texture. Needs the window.
std::expected<Texture2D, std::string> load_texture(const std::filesystem::path& file, std::string_view undecodable);

}  // namespace client::gfx
