#include "client/src/gfx/picture_file.hpp"

namespace client::gfx {

std::expected<Image, std::string> load_image(const std::filesystem::path& file, std::string_view undecodable) {
  const auto bytes = read_file(file, kMostPictureBytes);
  if (!bytes) return std::unexpected(bytes.error());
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
