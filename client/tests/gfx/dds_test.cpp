#include <gmock/gmock.h>

#include <array>
#include <cstring>

#include "client/src/gfx/atlas.hpp"
#include "client/src/gfx/dds.hpp"
#include "client/src/gfx/picture_file.hpp"
#include "client/tests/support/temp_folder.hpp"

namespace client::gfx {
namespace {

using namespace test;
using testing::ElementsAre;
using testing::ElementsAreArray;

using Rgba = std::array<int, 4>;

Rgba rgba_of(Color color) { return {color.r, color.g, color.b, color.a}; }

std::vector<Rgba> rgba_of(const std::vector<Color>& colors) {
  std::vector<Rgba> out;
  for (const Color color : colors) out.push_back(rgba_of(color));
  return out;
}

std::string le(std::uint64_t value, int bytes) {
  std::string text;
  for (int i = 0; i < bytes; ++i) text.push_back(static_cast<char>(value >> (8 * i) & 0xFFU));
  return text;
}

// What a DDS file's pixel format says of its pixels.
struct Kind {
  std::uint32_t flags = 0x41;  // RGB and alpha
  std::string_view four_cc = std::string_view("\0\0\0\0", 4);
  std::uint32_t bits = 32;
  std::array<std::uint32_t, 4> masks{0xFF0000, 0xFF00, 0xFF, 0xFF000000};  // red, green, blue, alpha
};

constexpr Kind kDxt1{.flags = 0x04, .four_cc = "DXT1", .bits = 0, .masks = {}};
constexpr Kind kDxt3{.flags = 0x04, .four_cc = "DXT3", .bits = 0, .masks = {}};
constexpr Kind kDxt5{.flags = 0x04, .four_cc = "DXT5", .bits = 0, .masks = {}};

// A header as ImageMagick writes it: with the count of levels, and the pitch of the first.
std::string dds_header(std::uint32_t width, std::uint32_t height, std::uint32_t levels, const Kind& kind) {
  std::string bytes = "DDS " + le(124, 4) + le(0x2100F, 4) + le(height, 4) + le(width, 4) +
                      le(width * (kind.bits / 8), 4) + le(0, 4) + le(levels, 4) + std::string(44, '\0') + le(32, 4) +
                      le(kind.flags, 4) + std::string(kind.four_cc) + le(kind.bits, 4);
  for (const std::uint32_t mask : kind.masks) bytes += le(mask, 4);
  return bytes + le(0x401008, 4) + std::string(16, '\0');
}

std::string bytes_of(std::initializer_list<int> values) {
  std::string text;
  for (const int value : values) text.push_back(static_cast<char>(value));
  return text;
}

// Decoded from a file, which must be read.
LoadedImage load(const TempFolder& folder, const std::string& file) {
  folder.write("picture.dds", file);
  auto image = load_image(folder.path() / "picture.dds", "no picture", Mipmaps::None);
  EXPECT_TRUE(image) << image.error();
  return image ? std::move(*image) : LoadedImage{};
}

// Two colours of 5:6:5 bits widen to 8 by repeating their top bits below them: red 16 is 10000 -> 10000100, 132;
// green 32 is 100000 -> 10000010, 130; blue 8 is 01000 -> 01000010, 66. Between them, two thirds of one and a third of
// the other, or half of each, cut toward zero.
constexpr int kRed = 0xF800, kBlue = 0x001F, kGrey = 16 << 11 | 32 << 5 | 8;  // (132, 130, 66)

// Rows of red, blue, 2/3 red and 1/3 red.
const std::string kFourColours = le(kRed, 2) + le(kBlue, 2) + bytes_of({0x00, 0x55, 0xAA, 0xFF});
// The first colour not above the second: blue, grey, half of each and black, in each row.
const std::string kThreeColours = le(kBlue, 2) + le(kGrey, 2) + bytes_of({0xE4, 0xE4, 0xE4, 0xE4});

const Rgba kR{255, 0, 0, 255}, kB{0, 0, 255, 255}, kRrB{170, 0, 85, 255}, kRbB{85, 0, 170, 255};
const Rgba kG{132, 130, 66, 255}, kBg{66, 65, 160, 255};
const std::vector<Rgba> kFourColourPixels{kR,   kR,   kR,   kR,   kB,   kB,   kB,   kB,
                                          kRrB, kRrB, kRrB, kRrB, kRbB, kRbB, kRbB, kRbB};

std::vector<Rgba> three_colour_pixels(int black_alpha) {
  std::vector<Rgba> row{kB, kG, kBg, {0, 0, 0, black_alpha}};
  std::vector<Rgba> pixels;
  for (int y = 0; y < 4; ++y) pixels.insert(pixels.end(), row.begin(), row.end());
  return pixels;
}

// The pixels of an 8 x 4 picture made of two blocks, the left one's and the right one's, row by row.
std::vector<Rgba> side_by_side(const std::vector<Rgba>& left, const std::vector<Rgba>& right) {
  std::vector<Rgba> pixels;
  for (std::size_t y = 0; y < 4; ++y) {
    pixels.insert(pixels.end(), left.begin() + 4 * y, left.begin() + 4 * y + 4);
    pixels.insert(pixels.end(), right.begin() + 4 * y, right.begin() + 4 * y + 4);
  }
  return pixels;
}

std::vector<Rgba> with_alphas(std::vector<Rgba> pixels, const std::vector<int>& alphas) {
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i][3] = alphas[i];
  return pixels;
}

// DXT5's alpha block: two alphas, and three bits a pixel choosing among eight; here pixel i chooses i % 8.
std::string alpha_block(int first, int second) {
  std::uint64_t indices = 0;
  for (int i = 0; i < 16; ++i) indices |= std::uint64_t(i % 8) << (3 * i);
  return bytes_of({first, second}) + le(indices, 6);
}

TEST(DdsPictures, BlocksAreKeptAsTheFileLaysThemAndStandForTheirColours) {
  const TempFolder folder;
  // 240 above 40: 40 and 240, and 4/5 40 + 1/5 240 = 80, then 120, 160, 200, and 0 and 255. 255 above 0: 255, 0,
  // 6/7 255 = 218 (218.57), 182 (182.14), 145 (145.71), 109 (109.29), 72 (72.86), 36 (36.43).
  const std::vector<int> low_first{40, 240, 80, 120, 160, 200, 0, 255, 40, 240, 80, 120, 160, 200, 0, 255};
  const std::vector<int> high_first{255, 0, 218, 182, 145, 109, 72, 36, 255, 0, 218, 182, 145, 109, 72, 36};
  // In DXT3 and DXT5 the colours are always four: blue, grey, 2/3 blue + 1/3 grey = (44, 43, 192) and 1/3 blue + 2/3
  // grey = (88, 86, 129). DXT3's alpha is four bits a pixel, times 17: pixel i has 17 i here.
  std::vector<Rgba> four_of_three{kB, kG, {44, 43, 192, 255}, {88, 86, 129, 255}};
  for (int i = 0; i < 3; ++i)
    four_of_three.insert(four_of_three.end(), four_of_three.begin(), four_of_three.begin() + 4);
  std::vector<int> sixteenths;
  for (int i = 0; i < 16; ++i) sixteenths.push_back(17 * i);
  const std::string dxt3_alpha = bytes_of({0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE});

  const struct {
    Kind kind;
    std::string blocks;
    int format;
    std::vector<Rgba> pixels;
  } cases[] = {
      {kDxt1, kFourColours + kThreeColours, PIXELFORMAT_COMPRESSED_DXT1_RGB,
       side_by_side(kFourColourPixels, three_colour_pixels(255))},
      // When its pixel format names alpha, DXT1's black is clear.
      {{.flags = 0x05, .four_cc = "DXT1", .bits = 0, .masks = {}},
       kFourColours + kThreeColours,
       PIXELFORMAT_COMPRESSED_DXT1_RGBA,
       side_by_side(kFourColourPixels, three_colour_pixels(0))},
      {kDxt3, dxt3_alpha + kFourColours + dxt3_alpha + kThreeColours, PIXELFORMAT_COMPRESSED_DXT3_RGBA,
       side_by_side(with_alphas(kFourColourPixels, sixteenths), with_alphas(four_of_three, sixteenths))},
      {kDxt5, alpha_block(40, 240) + kFourColours + alpha_block(255, 0) + kThreeColours,
       PIXELFORMAT_COMPRESSED_DXT5_RGBA,
       side_by_side(with_alphas(kFourColourPixels, low_first), with_alphas(four_of_three, high_first))},
  };
  for (const auto& [kind, blocks, format, pixels] : cases) {
    SCOPED_TRACE(kind.four_cc);
    const LoadedImage loaded = load(folder, dds_header(8, 4, 1, kind) + blocks);
    const Image& image = loaded.image;
    ASSERT_TRUE(image.data);
    EXPECT_EQ(std::tuple(image.width, image.height, image.mipmaps, image.format), std::tuple(8, 4, 1, format));
    EXPECT_EQ(std::string(static_cast<const char*>(image.data), blocks.size()), blocks);
    EXPECT_TRUE(dds::holds_blocks(image));
    EXPECT_THAT(rgba_of(dds::block_colors(image)), ElementsAreArray(pixels));
    UnloadImage(image);
  }
}

// A picture of blocks keeps all its levels, each its whole blocks: for 256 x 256, 64 x 64 blocks and so on down to
// 1 x 1 (a block each for 4 x 4, 2 x 2 and 1 x 1); for 33 x 17, 9 x 5, then 16 x 8 in 4 x 2, 8 x 4 in 2 x 1, and 4 x 2,
// 2 x 1 and 1 x 1 in one each; for 100 x 60, 25 x 15, then 50 x 30 in 13 x 8, 25 x 15 in 7 x 4, 12 x 7 in 3 x 2, 6 x
// 3 in 2 x 1, and 3 x 1 and 1 x 1 in one. The blocks are kept as they are when every level is whole blocks on both
// sides or smaller than a block both ways; otherwise (33 x 17 at once, 100 x 60 from 50 x 30, 256 x 128 at 4 x 2) each
// level is decoded into RGBA. Each level here is made of one block whose first colour's red is the level: 5 bits
// 00100 widen to 00100001, 33, and so on.
TEST(DdsPictures, EachLevelOfBlocksIsKeptWholeOrDecoded) {
  const TempFolder folder;
  const struct {
    std::uint32_t width;
    std::uint32_t height;
    Kind kind;
    std::vector<std::size_t> blocks;  // of each level
    bool kept;
  } cases[] = {
      {256, 256, kDxt1, {4096, 1024, 256, 64, 16, 4, 1, 1, 1}, true},
      {256, 256, kDxt5, {4096, 1024, 256, 64, 16, 4, 1, 1, 1}, true},
      {8, 8, kDxt3, {4, 1, 1, 1}, true},
      {33, 17, kDxt1, {45, 8, 2, 1, 1, 1}, false},
      {33, 17, kDxt5, {45, 8, 2, 1, 1, 1}, false},
      {100, 60, kDxt1, {375, 104, 28, 6, 2, 1, 1}, false},
      {100, 60, kDxt5, {375, 104, 28, 6, 2, 1, 1}, false},
      {256, 128, kDxt1, {2048, 512, 128, 32, 8, 2, 1, 1, 1}, false},
  };
  const int reds[] = {0, 8, 16, 24, 33, 41, 49, 57, 66};
  for (const auto& [width, height, kind, blocks, kept] : cases) {
    SCOPED_TRACE(testing::Message() << width << " x " << height << " " << kind.four_cc);
    const std::size_t block_bytes = kind.four_cc == "DXT1" ? 8 : 16;
    std::string file = dds_header(width, height, static_cast<std::uint32_t>(blocks.size()), kind);
    for (std::size_t level = 0; level < blocks.size(); ++level) {
      // DXT3's and DXT5's alpha: all 255.
      const std::string alpha =
          kind.four_cc == "DXT5" ? bytes_of({255, 255}) + std::string(6, '\0') : std::string(8, '\xFF');
      const std::string block = (block_bytes == 8 ? "" : alpha) + le(level << 11U, 2) + le(0, 2) + std::string(4, '\0');
      for (std::size_t i = 0; i < blocks[level]; ++i) file += block;
    }
    const LoadedImage loaded = load(folder, file);
    const Image& image = loaded.image;
    ASSERT_TRUE(image.data);
    EXPECT_EQ(std::tuple(image.width, image.height, image.mipmaps),
              std::tuple(static_cast<int>(width), static_cast<int>(height), static_cast<int>(blocks.size())));
    EXPECT_EQ(dds::holds_blocks(image), kept);
    if (kept) {
      EXPECT_EQ(std::memcmp(image.data, file.data() + 128, file.size() - 128), 0);
    }
    std::size_t at = 0;
    for (std::size_t level = 0; level < blocks.size(); ++level) {
      const int across = std::max(1, image.width >> level), down = std::max(1, image.height >> level);
      std::vector<Color> colors;
      if (kept) {
        colors = dds::block_colors({static_cast<unsigned char*>(image.data) + at, across, down, 1, image.format});
        at += blocks[level] * block_bytes;
      } else {
        const auto* first = static_cast<const Color*>(image.data) + at;
        colors.assign(first, first + static_cast<std::size_t>(across) * down);
        at += static_cast<std::size_t>(across) * down;
      }
      ASSERT_EQ(colors.size(), static_cast<std::size_t>(across) * down);
      for (const Color color : colors) ASSERT_EQ(rgba_of(color), (Rgba{reds[level], 0, 0, 255})) << level;
    }
    UnloadImage(image);
  }
}

// Plain pixels are read by their masks into RGBA. A channel of fewer than 8 bits is widened by repeating its bits
// below them, as the graphics driver draws a texture of such pixels: 5 bits 10000 become 10000100, 132, and 00111
// 00111001, 57; 6 bits 100000 become 10000010, 130, and 111001 11100111, 231; 4 bits 1001 become 10011001, 153.
TEST(DdsPictures, PlainPixelsAreReadByTheirMasks) {
  const TempFolder folder;
  const struct {
    std::string_view name;
    Kind kind;
    std::string pixels;  // two
    std::vector<Rgba> rgba;
  } cases[] = {
      // ImageMagick's opaque picture: blue, green and red bytes.
      {"B8G8R8",
       {.flags = 0x40, .bits = 24, .masks = {0xFF0000, 0xFF00, 0xFF, 0}},
       bytes_of({0x10, 0x20, 0x30, 0xFF, 0x00, 0x80}),
       {{0x30, 0x20, 0x10, 255}, {0x80, 0x00, 0xFF, 255}}},
      {"B8G8R8A8", {}, bytes_of({0x10, 0x20, 0x30, 0x40, 1, 2, 3, 0}), {{0x30, 0x20, 0x10, 0x40}, {3, 2, 1, 0}}},
      // Without alpha, its fourth byte is nothing.
      {"B8G8R8X8",
       {.flags = 0x40, .masks = {0xFF0000, 0xFF00, 0xFF, 0}},
       bytes_of({0x10, 0x20, 0x30, 0x40, 1, 2, 3, 0}),
       {{0x30, 0x20, 0x10, 255}, {3, 2, 1, 255}}},
      {"R8G8B8A8",
       {.masks = {0xFF, 0xFF00, 0xFF0000, 0xFF000000}},
       bytes_of({0x10, 0x20, 0x30, 0x40, 1, 2, 3, 4}),
       {{0x10, 0x20, 0x30, 0x40}, {1, 2, 3, 4}}},
      {"R5G6B5",
       {.flags = 0x40, .bits = 16, .masks = {0xF800, 0x7E0, 0x1F, 0}},
       le(kGrey, 2) + le(7 << 11 | 57 << 5 | 28, 2),
       {{132, 130, 66, 255}, {57, 231, 231, 255}}},
      // 1 10000 00000 11111, and 0 00000 11111 00000.
      {"A1R5G5B5",
       {.bits = 16, .masks = {0x7C00, 0x3E0, 0x1F, 0x8000}},
       le(0xC01F, 2) + le(0x03E0, 2),
       {{132, 0, 255, 255}, {0, 255, 0, 0}}},
      {"A4R4G4B4",
       {.bits = 16, .masks = {0xF00, 0xF0, 0xF, 0xF000}},
       le(0x9F03, 2) + le(0x0ABC, 2),
       {{255, 0, 51, 153}, {170, 187, 204, 0}}},
      // A header without masks is read as such files have always been: here red in the third byte.
      {"no masks",
       {.masks = {}},
       bytes_of({0x10, 0x20, 0x30, 0x40, 1, 2, 3, 4}),
       {{0x30, 0x20, 0x10, 0x40}, {3, 2, 1, 4}}},
  };
  for (const auto& [name, kind, pixels, rgba] : cases) {
    SCOPED_TRACE(name);
    const LoadedImage loaded = load(folder, dds_header(2, 1, 1, kind) + pixels);
    const Image& image = loaded.image;
    ASSERT_TRUE(image.data);
    EXPECT_EQ(std::tuple(image.width, image.height, image.mipmaps, image.format),
              std::tuple(2, 1, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8));
    const auto* bytes = static_cast<const unsigned char*>(image.data);
    EXPECT_THAT((std::vector<Rgba>{{bytes[0], bytes[1], bytes[2], bytes[3]}, {bytes[4], bytes[5], bytes[6], bytes[7]}}),
                ElementsAreArray(rgba));
    UnloadImage(image);
  }

  // Masks that the pixel cannot hold, or that share bits, or alpha named without its mask: no such picture.
  for (const Kind& kind :
       {Kind{.flags = 0x40, .bits = 24, .masks = {0xFF000000, 0xFF00, 0xFF, 0}},
        Kind{.masks = {0xFF0000, 0xFFFF00, 0xFF, 0xFF000000}}, Kind{.masks = {0xFF0000, 0xFF00, 0xFF, 0}},
        Kind{.masks = {0xF0F000, 0xFF00, 0xFF, 0xFF000000}}}) {
    folder.write("odd.dds", dds_header(2, 1, 1, kind) + std::string(8, '\0'));
    const auto image = load_image(folder.path() / "odd.dds", "no picture", Mipmaps::None);
    EXPECT_EQ(image ? "decoded" : image.error(), "no picture");
  }
}

// Every level of plain pixels is read: those of ImageMagick's files (256 x 256 with 9 levels, 32 bits with alpha or
// 24 without), and 33 x 17 and 100 x 60 with their chains, and 32 bits without alpha. Pixel i of level l holds blue i
// % 251, green l, red i % 13 and, with alpha, alpha 255 - l.
TEST(DdsPictures, EachLevelOfPlainPixelsIsRead) {
  const TempFolder folder;
  const Kind bgr{.flags = 0x40, .bits = 24, .masks = {0xFF0000, 0xFF00, 0xFF, 0}};
  const Kind bgrx{.flags = 0x40, .masks = {0xFF0000, 0xFF00, 0xFF, 0}};
  const struct {
    std::uint32_t width;
    std::uint32_t height;
    Kind kind;
    std::vector<std::uint32_t> sides;  // width and height of each level
  } cases[] = {
      {256, 256, {}, {256, 256, 128, 128, 64, 64, 32, 32, 16, 16, 8, 8, 4, 4, 2, 2, 1, 1}},
      {256, 256, bgr, {256, 256, 128, 128, 64, 64, 32, 32, 16, 16, 8, 8, 4, 4, 2, 2, 1, 1}},
      {33, 17, {}, {33, 17, 16, 8, 8, 4, 4, 2, 2, 1, 1, 1}},
      {100, 60, bgr, {100, 60, 50, 30, 25, 15, 12, 7, 6, 3, 3, 1, 1, 1}},
      {100, 60, bgrx, {100, 60, 50, 30, 25, 15, 12, 7, 6, 3, 3, 1, 1, 1}},
  };
  for (const auto& [width, height, kind, sides] : cases) {
    SCOPED_TRACE(testing::Message() << width << " x " << height << ", " << kind.bits << " bits");
    const auto levels = static_cast<std::uint32_t>(sides.size() / 2);
    const bool alpha = kind.flags == 0x41;
    std::string file = dds_header(width, height, levels, kind);
    for (std::uint32_t level = 0; level < levels; ++level) {
      for (std::uint32_t i = 0; i < sides[2 * level] * sides[2 * level + 1]; ++i) {
        file += bytes_of({static_cast<int>(i % 251), static_cast<int>(level), static_cast<int>(i % 13)});
        if (kind.bits == 32) file.push_back(static_cast<char>(alpha ? 255 - level : 7));
      }
    }
    const LoadedImage loaded = load(folder, file);
    const Image& image = loaded.image;
    ASSERT_TRUE(image.data);
    EXPECT_EQ(image.mipmaps, static_cast<int>(levels));
    const auto* pixel = static_cast<const unsigned char*>(image.data);
    for (std::uint32_t level = 0; level < levels; ++level) {
      for (std::uint32_t i = 0; i < sides[2 * level] * sides[2 * level + 1]; ++i, pixel += 4) {
        const Rgba expected{static_cast<int>(i % 13), static_cast<int>(level), static_cast<int>(i % 251),
                            alpha ? static_cast<int>(255 - level) : 255};
        ASSERT_EQ((Rgba{pixel[0], pixel[1], pixel[2], pixel[3]}), expected) << "level " << level << ", pixel " << i;
      }
    }
    UnloadImage(image);
  }
}

// The same header for a volume of `depth` slices: the flag that its depth is given, the depth, and the capability.
std::string volume_header(std::uint32_t width, std::uint32_t height, std::uint32_t depth, std::uint32_t levels,
                          const Kind& kind) {
  std::string header = dds_header(width, height, levels, kind);
  header.replace(8, 4, le(0x2100F | 0x800000, 4));
  header.replace(24, 4, le(depth, 4));
  return header.replace(112, 4, le(0x200000, 4));
}

// Each level of a volume holds half the slices of the one before, at least one, one after another; the first slice of
// each is the picture's level. Here 8 x 8 x 4 in 4 levels holds 4, 2, 1 and 1 slices of 8 x 8, 4 x 4, 2 x 2 and 1 x 1;
// in DXT1 4, 1, 1 and 1 blocks of 8 bytes a slice, and 4 x 2 x 3 in 3 levels, 3, 1 and 1 slices of 4 x 2, 2 x 1 and
// 1 x 1. Each slice is known by a number: for blocks the red of their first colour, for plain pixels their red byte.
// Slice s of level l has 1 + 4 l + s in blocks, so that the first slices have 1, 5, 9 and 13, whose 5 bits widen to
// 8 (00001 000), 41 (00101 001), 74 (01001 010) and 107 (01101 011); and 16 l + s in plain pixels, 0, 16 and 32.
TEST(DdsPictures, EachLevelOfAVolumeIsItsFirstSlice) {
  const TempFolder folder;
  std::string blocks = volume_header(8, 8, 4, 4, kDxt1);
  const std::uint32_t slices[] = {4, 2, 1, 1}, blocks_in_a_slice[] = {4, 1, 1, 1};
  for (std::uint32_t level = 0; level < 4; ++level) {
    for (std::uint32_t slice = 0; slice < slices[level]; ++slice) {
      for (std::uint32_t block = 0; block < blocks_in_a_slice[level]; ++block) {
        blocks += le((1 + 4 * level + slice) << 11U, 2) + le(0, 2) + std::string(4, '\0');
      }
    }
  }
  ASSERT_EQ(blocks.size(), 128U + 4 * 32 + 2 * 8 + 8 + 8);
  const LoadedImage volume = load(folder, blocks);
  ASSERT_TRUE(volume.image.data);
  EXPECT_EQ(std::tuple(volume.image.width, volume.image.height, volume.image.mipmaps, volume.image.format),
            std::tuple(8, 8, 4, PIXELFORMAT_COMPRESSED_DXT1_RGB));
  const int reds[] = {8, 41, 74, 107};
  std::size_t at = 0;
  for (int level = 0; level < 4; ++level) {
    const int side = 8 >> level;
    const std::vector<Color> colors =
        dds::block_colors({static_cast<unsigned char*>(volume.image.data) + at, side, side, 1, volume.image.format});
    EXPECT_THAT(rgba_of(colors), testing::Each(Rgba{reds[level], 0, 0, 255})) << "level " << level;
    at += 8 * blocks_in_a_slice[level];
  }
  UnloadImage(volume.image);

  // Blue, green, red and alpha: pixel i of slice s of level l has blue i, green 1 and red 16 l + s.
  std::string plain = volume_header(4, 2, 3, 3, {});
  const std::uint32_t plain_slices[] = {3, 1, 1}, pixels[] = {8, 2, 1};
  for (std::uint32_t level = 0; level < 3; ++level) {
    for (std::uint32_t slice = 0; slice < plain_slices[level]; ++slice) {
      for (std::uint32_t i = 0; i < pixels[level]; ++i) {
        plain += bytes_of({static_cast<int>(i), 1, static_cast<int>(16 * level + slice), 255});
      }
    }
  }
  const LoadedImage flat_levels = load(folder, plain);
  ASSERT_TRUE(flat_levels.image.data);
  EXPECT_EQ(flat_levels.image.mipmaps, 3);
  const auto* rgba = static_cast<const unsigned char*>(flat_levels.image.data);
  std::vector<Rgba> read;
  for (std::size_t i = 0; i < 8 + 2 + 1; ++i)
    read.push_back({rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2], rgba[4 * i + 3]});
  EXPECT_THAT(read, ElementsAre(Rgba{0, 1, 0, 255}, Rgba{0, 1, 1, 255}, Rgba{0, 1, 2, 255}, Rgba{0, 1, 3, 255},
                                Rgba{0, 1, 4, 255}, Rgba{0, 1, 5, 255}, Rgba{0, 1, 6, 255}, Rgba{0, 1, 7, 255},
                                Rgba{16, 1, 0, 255}, Rgba{16, 1, 1, 255}, Rgba{32, 1, 0, 255}));
  UnloadImage(flat_levels.image);

