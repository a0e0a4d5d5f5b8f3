// Pictures from files. They are read like every other file the client reads, only from a regular file and within a
// limit, and then judged by what their header declares before any pixel is decoded: a small file can declare a
// picture of gigabytes, and a picture's data can inflate to far more than its size needs. All the pictures held
// together have a budget too.
#pragma once

#include <raylib.h>

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "client/src/files.hpp"
#include "client/src/gfx/draw.hpp"

namespace client::gfx {

// Far beyond any picture of the game's: its largest atlas image is a few MiB.
inline constexpr std::size_t kMostPictureBytes = 64 * kMebibyte;
// Four times a 4096 x 4096 atlas sheet: 256 MiB once decoded to RGBA.
inline constexpr std::uint64_t kMostPicturePixels = std::uint64_t{8192} * 8192;
// What one picture may decode to (see `decoded_bytes`): one of the largest pictures above, in 8-bit RGBA.
inline constexpr std::uint64_t kMostDecodedBytes = 4 * kMostPicturePixels;
// What all the pictures held may decode to together: two of the largest.
inline constexpr std::uint64_t kAllPicturesBudget = 2 * kMostDecodedBytes;

struct PictureSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;

  bool operator==(const PictureSize&) const = default;
};

// The size in the header of a PNG, QOI, GIF, BMP or DDS picture, the kinds that the decoder reads; nothing for other
// bytes, whose size cannot be judged.
std::optional<PictureSize> declared_size(std::string_view bytes);

// What decoding a picture of that size takes, in bytes: four a pixel, twice that for a PNG of 16 bits a channel, and
// twice again for an interlaced PNG, whose seven passes are decoded apart before they are put together.
std::uint64_t decoded_bytes(std::string_view bytes, PictureSize size);

// A picture's share of the budget of all pictures, held for as long as the picture is and given back when dropped.
// Main thread only.
class PictureCharge {
 public:
  PictureCharge() = default;
  PictureCharge(PictureCharge&& other) noexcept : bytes_(std::exchange(other.bytes_, 0)) {}
  PictureCharge& operator=(PictureCharge&& other) noexcept {
    std::swap(bytes_, other.bytes_);
    return *this;
  }
  ~PictureCharge();

  // Nothing when that many bytes are more than is left of the budget.
  static std::optional<PictureCharge> take(std::uint64_t bytes);
  // What is left of the budget.
  static std::uint64_t left();

 private:
  explicit PictureCharge(std::uint64_t bytes) : bytes_(bytes) {}

  std::uint64_t bytes_ = 0;
};

// Unloads its texture, so it must not outlive the window; gives its share of the budget back with it.
class OwnedTexture {
 public:
  explicit OwnedTexture(Texture2D texture, PictureCharge charge = {}) : texture_(texture), charge_(std::move(charge)) {}
  OwnedTexture(OwnedTexture&& other) noexcept
      : texture_(std::exchange(other.texture_, {})), charge_(std::move(other.charge_)) {}
  OwnedTexture& operator=(OwnedTexture&& other) noexcept {
    std::swap(texture_, other.texture_);
    std::swap(charge_, other.charge_);
    return *this;
  }
  ~OwnedTexture() {
    if (texture_.id != 0) UnloadTexture(texture_);
  }

  const Texture2D& get() const { return texture_; }
  Picture picture() const { return Picture::whole(texture_); }
  void generate_mipmaps() { GenTextureMipmaps(&texture_); }

 private:
  Texture2D texture_{};
  PictureCharge charge_;
};

// A decoded picture, which its caller unloads, and its share of the budget, which the caller keeps for as long as it
// keeps the picture in any form.
struct LoadedImage {
  Image image{};
  PictureCharge charge;
};

// The file's bytes, decoded by their extension. The error is why the file could not be read; what it declares when
// that is more than a picture may have or, once a window is open, than a texture may; that its data is more or less
// than it declares; that it would take more than is left of the budget; or `undecodable` when its bytes are no
// picture that can be judged.
std::expected<LoadedImage, std::string> load_image(const std::filesystem::path& file, std::string_view undecodable);
// The same, as a texture. Needs the window.
std::expected<OwnedTexture, std::string> load_texture(const std::filesystem::path& file, std::string_view undecodable);

}  // namespace client::gfx
