// Pictures from files. They are read like every other file the client reads, only from a regular file and within a
// limit, and then judged by what their header declares before any pixel is decoded: a small file can declare a
// picture of gigabytes, and a picture's data can inflate to far more than its size needs. A PNG is decoded row by
// row, so that its data is inflated only as far as its rows need. All the pictures held together have a budget too.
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
#include "client/src/gfx/picture_shape.hpp"

namespace client::gfx {

// Far beyond any picture of the game's: its largest atlas image is a few MiB.
inline constexpr std::size_t kMostPictureBytes = 64 * kMebibyte;
// What one picture may decode to (see `PictureCost`): one of the most pixels a picture may have, in 8-bit RGBA.
inline constexpr std::uint64_t kMostDecodedBytes = 4 * kMostPicturePixels;
// What all the pictures held may take together, each at its peak while it loads and as its texture after: an art
// folder in HD (a backdrop loop of 48 frames of 1920 x 1080 and a portrait of the largest size) loads whole, and
// yet no folder can make the client hold much more than this.
inline constexpr std::uint64_t kAllPicturesBudget = std::uint64_t{2} << 30U;

// The size in the header of a PNG, QOI, GIF, BMP or DDS picture, the kinds that the decoder reads; nothing for other
// bytes, whose size cannot be judged.
std::optional<PictureSize> declared_size(std::string_view bytes);

// What a picture becomes once decoded: a texture, or a texture with mipmaps, which hold a third more.
enum class Mipmaps : std::uint8_t { None, Generated };

// What a picture takes, in bytes, by what its header declares.
struct PictureCost {
  // Its pixels as the decoder gives them; one picture may have only so many.
  std::uint64_t decoded = 0;
  // All it holds at once while it is read, decoded and made a texture.
  std::uint64_t peak = 0;
  // What its texture holds once it is made.
  std::uint64_t kept = 0;

  bool operator==(const PictureCost&) const = default;
};

// For a PNG decoded row by row: four bytes a pixel at most, and two rows of the file's own pixels of at most eight
// bytes; for the other kinds and an iPhone's PNG, what their decoders hold, and the copy that the image loader is given
// of a BMP in a layout that it misreads, or of an iPhone's PNG whose palette is short. Its texture: four bytes a pixel,
// and a third more for mipmaps made here; for a DDS file, what the reader makes of all its levels, once read and once
// as a texture.
PictureCost picture_cost(std::string_view bytes, PictureSize size, Mipmaps mipmaps);

// A picture's share of the budget of all pictures: its peak while it loads, then what it keeps, held for as long as
// the picture is and given back when dropped. Main thread only.
class PictureCharge {
 public:
  PictureCharge() = default;
  PictureCharge(PictureCharge&& other) noexcept
      : bytes_(std::exchange(other.bytes_, 0)), kept_(std::exchange(other.kept_, 0)) {}
  PictureCharge& operator=(PictureCharge&& other) noexcept {
    std::swap(bytes_, other.bytes_);
    std::swap(kept_, other.kept_);
    return *this;
  }
  ~PictureCharge();

  // Nothing when the peak is more than is left of the budget.
  static std::optional<PictureCharge> take(const PictureCost& cost);
  // What is left of the budget.
  static std::uint64_t left();

  // Gives back all but what the picture keeps, once it is a texture.
  void settle();

 private:
  PictureCharge(std::uint64_t bytes, std::uint64_t kept) : bytes_(bytes), kept_(kept) {}

  std::uint64_t bytes_ = 0;
  std::uint64_t kept_ = 0;
};

// Unloads its texture, so it must not outlive the window; keeps what the texture holds of its share of the budget,
// and gives that back with it.
class OwnedTexture {
 public:
  explicit OwnedTexture(Texture2D texture, PictureCharge charge = {}) : texture_(texture), charge_(std::move(charge)) {
    charge_.settle();
  }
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

// The file's bytes, decoded: a PNG row by row and a DDS file by its own reader whatever their names (an iPhone's PNG
// aside), the other kinds by the image loader, told the kind that the bytes show. The error is why the file could not
// be read; what it declares when that is more than a picture may have or, once a window is open, than a texture may, or
// when PNG or DDS has no such picture; that its data is more or less than it declares; that a BMP's pixels are
// run-length coded, said to begin inside its header or past its end, or fewer than its rows need; that it would take
// more than is left of the budget; or `undecodable` when its bytes are no picture that can be judged. `mipmaps` tells
// what the caller makes of it. A PNG is decoded straight to the channels asked for; a picture of another kind that has
// other channels than RGBA is converted, and the conversion is charged while it runs.
std::expected<LoadedImage, std::string> load_image(const std::filesystem::path& file, std::string_view undecodable,
                                                   Mipmaps mipmaps, Channels channels = Channels::AsStored);
// The same, as a texture. Needs the window.
std::expected<OwnedTexture, std::string> load_texture(const std::filesystem::path& file, std::string_view undecodable,
                                                      Mipmaps mipmaps);

}  // namespace client::gfx