  // What is read of it must be there, up to the first slice of the last level.
  folder.write("short.dds", blocks.substr(0, blocks.size() - 1));
  const auto short_of_one = load_image(folder.path() / "short.dds", "no picture", Mipmaps::None);
  EXPECT_EQ(short_of_one ? "decoded" : short_of_one.error(),
            "holds 287 bytes, fewer than the 288 that its header and its 4 level(s) of 8 x 8 x 4 pixels need");
}

// A cube map holds its six faces one after another, each with its whole chain of levels, and gives its first face.
// Here each face of 4 x 4 in 3 levels is a block a level, whose first colour's red is 1 + 3 f + l for face f and level
// l: face 0 has 1, 2 and 3, whose 5 bits widen to 8 (00001 000), 16 (00010 000) and 24 (00011 000). A header that
// names a volume as well, of any depth, is the same cube map: taken for a volume of two slices, its second level would
// be face 0's third (24) and its third level face 1's first (4, which widens to 00100 001, 33).
TEST(DdsPictures, ACubeMapGivesItsFirstFaceThoughItsHeaderNamesAVolumeToo) {
  const TempFolder folder;
  std::string cube = dds_header(4, 4, 3, kDxt1).replace(112, 4, le(0xFE00, 4));
  for (std::uint32_t face = 0; face < 6; ++face) {
    for (std::uint32_t level = 0; level < 3; ++level)
      cube += le((1 + 3 * face + level) << 11U, 2) + std::string(6, '\0');
  }
  std::string both = cube;
  both.replace(8, 4, le(0x2100F | 0x800000, 4)).replace(24, 4, le(2, 4)).replace(112, 4, le(0x20FE00, 4));
  std::string one_slice = both;
  one_slice.replace(24, 4, le(1, 4));
  for (const auto& [name, bytes] : {std::pair{"a cube map", cube},
                                    {"a cube map and a volume of 2", both},
                                    {"a cube map and a volume of 1", one_slice}}) {
    SCOPED_TRACE(name);
    const LoadedImage first_face = load(folder, bytes);
    ASSERT_TRUE(first_face.image.data);
    ASSERT_EQ(std::tuple(first_face.image.mipmaps, first_face.image.format),
              std::tuple(3, PIXELFORMAT_COMPRESSED_DXT1_RGB));
    const int reds[] = {8, 16, 24};
    for (int level = 0; level < 3; ++level) {
      const int side = 4 >> level;
      const std::vector<Color> colors = dds::block_colors(
          {static_cast<unsigned char*>(first_face.image.data) + 8 * level, side, side, 1, first_face.image.format});
      EXPECT_THAT(rgba_of(colors), testing::Each(Rgba{reds[level], 0, 0, 255})) << "level " << level;
    }
    UnloadImage(first_face.image);
  }
}

