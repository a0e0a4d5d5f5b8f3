// Pictures from files. They are read like every other file the client reads, only from a regular file and within a
// limit, and then decoded from memory, so that a pipe or a device among the art cannot keep the client waiting.
#pragma once

#include <raylib.h>

#include <cstddef>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "client/src/files.hpp"

namespace client::gfx {

// Far beyond any picture of the game's: its largest atlas image is a few MiB.
inline constexpr std::size_t kMostPictureBytes = 64 * kMebibyte;

// The file's bytes, decoded by their extension; the caller unloads the image. The error is why the file could not be
// read, or `undecodable` when its bytes are no picture.
std::expected<Image, std::string> load_image(const std::filesystem::path& file, std::string_view undecodable);
// The same, as a texture. Needs the window.
std::expected<Texture2D, std::string> load_texture(const std::filesystem::path& file, std::string_view undecodable);

}  // namespace client::gfx