// A picture of blocks is searched for placeholders by the pixels they stand for, as the same picture in PNG is: of
// five blocks in a row, the first is red alone, the next three twelve colours (red, blue and two between; green,
// blue and two between; white, black and two greys), the last black.
TEST(DdsPictures, AnAtlasOfBlocksIsJudgedAsItsPngTwin) {
  const TempFolder folder;
  const std::string red = le(kRed, 2) + le(kRed, 2) + std::string(4, '\0');
  const std::string green_blue = le(0x07E0, 2) + le(kBlue, 2) + bytes_of({0x00, 0x55, 0xAA, 0xFF});
  const std::string white_black = le(0xFFFF, 2) + le(0, 2) + bytes_of({0x00, 0x55, 0xAA, 0xFF});
  const std::string black = le(0, 2) + le(0, 2) + std::string(4, '\xFF');
  const std::string blocks = red + kFourColours + green_blue + white_black + black;
  NameMap<Rect> table{
      {"flat_0", {0, 0, 4, 4}}, {"busy_0", {4, 0, 12, 4}}, {"busy_1", {0, 0, 4, 4}}, {"dark_0", {16, 0, 4, 4}}};

  // The twin, pixel by pixel: the black block is black where DXT1 has no alpha, and clear where it has.
  const auto twin = [](int black_alpha) {
    const Rgba k0{0, 0, 0, 255}, kW{255, 255, 255, 255}, kG1{0, 255, 0, 255};
    const std::vector<std::array<Rgba, 5>> rows{
        {kR, kR, kG1, kW, {0, 0, 0, black_alpha}},
        {kR, kB, kB, k0, {0, 0, 0, black_alpha}},
        {kR, kRrB, {0, 170, 85, 255}, {170, 170, 170, 255}, {0, 0, 0, black_alpha}},
        {kR, kRbB, {0, 85, 170, 255}, {85, 85, 85, 255}, {0, 0, 0, black_alpha}}};
    std::vector<Color> pixels;
    for (const auto& row : rows) {
      for (const Rgba& block : row) {
        for (int x = 0; x < 4; ++x) {
          pixels.push_back(Color{static_cast<unsigned char>(block[0]), static_cast<unsigned char>(block[1]),
                                 static_cast<unsigned char>(block[2]), static_cast<unsigned char>(block[3])});
        }
      }
    }
    return pixels;
  };
  for (const auto& [flags, black_alpha, dropped] : {std::tuple(0x04U, 255, std::vector<std::string>{"dark", "flat"}),
                                                    std::tuple(0x05U, 0, std::vector<std::string>{"flat"})}) {
    const LoadedImage loaded =
        load(folder, dds_header(20, 4, 1, {.flags = flags, .four_cc = "DXT1", .bits = 0, .masks = {}}) + blocks);
    ASSERT_TRUE(loaded.image.data);
    EXPECT_THAT(rgba_of(dds::block_colors(loaded.image)), ElementsAreArray(rgba_of(twin(black_alpha))));

    NameMap<Rect> frames = table;
    EXPECT_THAT(drop_placeholders(frames, loaded.image).dropped, ElementsAreArray(dropped));
    UnloadImage(loaded.image);
    std::vector<Color> pixels = twin(black_alpha);
    frames = table;
    EXPECT_THAT(drop_placeholders(frames, {pixels.data(), 20, 4, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8}).dropped,
                ElementsAreArray(dropped));
  }
}

// What a DDS picture costs is what the reader makes of it: its blocks, or four bytes a pixel, for every level, held
// once beside the file while it is read and once more by its texture. 256 x 256 in 9 levels is 87381 pixels, 349524
// bytes in RGBA, and 43704 bytes of DXT1 blocks (4096 + 1024 + 256 + 64 + 16 + 4 + 1 + 1 + 1 blocks of 8); 8192 x 1 in
// 14 levels is 16383 pixels, twice the first level.
TEST(DdsPictures, APictureCostsWhatTheReaderMakesOfIt) {
  const std::string plain = dds_header(256, 256, 9, {}) + std::string(349524, '\0');
  EXPECT_EQ(picture_cost(plain, {256, 256}, Mipmaps::None), PictureCost(262144, 349652 + 2 * 349524, 349524));
  const std::string blocks = dds_header(256, 256, 9, kDxt1) + std::string(43704, '\0');
  EXPECT_EQ(picture_cost(blocks, {256, 256}, Mipmaps::None), PictureCost(262144, 43832 + 2 * 43704, 43704));
  // 33 x 17 in blocks is decoded: 561 + 128 + 32 + 8 + 2 + 1 pixels of RGBA, from 360 + 64 + 16 + 8 + 8 + 8 bytes.
  const std::string odd = dds_header(33, 17, 6, kDxt1) + std::string(464, '\0');
  EXPECT_EQ(picture_cost(odd, {33, 17}, Mipmaps::None), PictureCost(2244, 592 + 2 * 2928, 2928));
  const std::string thin = dds_header(8192, 1, 14, {.flags = 0x40, .bits = 24, .masks = {0xFF0000, 0xFF00, 0xFF, 0}});
  EXPECT_EQ(picture_cost(thin, {8192, 1}, Mipmaps::None), PictureCost(32768, 128 + 2 * 65532, 65532));
  // One level, whose mipmaps the caller makes: a third more.
  const std::string one = dds_header(96, 96, 1, {});
  EXPECT_EQ(picture_cost(one, {96, 96}, Mipmaps::Generated), PictureCost(36864, 128 + 36864 + 36864 + 12288, 49152));
}

}  // namespace
}  // namespace client::gfx
