#include <gmock/gmock.h>
#include <zlib.h>

#include "client/src/gfx/bmp_file.hpp"
#include "client/src/gfx/gfx.hpp"
#include "client/src/gfx/picture_file.hpp"
#include "client/src/gfx/renderer.hpp"
#include "client/tests/support/generated_assets.hpp"
#include "client/tests/support/temp_folder.hpp"
#include "client/tests/support/window.hpp"

namespace client::gfx {
namespace {

using namespace test;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

TEST(Placeholders, AnAnimationGoesOnlyWhenEveryFrameIsAnOpaqueBlockOfFewColours) {
  // Five blocks of ten by ten: one colour, eight, nine, one pixel cut out, and two.
  constexpr int kWidth = 50;
  std::vector<Color> pixels(kWidth * 10, kWhite);
  for (int i = 0; i < 7; ++i) pixels[10 + i] = rgb(i, 0, 0);
  for (int i = 0; i < 8; ++i) pixels[20 + i] = rgb(i, 0, 0);
  for (const int x : {30, 40, 41}) pixels[x] = with_alpha(kWhite, 15);
  const auto block = [](int index) { return Rect{10 * index, 0, 10, 10}; };
  NameMap<Rect> frames{{"plain_0", block(0)},   {"plain_1", block(1)},
                       {"nine_0", block(2)},    {"chipped_0", block(3)},
                       {"cut_0", block(4)},     {"mixed_0", block(0)},
                       {"mixed_1", block(2)},   {"ui_corner", block(0)},
                       {"outside_0", block(9)}, {"wild_0", {-1e30, -1e30, 1e31, 1e31}}};

  EXPECT_THAT(drop_placeholders(frames, {pixels.data(), kWidth, 10, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8}).dropped,
              ElementsAre("chipped", "plain"));
  EXPECT_EQ(frames.size(), 7U);
  EXPECT_TRUE(frames.contains("mixed_0") && frames.contains("ui_corner"));
}

// The scan reads each area of the image once, however many frames cut it out, and reads at most four times the
// image's pixels in all, or as many as a 4096 x 4096 image has (16,777,216) if that is more. An image of 2048 x 2049
// may be read for 4 x 4,196,352 = 16,785,408 pixels; one of 1024 x 1024 for 16,777,216, sixteen times its own.
TEST(Placeholders, EachAreaIsReadOnceAndAllOfThemOnlyAFewTimesTheImage) {
  using Names = std::vector<std::string>;
  const auto scan = [](int width, int height, const NameMap<Rect>& table, const std::vector<int>& detailed = {}) {
    std::vector<Color> pixels(static_cast<std::size_t>(width) * height, kWhite);
    for (const int row : detailed) {
      for (int i = 0; i < 9; ++i) pixels[static_cast<std::size_t>(row) * width + i] = rgb(i, 0, 0);
    }
    NameMap<Rect> frames = table;
    PlaceholderScan result =
        drop_placeholders(frames, {pixels.data(), width, height, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8});
    return std::pair(result.dropped, result.unjudged);
  };

  // Eight animations start from one pose of 2048 x 2033 below a row of tiles of 16 x 16, and go on with a tile of
  // their own: eight reads of the pose would be 33,308,672 pixels, one is 4,163,584. The first tile is detailed: its
  // animation stays, and the others, which share only the flat pose with it, go.
  NameMap<Rect> shared_pose;
  for (int i = 0; i < 8; ++i) {
    shared_pose.emplace(fmt::format("move{}_0", i), Rect{0, 16, 2048, 2033});
    shared_pose.emplace(fmt::format("move{}_1", i), Rect{16 * i, 0, 16, 16});
  }
  EXPECT_EQ(scan(2048, 2049, shared_pose, {0}),
            std::pair(Names{"move1", "move2", "move3", "move4", "move5", "move6", "move7"}, Names{}));

  // Frames that differ only where the image ends are one area: the whole image, read once.
  const NameMap<Rect> beyond_the_edges{{"flat_0", {0, 0, 2048, 2049}},
                                       {"flat_1", {-10, 0, 2058, 2049}},
                                       {"flat_2", {0, -3, 2048, 4000}},
                                       {"flat_3", {0.7, 0.2, 2047.5, 2049}},
                                       {"flat_4", {-1e30, -1e30, 1e31, 1e31}}};
  EXPECT_EQ(scan(2048, 2049, beyond_the_edges), std::pair(Names{"flat"}, Names{}));

  // Areas of the whole width that are a row shorter each time: read by name, four fit (2048 x 8190 = 16,773,120
  // pixels), the fifth does not. Its animation is kept unjudged, unless another frame of it is not flat, as one
  // outside the image is not.
  NameMap<Rect> shrinking;
  for (int i = 0; i < 5; ++i) shrinking.emplace(fmt::format("flat{}_0", i), Rect{0, 0, 2048, 2049 - i});
  EXPECT_EQ(scan(2048, 2049, shrinking), std::pair(Names{"flat0", "flat1", "flat2", "flat3"}, Names{"flat4"}));
  shrinking.emplace("flat4_1", Rect{5000, 0, 16, 16});
  EXPECT_EQ(scan(2048, 2049, shrinking), std::pair(Names{"flat0", "flat1", "flat2", "flat3"}, Names{}));

  // In a small image: the whole width and heights 1024 to 1008. The first sixteen take 1024 x 16,264 = 16,654,336.
  NameMap<Rect> small;
  for (int i = 0; i < 17; ++i) small.emplace(fmt::format("flat{:02}_0", i), Rect{0, 0, 1024, 1024 - i});
  Names first_sixteen;
  for (int i = 0; i < 16; ++i) first_sixteen.push_back(fmt::format("flat{:02}", i));
  EXPECT_EQ(scan(1024, 1024, small), std::pair(first_sixteen, Names{"flat16"}));

  // Frames that tile the image are read once, however many of them there are.
  NameMap<Rect> tiles;
  for (int i = 0; i < 64 * 64; ++i) tiles.emplace(fmt::format("tile_{}", i), Rect{i % 64 * 32, i / 64 * 32, 32, 32});
  EXPECT_EQ(scan(2048, 2049, tiles), std::pair(Names{"tile"}, Names{}));
}

TEST(Atlases, ATableIsReadOnlyUpToItsLimit) {
  const TempFolder sprites;
  const std::string table = R"({"frames":{}})";
  sprites.write("whole.json", table + std::string(kMostAtlasTableBytes - table.size(), ' '));
  sprites.write("long.json", table + std::string(kMostAtlasTableBytes - table.size() + 1, ' '));
  EXPECT_THAT(Atlas::load(sprites.path(), "whole").error(), testing::StartsWith("load image ")) << "it got that far";
  EXPECT_EQ(Atlas::load(sprites.path(), "long").error(),
            "read " + (sprites.path() / "long.json").string() + ": larger than 64 MiB");
}

std::string little_endian(std::uint32_t value, int bytes) {
  std::string text;
  for (int i = 0; i < bytes; ++i) text.push_back(static_cast<char>(value >> (8 * i) & 0xFFU));
  return text;
}

std::string big_endian(std::uint32_t value) {
  std::string text = little_endian(value, 4);
  std::ranges::reverse(text);
  return text;
}

std::string gif_header(std::uint16_t width, std::uint16_t height) {
  return "GIF89a" + little_endian(width, 2) + little_endian(height, 2) + std::string(3, '\0');
}

// After the file's own header of 14 bytes. A negative height stands for rows stored top first.
std::string bmp_header(std::int32_t width, std::int32_t height) {
  return "BM" + std::string(12, '\0') + little_endian(40, 4) + little_endian(width, 4) +
         little_endian(static_cast<std::uint32_t>(height), 4) + std::string(28, '\0');
}

// A BMP with the old header of 12 bytes, its palette's entries of 3 bytes (blue, green, red), and its rows, each a
// whole number of 4 bytes, bottom first.
std::string old_bmp(std::uint32_t bits, std::uint32_t width, std::uint32_t height, std::string_view palette,
                    std::string_view rows) {
  const auto pixels_at = static_cast<std::uint32_t>(26 + palette.size());
  return "BM" + little_endian(pixels_at + static_cast<std::uint32_t>(rows.size()), 4) + little_endian(0, 4) +
         little_endian(pixels_at, 4) + little_endian(12, 4) + little_endian(width, 2) + little_endian(height, 2) +
         little_endian(1, 2) + little_endian(bits, 2) + std::string(palette) + std::string(rows);
}

// A BMP under a header of `header` bytes (40, 108 or 124) and no compression, its palette's entries of 4 bytes (blue,
// green, red and one unused), and its rows, each a whole number of 4 bytes, bottom first unless the height is below 0.
std::string windows_bmp(std::uint32_t header, std::uint32_t bits, std::int32_t width, std::int32_t height,
                        std::string_view palette, std::string_view rows) {
  const auto pixels_at = static_cast<std::uint32_t>(14 + header + palette.size());
  std::string info = little_endian(header, 4) + little_endian(static_cast<std::uint32_t>(width), 4) +
                     little_endian(static_cast<std::uint32_t>(height), 4) + little_endian(1, 2) +
                     little_endian(bits, 2) + little_endian(0, 4) +
                     little_endian(static_cast<std::uint32_t>(rows.size()), 4) + std::string(8, '\0') +
                     little_endian(static_cast<std::uint32_t>(palette.size() / 4), 4);
  info.resize(header, '\0');
  return "BM" + little_endian(pixels_at + static_cast<std::uint32_t>(rows.size()), 4) + little_endian(0, 4) +
         little_endian(pixels_at, 4) + info + std::string(palette) + std::string(rows);
}

// A BMP of 16 or 32 bits a pixel read by its masks of red, green, blue and alpha: three of them after the 40-byte
// header, all four inside the longer ones (56, 108 or 124 bytes), with `between` after them and then the rows.
std::string masked_bmp(std::uint32_t header, std::uint32_t bits, std::int32_t width, std::int32_t height,
                       const std::array<std::uint32_t, 4>& masks, std::string_view between, std::string_view rows) {
  std::string words;
  for (const std::uint32_t mask : masks) words += little_endian(mask, 4);
  if (header == 40) words.resize(12);
  std::string file =
      windows_bmp(header, bits, width, height, header == 40 ? words + std::string(between) : between, rows);
  file.replace(30, 4, little_endian(3, 4));  // pixels read by their masks
  file.replace(46, 4, little_endian(0, 4));  // no palette
  if (header > 40) file.replace(54, 16, words);
  return file;
}

using Colour = std::array<int, 4>;

// Entry i of the palettes below: (i, 255 - i, 3 i % 256), so that no entry is black.
Colour entry(int i) { return {i, 255 - i, 3 * i % 256, 255}; }

// The first `count` entries, blue first, of 3 bytes each as under the old header or of 4.
std::string bmp_palette(int count, int entry_bytes) {
  std::string bytes;
  for (int i = 0; i < count; ++i) {
    const Colour rgba = entry(i);
    bytes += {static_cast<char>(rgba[2]), static_cast<char>(rgba[1]), static_cast<char>(rgba[0])};
    if (entry_bytes == 4) bytes += '\0';
  }
  return bytes;
}

std::string qoi_header(std::uint32_t width, std::uint32_t height) {
  return "qoif" + big_endian(width) + big_endian(height) + std::string("\x04\x00", 2);
}

// The header's bit depth, colour type and interlace method, after the size.
struct PngLayout {
  std::uint32_t width = 1;
  std::uint32_t height = 1;
  int depth = 8;
  int color_type = 6;  // RGBA
  bool interlaced = false;
};

std::string png_chunk(std::string_view type, std::string_view data) {
  const std::string body = std::string(type) + std::string(data);
  const auto checksum = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
  return big_endian(static_cast<std::uint32_t>(data.size())) + body + big_endian(static_cast<std::uint32_t>(checksum));
}

// Whether the stream is ended after the data, or left open as if more followed.
enum class StreamEnd : std::uint8_t { Ended, Open };

// In a zlib stream, or bare as an iPhone writes it.
std::string deflated(std::string_view raw, bool bare = false, StreamEnd end = StreamEnd::Ended) {
  z_stream stream{};
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, bare ? -MAX_WBITS : MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  constexpr std::size_t kFlushBytes = 64;  // an open stream's last block may take a little more than the bound
  std::string out(deflateBound(&stream, static_cast<uLong>(raw.size())) + kFlushBytes, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
  stream.avail_in = static_cast<uInt>(raw.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, end == StreamEnd::Ended ? Z_FINISH : Z_SYNC_FLUSH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// A whole PNG file whose data is `raw`, deflated, after the chunks `before` (a palette, a transparency).
std::string png_file(const PngLayout& layout, std::string_view raw, std::string_view before = "") {
  const std::string header = big_endian(layout.width) + big_endian(layout.height) + static_cast<char>(layout.depth) +
                             static_cast<char>(layout.color_type) + std::string(2, '\0') +
                             static_cast<char>(layout.interlaced);
  return "\x89PNG\r\n\x1a\n" + png_chunk("IHDR", header) + std::string(before) + png_chunk("IDAT", deflated(raw)) +
         png_chunk("IEND", "");
}

// The same as an iPhone writes it, which only the image loader reads.
std::string iphone_png_file(const PngLayout& layout, std::string_view raw, std::string_view before = "") {
  std::string file = png_file(layout, "", before);
  const std::size_t data = file.find("IDAT") - 4;
  file.replace(data, file.size() - data, png_chunk("IDAT", deflated(raw, true)) + png_chunk("IEND", ""));
  return file.insert(8, png_chunk("CgBI", std::string("\x50\x00\x20\x06", 4)));
}

// A DDS header and how its pixels are laid out, with `pixel_bytes` of pixels after it.
struct DdsLayout {
  std::uint32_t flags = 0x41;  // RGBA
  std::uint32_t bits = 32;
  std::uint32_t alpha_mask = 0xFF000000;
  std::string_view four_cc = std::string_view("\0\0\0\0", 4);
  std::uint32_t linear_size = 0;
  std::uint32_t levels = 0;  // the first and its mipmaps
};

std::string dds_file(std::uint32_t width, std::uint32_t height, const DdsLayout& layout, std::size_t pixel_bytes) {
  std::string bytes = "DDS " + little_endian(124, 4) + little_endian(0x100F, 4) + little_endian(height, 4) +
                      little_endian(width, 4) + little_endian(layout.linear_size, 4) + little_endian(0, 4) +
                      little_endian(layout.levels, 4) + std::string(44, '\0') + little_endian(32, 4) +
                      little_endian(layout.flags, 4) + std::string(layout.four_cc) + little_endian(layout.bits, 4) +
                      std::string(12, '\0') + little_endian(layout.alpha_mask, 4) + std::string(20, '\0');
  for (std::size_t i = 0; i < pixel_bytes; ++i) bytes.push_back(static_cast<char>(i * 37 % 251));
  return bytes;
}

// Why the file was not decoded, or "decoded" with its size.
std::string outcome(const TempFolder& folder, const std::string& name, std::string_view bytes) {
  folder.write(name, bytes);
  const auto image = load_image(folder.path() / name, "no picture", Mipmaps::None);
  if (!image) return image.error();
  UnloadImage(image->image);
  return fmt::format("decoded {} x {}", image->image.width, image->image.height);
}

TEST(Pictures, TheHeaderOfEachKindThatDecodesDeclaresTheSize) {
  using namespace std::string_literals;
  const std::string iphone = png_header(57, 60).insert(8, "\0\0\0\x04"s + "CgBI\x50\0\x20\x06"s + "\0\0\0\0"s);
  const std::string old_bmp = "BM" + std::string(12, '\0') + little_endian(12, 4) + little_endian(320, 2) +
                              little_endian(200, 2) + little_endian(1, 2) + little_endian(24, 2);
  const struct {
    std::string bytes;
    std::optional<PictureSize> size;
  } cases[] = {
      {png_header(640, 480), {{640, 480}}},
      {png_header(4294967295, 1), {{4294967295, 1}}},
      {iphone, {{57, 60}}},
      {qoi_header(300, 200), {{300, 200}}},
      {gif_header(65535, 2), {{65535, 2}}},
      {"GIF87a\x10\0\x20\0\0\0\0"s, {{16, 32}}},
      {bmp_header(800, -600), {{800, 600}}},
      {bmp_header(800, 600), {{800, 600}}},
      {old_bmp, {{320, 200}}},
      {bmp_header(800, 600).substr(0, 34), {{800, 600}}},
      {bmp_header(800, 600).substr(0, 33), std::nullopt},
      {old_bmp.substr(0, 25), std::nullopt},
      {qoi_header(300, 200).substr(0, 11), std::nullopt},
      {gif_header(65535, 2).substr(0, 9), std::nullopt},
      {png_header(640, 480).substr(0, 23), std::nullopt},
      {png_header(640, 480).replace(12, 4, "IDAT"), std::nullopt},
      {"DDS " + little_endian(124, 4) + little_endian(0, 4) + little_endian(32, 4) + little_endian(1024, 4),
       {{1024, 32}}},
      {"DDS " + little_endian(124, 4) + little_endian(0, 4) + little_endian(32, 4) + "\0\0\0"s, std::nullopt},
      {"\xFF\xD8\xFF\xE0\0\x10JFIF\0"s, std::nullopt},
      {"not a picture", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [bytes, size] : cases) EXPECT_EQ(declared_size(bytes), size) << testing::PrintToString(bytes);

  const TempFolder folder;
  for (const char* name : {"real.png", "real.bmp", "real.qoi"}) {
    write_picture(folder.path() / name, 48, 24, Look::Tile);
    EXPECT_EQ(declared_size(folder.read(name)), PictureSize(48, 24)) << name;
  }
}

// Each header declares its size and no pixels follow, so that only a picture judged by its size could be decoded at
// all. Without a window only the number of pixels is judged: 8192 x 8192 is 67108864 of them.
TEST(Pictures, OneThatDeclaresMorePixelsThanAPictureMayHaveIsNotDecoded) {
  const TempFolder folder;
  const auto error = [&](const std::string& name, std::string_view bytes) {
    folder.write(name, bytes);
    const auto image = load_image(folder.path() / name, "no picture", Mipmaps::None);
    if (image) UnloadImage(image->image);
    return image ? "decoded" : image.error();
  };
  EXPECT_EQ(error("over.png", png_header(8192, 8193)),
            "declares 8192 x 8193 pixels, more than the 67108864 that a picture may have");
  EXPECT_EQ(error("portrait.png", png_header(16384, 16384)),
            "declares 16384 x 16384 pixels, more than the 67108864 that a picture may have");
  EXPECT_EQ(error("long.png", png_header(67108865, 1)),
            "declares 67108865 x 1 pixels, more than the 67108864 that a picture may have");
  EXPECT_EQ(error("widest.qoi", qoi_header(4294967295, 4294967295)),
            "declares 4294967295 x 4294967295 pixels, more than the 67108864 that a picture may have");
  EXPECT_EQ(error("animated.png", gif_header(65535, 65535)),
            "declares 65535 x 65535 pixels, more than the 67108864 that a picture may have")
      << "the kind is told by the bytes, as the decoder tells it, not by the name";
  EXPECT_EQ(error("upside.bmp", bmp_header(40000, -2000)),
            "declares 40000 x 2000 pixels, more than the 67108864 that a picture may have");
  EXPECT_EQ(error("limit.png", png_header(8192, 8192)), "no picture") << "the limit itself is decoded";
  EXPECT_EQ(error("line.png", png_header(67108864, 1)), "no picture");

  write_picture(folder.path() / "real.png", 48, 24, Look::Tile);
  const auto image = load_image(folder.path() / "real.png", "no picture", Mipmaps::None);
  ASSERT_TRUE(image) << image.error();
  EXPECT_EQ(std::pair(image->image.width, image->image.height), std::pair(48, 24));
  UnloadImage(image->image);
}

// A picture of no pixels is no picture, though the image loader gives a BMP with a palette that declares a width or a
// height of 0 as one, of which no texture can be made.
TEST(Pictures, OneOfNoPixelsIsNoPicture) {
  const auto paletted_bmp = [](std::int32_t width, std::int32_t height) {
    std::string file = bmp_header(width, height);
    file.replace(26, 4, little_endian(1, 2) + little_endian(4, 2));  // one plane, 4 bits a pixel
    file.replace(46, 4, little_endian(16, 4));                       // 16 colours
    file.replace(10, 4, little_endian(static_cast<std::uint32_t>(file.size() + 64), 4));
    return file + std::string(64, '\x40') + std::string(16, '\0');
  };
  const TempFolder folder;
  EXPECT_EQ(outcome(folder, "paletted.bmp", paletted_bmp(2, 2)), "decoded 2 x 2") << "the file is sound";
  for (const auto& [width, height] : {std::pair(0, 0), std::pair(0, 2), std::pair(2, 0)}) {
    EXPECT_EQ(outcome(folder, "empty.bmp", paletted_bmp(width, height)), "no picture") << width << " x " << height;
  }
  EXPECT_EQ(outcome(folder, "empty.qoi", qoi_header(0, 0) + std::string(7, '\0') + '\x01'), "no picture");
  EXPECT_EQ(outcome(folder, "empty.gif", gif_header(0, 0) + ";"), "no picture");
}

// The image loader picks its reader by the extension it is given, compared case by case; the kind is told by the
// bytes, so a BMP of 2 x 1 pixels at 24 bits, (1, 2, 3) and (4, 5, 6), and a GIF of 2 x 1 whose two codes index red
// and blue in its table, read the same under any case of their extensions.
TEST(Pictures, ABmpOrAGifReadsWhateverTheCaseOfItsExtension) {
  using namespace std::string_literals;
  const std::string bmp = windows_bmp(40, 24, 2, 1, "", "\x03\x02\x01\x06\x05\x04\0\0"s);
  // The codes, 3 bits each from the lowest: clear (4), 0, 1, end (5).
  const std::string gif = gif_header(2, 1).replace(10, 1, "\x80"s) + "\xFF\0\0\0\0\xFF"s +
                          "\x2C\0\0\0\0\x02\0\x01\0\0"s + "\x02\x02\x44\x0A\0\x3B"s;
  const std::vector<Colour> bmp_read{{1, 2, 3, 255}, {4, 5, 6, 255}};
  const std::vector<Colour> gif_read{{255, 0, 0, 255}, {0, 0, 255, 255}};
  const TempFolder folder;
  const auto pixels = [&](const std::string& name, std::string_view bytes) {
    folder.write(name, bytes);
    const auto image = load_image(folder.path() / name, "no picture", Mipmaps::None, Channels::Rgba);
    std::vector<Colour> read;
    if (!image) return read;
    const auto* data = static_cast<const unsigned char*>(image->image.data);
    for (int i = 0; i < image->image.width * image->image.height; ++i) {
      read.push_back({data[4 * i], data[4 * i + 1], data[4 * i + 2], data[4 * i + 3]});
    }
    UnloadImage(image->image);
    return read;
  };
  for (const char* name : {"a.bmp", "a.BMP", "a.Bmp", "a.bMP"}) EXPECT_EQ(pixels(name, bmp), bmp_read) << name;
  for (const char* name : {"a.gif", "a.GIF", "a.Gif", "a.gIf"}) EXPECT_EQ(pixels(name, gif), gif_read) << name;
}

// A BMP with the old header of 12 bytes gives each pixel its palette entry's colour, the last entries too, for 1, 4
// and 8 bits a pixel; one of 24 bits its own. The entries: of 1 bit, (10, 20, 30) and (200, 100, 50), on a top row
// of 1, 0, 1, ... (bits 10101010 10) over a bottom row of 0, 1, 0, ...; of 4 bits, 16 entries (16 i, 255 - 16 i, 7 i)
// and a row of the indices 0 to 15; of 8 bits, 256 entries (i, 255 - i, 3 i % 256) and a row of 0 to 255, and 16 of
// the 4-bit ones and a row of the indices 15, 0, 14 and 1.
TEST(Pictures, AnOldBmpGivesEveryEntryOfItsPalette) {
  using namespace std::string_literals;
  const auto palette = [](int entries, auto colour) {
    std::string bytes;
    for (int i = 0; i < entries; ++i) {
      const Colour rgba = colour(i);
      bytes += {static_cast<char>(rgba[2]), static_cast<char>(rgba[1]), static_cast<char>(rgba[0])};
    }
    return bytes;
  };
  const auto sixteen = [](int i) { return Colour{16 * i, 255 - 16 * i, 7 * i, 255}; };
  const auto all = [](int i) { return Colour{i, 255 - i, 3 * i % 256, 255}; };
  const auto two = [](int i) { return i == 0 ? Colour{10, 20, 30, 255} : Colour{200, 100, 50, 255}; };
  std::string counting;
  for (int i = 0; i < 256; ++i) counting.push_back(static_cast<char>(i));
  std::vector<Colour> alternating, each_of_sixteen, each_of_all;
  for (int i = 0; i < 20; ++i) alternating.push_back(two(i < 10 ? 1 - i % 2 : i % 2));
  for (int i = 0; i < 16; ++i) each_of_sixteen.push_back(sixteen(i));
  for (int i = 0; i < 256; ++i) each_of_all.push_back(all(i));
  const struct {
    std::string file;
    std::vector<Colour> pixels;  // top row first
  } cases[] = {
      {old_bmp(1, 10, 2, palette(2, two), "\x55\x40\0\0\xAA\x80\0\0"s), alternating},
      {old_bmp(4, 16, 1, palette(16, sixteen), "\x01\x23\x45\x67\x89\xAB\xCD\xEF"s), each_of_sixteen},
      {old_bmp(8, 256, 1, palette(256, all), counting), each_of_all},
      {old_bmp(8, 4, 1, palette(16, sixteen), "\x0F\x00\x0E\x01"s), {sixteen(15), sixteen(0), sixteen(14), sixteen(1)}},
      {old_bmp(24, 3, 2, "", "\x03\x02\x01\x06\x05\x04\x09\x08\x07\0\0\0\x0C\x0B\x0A\x0F\x0E\x0D\x12\x11\x10\0\0\0"s),
       {{10, 11, 12, 255}, {13, 14, 15, 255}, {16, 17, 18, 255}, {1, 2, 3, 255}, {4, 5, 6, 255}, {7, 8, 9, 255}}},
  };
  const TempFolder folder;
  for (const auto& [file, pixels] : cases) {
    folder.write("old.bmp", file);
    const auto image = load_image(folder.path() / "old.bmp", "no picture", Mipmaps::None, Channels::Rgba);
    ASSERT_TRUE(image) << image.error();
    const auto* bytes = static_cast<const unsigned char*>(image->image.data);
    std::vector<Colour> read;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      read.push_back({bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2], bytes[4 * i + 3]});
    }
    EXPECT_EQ(std::pair(image->image.width * image->image.height, read),
              std::pair(static_cast<int>(pixels.size()), pixels));
    UnloadImage(image->image);
  }
  EXPECT_EQ(outcome(folder, "none.bmp", old_bmp(8, 2, 1, "", "\0\0\0\0"s)), "no picture") << "no palette at all";
  EXPECT_EQ(
      outcome(folder, "within.bmp", old_bmp(8, 2, 1, palette(2, two), "\0\x01\0\0"s).replace(10, 4, "\x10\0\0\0"s)),
      "its pixels are said to begin at byte 16, inside its header, which ends at byte 26");
}

// The image loader reads no BMP whose pixels are run-length coded, 8 or 4 bits a pixel, nor one of the 64-byte
// header that OS/2 wrote later, nor one of its 16-byte header. That one ends at byte 30, where the headers that the
// loader reads hold the compression, so pixels that begin with the word 1 there are not taken for run-length coding.
TEST(Pictures, ABmpOfRunLengthCodedPixelsIsRefusedWithALineThatSaysSo) {
  using namespace std::string_literals;
  const TempFolder folder;
  const auto coded = [](std::uint32_t bits, std::uint32_t compression) {
    return bmp_header(2, 2).replace(28, 6, little_endian(bits, 2) + little_endian(compression, 4));
  };
  EXPECT_EQ(outcome(folder, "eight.bmp", coded(8, 1)),
            "its pixels are run-length coded, which the decoder does not read");
  EXPECT_EQ(outcome(folder, "four.bmp", coded(4, 2)),
            "its pixels are run-length coded, which the decoder does not read");
  std::string later = old_bmp(8, 256, 1, "", std::string(256, '\x07'));
  later.replace(14, 12,
                little_endian(64, 4) + little_endian(256, 4) + little_endian(1, 4) + little_endian(1, 2) +
                    little_endian(8, 2) + std::string(48, '\0') + std::string(1024, '\x40'));
  later.replace(10, 4, little_endian(14 + 64 + 1024, 4));
  EXPECT_EQ(outcome(folder, "later.bmp", later), "no picture");
  const std::string short_os2 = "BM" + little_endian(30 + 8, 4) + little_endian(0, 4) + little_endian(30, 4) +
                                little_endian(16, 4) + little_endian(2, 4) + little_endian(1, 4) + little_endian(1, 2) +
                                little_endian(24, 2) + "\x01\0\0\0\0\0\0\0"s;
  EXPECT_EQ(outcome(folder, "os2.bmp", short_os2), "no picture");
}

// The pixels of a BMP as RGBA, top row first; none when it does not decode.
std::vector<Colour> bmp_pixels(const TempFolder& folder, std::string_view bytes) {
  folder.write("palette.bmp", bytes);
  const auto image = load_image(folder.path() / "palette.bmp", "no picture", Mipmaps::None, Channels::Rgba);
  if (!image) return {};
  const auto* read = static_cast<const unsigned char*>(image->image.data);
  std::vector<Colour> pixels;
  for (int i = 0; i < image->image.width * image->image.height; ++i) {
    pixels.push_back({read[4 * i], read[4 * i + 1], read[4 * i + 2], read[4 * i + 3]});
  }
  UnloadImage(image->image);
  return pixels;
}

// A pixel whose index lies past the end of a BMP's palette is black, as libpng gives it in a PNG, under each header
// and at each depth, and one within it is its entry's colour; a palette that is whole gives every entry. Under the
// 40-byte header of rows stored top first, the top row 4, 5, 0, 128 over 254, 3, 1, 2 with 5 entries; at 4 bits,
// 0x10 0xF2 is 1, 0, 15, 2, and 0x04 0x5F is 0, 4, 5, 15; at 1 bit, 0x40 is 0, 1, and 0x55 0x40 (bottom row) and
// 0xAA 0x80 (top) alternate 0 and 1 from either end. The black comes from the loader's memory wherever that happens
// to be zero, so what it is given is checked too: the file's entries of 4 bytes and black up to all that the bits
// index, right after the 40-byte header (a copy's, for the old header) at byte 54, or after the longer ones at 122 and
// 138, with the pixels said to begin right after it; a whole palette is given as it is.
TEST(Pictures, AnIndexPastTheEndOfABmpsPaletteIsBlack) {
  using namespace std::string_literals;
  const Colour black{0, 0, 0, 255};
  std::string counting;
  std::vector<Colour> every, alternating;
  for (int i = 0; i < 256; ++i) {
    counting.push_back(static_cast<char>(i));
    every.push_back(entry(i));
  }
  for (int i = 0; i < 20; ++i) alternating.push_back(entry(i < 10 ? 1 - i % 2 : i % 2));
  const auto filled = [](int entries, int indexes) {
    return bmp_palette(entries, 4) + std::string(4 * static_cast<std::size_t>(indexes - entries), '\0');
  };
  const struct {
    std::string file;
    std::vector<Colour> pixels;
    std::size_t palette_at = 0;  // in what the loader is given
    std::string given;           // its palette; none when it is given the file as it is
  } cases[] = {
      {old_bmp(8, 4, 1, bmp_palette(2, 3), "\x00\x01\x02\xFF"s),
       {entry(0), entry(1), black, black},
       54,
       filled(2, 256)},
      {old_bmp(4, 4, 1, bmp_palette(5, 3), "\x04\x5F\0\0"s), {entry(0), entry(4), black, black}, 54, filled(5, 16)},
      {old_bmp(1, 2, 1, bmp_palette(1, 3), "\x40\0\0\0"s), {entry(0), black}, 54, filled(1, 2)},
      {windows_bmp(40, 8, 4, 1, bmp_palette(2, 4), "\x00\x01\x02\xFF"s),
       {entry(0), entry(1), black, black},
       54,
       filled(2, 256)},
      {windows_bmp(40, 8, 4, -2, bmp_palette(5, 4), "\x04\x05\x00\x80\xFE\x03\x01\x02"s),
       {entry(4), black, entry(0), black, black, entry(3), entry(1), entry(2)},
       54,
       filled(5, 256)},
      {windows_bmp(108, 4, 4, 1, bmp_palette(2, 4), "\x10\xF2\0\0"s),
       {entry(1), entry(0), black, black},
       122,
       filled(2, 16)},
      {windows_bmp(124, 8, 3, 1, bmp_palette(1, 4), "\x00\x07\xFF\0"s), {entry(0), black, black}, 138, filled(1, 256)},
      {windows_bmp(124, 1, 2, 1, bmp_palette(1, 4), "\x40\0\0\0"s), {entry(0), black}, 138, filled(1, 2)},
      {windows_bmp(40, 8, 4, 1, bmp_palette(2, 4), "\x00\x01\x02\xFF"s).replace(46, 4, little_endian(16, 4)),
       {entry(0), entry(1), black, black},
       54,
       filled(2, 256)},
      {windows_bmp(40, 8, 4, 1, "", "\x00\x01\x02\xFF"s), {}},
      {windows_bmp(124, 8, 256, 1, bmp_palette(256, 4), counting), every},
      {windows_bmp(108, 4, 4, 1, bmp_palette(16, 4), "\xF0\x1E\0\0"s), {entry(15), entry(0), entry(1), entry(14)}},
      {windows_bmp(40, 1, 10, 2, bmp_palette(2, 4), "\x55\x40\0\0\xAA\x80\0\0"s), alternating},
  };
  const TempFolder folder;
  for (const auto& [file, pixels, palette_at, given] : cases) {
    EXPECT_EQ(bmp_pixels(folder, file), pixels) << testing::PrintToString(file);
    const std::optional<std::string> copy = bmp::mended(file);
    if (given.empty()) {
      EXPECT_EQ(copy, std::nullopt) << testing::PrintToString(file);
      continue;
    }
    ASSERT_TRUE(copy) << testing::PrintToString(file);
    EXPECT_EQ(copy->substr(10, 4), little_endian(static_cast<std::uint32_t>(palette_at + given.size()), 4));
    if (file.substr(14, 4) == little_endian(12, 4)) {
      // The 40-byte header made of the old one counts the bytes of the pixels, a row of 4 here, and the entries.
      EXPECT_EQ(copy->substr(34, 4), little_endian(4, 4));
      EXPECT_EQ(copy->substr(46, 4), little_endian(static_cast<std::uint32_t>(given.size() / 4), 4));
    }
    EXPECT_EQ(copy->substr(palette_at, given.size()), given) << testing::PrintToString(file);
  }
}

// A BMP's pixels may begin only past its header and within the file: OS/2's header of 12 bytes ends at byte 26, the
// one of 40 bytes at byte 54 and the one of 124 at byte 138. Pixels right after the header, as a BMP of 24 bits without
// a palette has them, are read; pixels said to begin right at the end of the file are no rows at all.
TEST(Pictures, ABmpWhosePixelsBeginInsideItsHeaderOrPastItsEndIsRefusedWithALineThatSaysSo) {
  using namespace std::string_literals;
  const auto at = [](std::string file, std::uint32_t pixels_at) {
    return file.replace(10, 4, little_endian(pixels_at, 4));
  };
  const std::string old = old_bmp(8, 4, 1, bmp_palette(2, 3), "\0\x01\0\x01"s);           // 26 + 6 + 4 bytes
  const std::string info = windows_bmp(40, 8, 4, 1, bmp_palette(2, 4), "\0\x01\0\x01"s);  // 54 + 8 + 4
  const std::string v5 = windows_bmp(124, 8, 4, 1, bmp_palette(2, 4), "\0\x01\0\x01"s);   // 138 + 8 + 4
  const std::string deep = windows_bmp(40, 24, 1, 1, "", "\x03\x02\x01\0"s);              // 54 + 4
  const auto inside = [](std::uint32_t byte, std::uint32_t end) {
    return fmt::format("its pixels are said to begin at byte {}, inside its header, which ends at byte {}", byte, end);
  };
  const auto past = [](std::uint32_t byte, std::uint32_t size) {
    return fmt::format("its pixels are said to begin at byte {}, past the end of its {} bytes", byte, size);
  };
  const TempFolder folder;
  const struct {
    std::string file;
    std::string outcome;
  } cases[] = {
      {at(info, 0), inside(0, 54)},
      {at(info, 20), inside(20, 54)},
      {at(info, 30), inside(30, 54)},
      {at(info, 53), inside(53, 54)},
      {at(v5, 100), inside(100, 138)},
      {at(v5, 137), inside(137, 138)},
      {at(old, 25), inside(25, 26)},
      {at(deep, 53), inside(53, 54)},
      {at(old, 37), past(37, 36)},
      {at(old, 4000), past(4000, 36)},
      {at(info, 67), past(67, 66)},
      {at(v5, 4294967295), past(4294967295, 150)},
      {deep, "decoded 1 x 1"},
      {at(old, 36), "holds 0 bytes of pixels, fewer than the 4 that its rows of 4 x 1 pixels need"},
      {at(info, 66), "holds 0 bytes of pixels, fewer than the 4 that its rows of 4 x 1 pixels need"},
  };
  for (const auto& [file, expected] : cases) {
    EXPECT_EQ(outcome(folder, "offset.bmp", file), expected) << testing::PrintToString(file.substr(0, 14));
  }
  EXPECT_THAT(bmp_pixels(folder, deep), ElementsAre(Colour{1, 2, 3, 255}));
}

// Rows of 3 x 2 pixels of 24 bits, bottom first, (1, 2, 3) to (7, 8, 9) under (10, 11, 12) to (16, 17, 18), blue
// first and each row padded to 12 bytes; and the same of 2 x 2 pixels of 16 bits: 5-6-5 red, green under blue, white,
// and the same colours in 5-5-5.
const std::string kRows24 =
    std::string("\x03\x02\x01\x06\x05\x04\x09\x08\x07\0\0\0\x0C\x0B\x0A\x0F\x0E\x0D\x12\x11\x10\0\0\0", 24);
const std::vector<Colour> kPixels24{{10, 11, 12, 255}, {13, 14, 15, 255}, {16, 17, 18, 255},
                                    {1, 2, 3, 255},    {4, 5, 6, 255},    {7, 8, 9, 255}};
const std::string kRows565 = std::string("\x00\xF8\xE0\x07\x1F\x00\xFF\xFF", 8);
const std::string kRows555 = std::string("\x00\x7C\xE0\x03\x1F\x00\xFF\x7F", 8);
const std::vector<Colour> kPixels16{{0, 0, 255, 255}, {255, 255, 255, 255}, {255, 0, 0, 255}, {0, 255, 0, 255}};
constexpr std::array<std::uint32_t, 4> kMasks565{0xF800, 0x7E0, 0x1F, 0};
constexpr std::array<std::uint32_t, 4> kArgb{0xFF0000, 0xFF00, 0xFF, 0xFF000000};

// Bytes between a BMP's header and its palette or pixels are skipped, whatever they are: padding, or a palette of
// pixels of 16 bits or more, which is optional. Each file gives the pixels of the same picture laid out plainly,
// which is given to the image loader as it is, and so is any that the loader reads right as it is. The pixels of
// 32 bits of 2 x 1 are (1, 2, 3) and (4, 5, 6), their fourth bytes 0 for no alpha, or 64 and 128 kept as alpha; the
// palettes are those above, the 8-bit pixels 0, 1, 254, 255, and 0, 15, 3, 9 of a palette of 16 entries that the
// header counts, the 4-bit 0x01 0xEF 0, 1, 14, 15, and the 1-bit ones alternate as above. Entries past those that the
// header counts are such bytes too, and an index past the count is black: of 20 entries with 16 counted, the 8-bit
// pixels 15, 16, 19, 0 are entry 15, black, black, entry 0; of 16 with 5 counted, the 4-bit 0x45 0xF0 are 4, 5, 15, 0,
// so entry 4, black, black, entry 0.
TEST(Pictures, ABmpWithBytesBetweenItsHeaderAndItsPixelsGivesThePixelsOfItsPlainLayout) {
  using namespace std::string_literals;
  const auto gap = [](std::size_t bytes) { return std::string(bytes, '\x5A'); };
  const auto counts = [](std::string file, std::uint32_t entries) {
    return file.replace(46, 4, little_endian(entries, 4));
  };
  const Colour black{0, 0, 0, 255};
  const std::string opaque = "\x03\x02\x01\x00\x06\x05\x04\x00"s;
  const std::string see_through = "\x03\x02\x01\x40\x06\x05\x04\x80"s;
  const std::vector<Colour> opaque_pixels{{1, 2, 3, 255}, {4, 5, 6, 255}};
  const std::vector<Colour> see_through_pixels{{1, 2, 3, 64}, {4, 5, 6, 128}};
  const std::vector<Colour> top_down24{kPixels24.begin() + 3, kPixels24.end()};
  std::vector<Colour> top_down = top_down24;
  top_down.insert(top_down.end(), kPixels24.begin(), kPixels24.begin() + 3);
  std::vector<Colour> alternating;
  for (int i = 0; i < 20; ++i) alternating.push_back(entry(i < 10 ? 1 - i % 2 : i % 2));
  const std::string plain24 = windows_bmp(40, 24, 3, 2, "", kRows24);
  const std::string plain565 = masked_bmp(40, 16, 2, 2, kMasks565, "", kRows565);
  const std::string plain8 = windows_bmp(40, 8, 4, 1, bmp_palette(256, 4), "\x00\x01\xFE\xFF"s);
  const std::string plain8_of_16 = windows_bmp(40, 8, 4, 1, bmp_palette(256, 4), "\x00\x0F\x03\x09"s);
  const struct {
    std::string file;
    std::string plain;
    std::vector<Colour> pixels;
  } cases[] = {
      {windows_bmp(40, 24, 3, 2, gap(2), kRows24), plain24, kPixels24},
      {windows_bmp(40, 24, 3, 2, gap(4), kRows24), plain24, kPixels24},
      {windows_bmp(40, 24, 3, 2, gap(100), kRows24), plain24, kPixels24},
      {windows_bmp(40, 24, 3, 2, gap(1024), kRows24), plain24, kPixels24},
      {windows_bmp(40, 24, 3, 2, bmp_palette(1, 4), kRows24), plain24, kPixels24},
      {windows_bmp(40, 24, 3, 2, bmp_palette(16, 4), kRows24), plain24, kPixels24},
      {windows_bmp(40, 24, 3, 2, bmp_palette(256, 4), kRows24), plain24, kPixels24},
      {windows_bmp(40, 24, 3, -2, gap(8), kRows24), windows_bmp(40, 24, 3, -2, "", kRows24), top_down},
      {windows_bmp(124, 24, 3, 2, gap(6), kRows24), windows_bmp(124, 24, 3, 2, "", kRows24), kPixels24},
      {old_bmp(24, 3, 2, gap(6), kRows24), old_bmp(24, 3, 2, "", kRows24), kPixels24},
      {windows_bmp(40, 32, 2, 1, gap(2), opaque), windows_bmp(40, 32, 2, 1, "", opaque), opaque_pixels},
      {windows_bmp(40, 32, 2, 1, gap(12), see_through), windows_bmp(40, 32, 2, 1, "", see_through), see_through_pixels},
      {masked_bmp(40, 16, 2, 2, kMasks565, gap(8), kRows565), plain565, kPixels16},
      {counts(masked_bmp(40, 16, 2, 2, kMasks565, bmp_palette(256, 4), kRows565), 256), plain565, kPixels16},
      {windows_bmp(40, 16, 2, 2, gap(4), kRows555), windows_bmp(40, 16, 2, 2, "", kRows555), kPixels16},
      {masked_bmp(108, 32, 2, 1, kArgb, gap(4), see_through), masked_bmp(108, 32, 2, 1, kArgb, "", see_through),
       see_through_pixels},
      {counts(windows_bmp(40, 8, 4, 1, bmp_palette(256, 4) + gap(4), "\x00\x01\xFE\xFF"s), 256),
       plain8,
       {entry(0), entry(1), entry(254), entry(255)}},
      {counts(windows_bmp(40, 8, 4, 1, bmp_palette(256, 4) + gap(4), "\x00\x01\xFE\xFF"s), 0),
       plain8,
       {entry(0), entry(1), entry(254), entry(255)}},
      {counts(windows_bmp(40, 8, 4, 1, bmp_palette(16, 4) + gap(8), "\x00\x0F\x03\x09"s), 16),
       plain8_of_16,
       {entry(0), entry(15), entry(3), entry(9)}},
      {counts(windows_bmp(124, 4, 4, 1, bmp_palette(16, 4) + gap(12), "\x01\xEF\0\0"s), 16),
       windows_bmp(124, 4, 4, 1, bmp_palette(16, 4), "\x01\xEF\0\0"s),
       {entry(0), entry(1), entry(14), entry(15)}},
      {counts(windows_bmp(40, 1, 10, 2, bmp_palette(2, 4) + gap(4), "\x55\x40\0\0\xAA\x80\0\0"s), 2),
       windows_bmp(40, 1, 10, 2, bmp_palette(2, 4), "\x55\x40\0\0\xAA\x80\0\0"s), alternating},
      {counts(windows_bmp(40, 8, 4, 1, bmp_palette(20, 4), "\x0F\x10\x13\x00"s), 16),
       windows_bmp(40, 8, 4, 1, bmp_palette(16, 4) + std::string(4 * 240, '\0'), "\x0F\x10\x13\x00"s),
       {entry(15), black, black, entry(0)}},
      {counts(windows_bmp(124, 4, 4, 1, bmp_palette(16, 4), "\x45\xF0\0\0"s), 5),
       windows_bmp(124, 4, 4, 1, bmp_palette(5, 4) + std::string(4 * 11, '\0'), "\x45\xF0\0\0"s),
       {entry(4), black, black, entry(0)}},
  };
  const TempFolder folder;
  for (const auto& [file, plain, pixels] : cases) {
    EXPECT_EQ(bmp_pixels(folder, file), pixels) << testing::PrintToString(file.substr(0, 54));
    EXPECT_EQ(bmp_pixels(folder, plain), pixels) << testing::PrintToString(plain.substr(0, 54));
    EXPECT_EQ(bmp::mended(plain), std::nullopt) << testing::PrintToString(plain.substr(0, 54));
    const auto copy = bmp::mended(file);
    ASSERT_TRUE(copy) << testing::PrintToString(file.substr(0, 54));
    EXPECT_EQ(bmp::mended_bytes(file), copy->size());
  }
}

// The 56-byte header holds the masks of red, green, blue and alpha inside it, where the image loader does not look for
// them, and such a picture gives the pixels of the same under the 124-byte header, which holds them too: the 32-bit
// pixels above with alpha, and of 16 bits 5-6-5 and 5-5-5 as above, 4-4-4-4 (red, green at alpha 8 of 15, 136, under
// blue and white at alpha 0) and 1-5-5-5 (red, green at alpha 0, under blue and white). The line for pixels inside it
// names where it ends. Headers of 16 and 52 bytes the loader does not read at all.
TEST(Pictures, ABmpWhoseMasksAreInsideItsHeaderOf56BytesGivesItsPixels) {
  using namespace std::string_literals;
  const std::string see_through = "\x03\x02\x01\x40\x06\x05\x04\x80"s;
  const struct {
    std::uint32_t bits;
    std::array<std::uint32_t, 4> masks;
    std::string between;
    std::string rows;
    std::vector<Colour> pixels;
  } cases[] = {
      {32, kArgb, "", see_through, {{1, 2, 3, 64}, {4, 5, 6, 128}}},
      {32, kArgb, "\x5A\x5A\x5A\x5A"s, see_through, {{1, 2, 3, 64}, {4, 5, 6, 128}}},
      {16, kMasks565, "", kRows565, kPixels16},
      {16, {0x7C00, 0x3E0, 0x1F, 0}, "", kRows555, kPixels16},
      {16,
       {0xF00, 0xF0, 0xF, 0xF000},
       "",
       "\x00\xFF\xF0\x80\x0F\xF0\xFF\x0F"s,
       {{0, 0, 255, 255}, {255, 255, 255, 0}, {255, 0, 0, 255}, {0, 255, 0, 136}}},
      {16,
       {0x7C00, 0x3E0, 0x1F, 0x8000},
       "",
       "\x00\xFC\xE0\x03\x1F\x80\xFF\xFF"s,
       {{0, 0, 255, 255}, {255, 255, 255, 255}, {255, 0, 0, 255}, {0, 255, 0, 0}}},
  };
  const TempFolder folder;
  for (const auto& [bits, masks, between, rows, pixels] : cases) {
    const std::int32_t height = bits == 32 ? 1 : 2;
    const std::string file = masked_bmp(56, bits, 2, height, masks, between, rows);
    EXPECT_EQ(bmp_pixels(folder, file), pixels) << testing::PrintToString(file.substr(0, 70));
    EXPECT_EQ(bmp_pixels(folder, masked_bmp(124, bits, 2, height, masks, "", rows)), pixels);
    const auto copy = bmp::mended(file);
    ASSERT_TRUE(copy);
    EXPECT_EQ(bmp::mended_bytes(file), copy->size());
  }
  const std::string file = masked_bmp(56, 32, 2, 1, kArgb, "", see_through);
  EXPECT_EQ(outcome(folder, "inside.bmp", std::string(file).replace(10, 4, little_endian(60, 4))),
            "its pixels are said to begin at byte 60, inside its header, which ends at byte 70");
  const std::string unmasked = windows_bmp(56, 24, 3, 2, "", kRows24);
  EXPECT_EQ(bmp_pixels(folder, unmasked), kPixels24) << "pixels of 24 bits have no masks";
  EXPECT_EQ(bmp::mended(unmasked), std::nullopt);
  std::string v2 = windows_bmp(52, 24, 3, 2, "", kRows24);
  EXPECT_EQ(outcome(folder, "v2.bmp", v2), "no picture");
  const std::string short_os2 = "BM" + little_endian(30 + 24, 4) + little_endian(0, 4) + little_endian(30, 4) +
                                little_endian(16, 4) + little_endian(3, 4) + little_endian(2, 4) + little_endian(1, 2) +
                                little_endian(24, 2) + kRows24;
  EXPECT_EQ(outcome(folder, "os2.bmp", short_os2), "no picture");
}

// A BMP must hold the rows that it declares, each a whole number of 4 bytes, but for the padding of the last one,
// which some writers leave off: 3 x 2 pixels of 24 bits need 12 + 9 bytes, 4096 x 4096 need 50331648, 127 x 64 need
// 63 rows of 384 bytes and 381, and at 1 bit 10 x 2 need 4 + 2; a file cut anywhere short of that is refused, and one
// that lacks only the padding gives the pixels of the whole.
TEST(Pictures, ABmpCutShortOfItsRowsIsRefusedWithALineThatSaysSo) {
  using namespace std::string_literals;
  const auto cut = [](std::uint32_t held, std::uint64_t needed, std::string_view size) {
    return fmt::format("holds {} bytes of pixels, fewer than the {} that its rows of {} pixels need", held, needed,
                       size);
  };
  const std::string one_bit = "\x55\x40\0\0\xAA\x80\0\0"s;
  const TempFolder folder;
  const struct {
    std::string file;
    std::string outcome;
  } cases[] = {
      {windows_bmp(40, 24, 3, 2, "", kRows24.substr(0, 20)), cut(20, 21, "3 x 2")},
      {windows_bmp(40, 24, 3, 2, "", kRows24.substr(0, 12)), cut(12, 21, "3 x 2")},
      {windows_bmp(40, 24, 3, -2, "", kRows24.substr(0, 13)), cut(13, 21, "3 x 2")},
      {windows_bmp(124, 24, 3, 2, "", ""), cut(0, 21, "3 x 2")},
      {old_bmp(24, 3, 2, "", kRows24.substr(0, 20)), cut(20, 21, "3 x 2")},
      {windows_bmp(40, 24, 4096, 4096, "", std::string(100, '\x40')), cut(100, 50331648, "4096 x 4096")},
      {windows_bmp(40, 24, 127, 64, "", std::string(32 * 384, '\x40')), cut(12288, 24573, "127 x 64")},
      {windows_bmp(40, 1, 10, 2, bmp_palette(2, 4), one_bit.substr(0, 5)), cut(5, 6, "10 x 2")},
      {old_bmp(8, 4, 2, bmp_palette(2, 3), "\0\x01\0\x01\0\x01\0"s), cut(7, 8, "4 x 2")},
      {masked_bmp(56, 16, 2, 2, kMasks565, "", kRows565.substr(0, 7)), cut(7, 8, "2 x 2")},
      {masked_bmp(40, 32, 2, -1, kArgb, "", "\x03\x02\x01\x40\x06\x05\x04"s), cut(7, 8, "2 x 1")},
      {old_bmp(24, 3, 2, "", kRows24).substr(0, 24), "no picture"},
      {windows_bmp(40, 24, 3, 2, "", kRows24).substr(0, 30), "no picture"},
      {old_bmp(16, 2, 2, "", kRows565.substr(0, 7)), "no picture"},
      {windows_bmp(40, 24, 3, 2, "", kRows24.substr(0, 21)), "decoded 3 x 2"},
      {windows_bmp(40, 1, 10, 2, bmp_palette(2, 4), one_bit.substr(0, 6)), "decoded 10 x 2"},
  };
  for (const auto& [file, expected] : cases) {
    EXPECT_EQ(outcome(folder, "cut.bmp", file), expected) << testing::PrintToString(file.substr(0, 54));
  }
  EXPECT_EQ(bmp::mended(old_bmp(16, 2, 2, "\x5A\x5A"s, kRows565)), std::nullopt) << "the loader reads no such pixels";
  EXPECT_EQ(bmp::refusal(windows_bmp(40, 24, 3, 2, "", kRows24).substr(0, 30)), std::nullopt)
      << "a header cut short has no size, and is turned down for that alone";
  // Rows that need more bytes than 64 bits count, which the limits of a picture turn down before its rows are judged.
  EXPECT_EQ(bmp::refusal(windows_bmp(40, 32, -1, -2147483648, "", "")),
            cut(0, std::numeric_limits<std::uint64_t>::max(), "4294967295 x 2147483648"));
  EXPECT_EQ(bmp_pixels(folder, windows_bmp(40, 24, 3, 2, "", kRows24.substr(0, 21))), kPixels24);
  EXPECT_EQ(bmp_pixels(folder, old_bmp(24, 3, 2, "", kRows24.substr(0, 21))), kPixels24);
  EXPECT_EQ(bmp_pixels(folder, windows_bmp(40, 1, 10, 2, bmp_palette(2, 4), one_bit.substr(0, 6))),
            bmp_pixels(folder, windows_bmp(40, 1, 10, 2, bmp_palette(2, 4), one_bit)));
}

// The colour types of PNG and the depths that each has: grey 1, 2, 4, 8 and 16; RGB 8 and 16; a palette 1, 2, 4 and 8;
// grey and alpha, and RGBA, 8 and 16. Each picture is 3 x 2, so that a row is a filter byte and 3 pixels of
// channels x depth bits, rounded up to whole bytes; its data is all zeros.
TEST(Pictures, APngIsReadOnlyWithTheBitDepthsThatPngHas) {
  const TempFolder folder;
  const std::string palette = png_chunk("PLTE", std::string(3 * 16, '\x7f'));
  const struct {
    int color_type;
    int depth;
    std::size_t row;  // bytes
  } honest[] = {{0, 1, 2}, {0, 2, 2}, {0, 4, 3}, {0, 8, 4}, {0, 16, 7},  {2, 8, 10}, {2, 16, 19}, {3, 1, 2},
                {3, 2, 2}, {3, 4, 3}, {3, 8, 4}, {4, 8, 7}, {4, 16, 13}, {6, 8, 13}, {6, 16, 25}};
  for (const auto& [color_type, depth, row] : honest) {
    const PngLayout layout{3, 2, depth, color_type};
    const std::string data(2 * row, '\0');
    EXPECT_EQ(outcome(folder, "honest.png", png_file(layout, data, color_type == 3 ? palette : "")), "decoded 3 x 2")
        << color_type << " " << depth;
  }

  const struct {
    int color_type;
    int depth;
    std::string_view refusal;
  } made_up[] = {
      {6, 255, "a bit depth of 255 for colour type 6 (RGBA)"},
      {6, 4, "a bit depth of 4 for colour type 6 (RGBA)"},
      {2, 1, "a bit depth of 1 for colour type 2 (RGB)"},
      {3, 16, "a bit depth of 16 for colour type 3 (palette)"},
      {4, 2, "a bit depth of 2 for colour type 4 (grey and alpha)"},
      {0, 0, "a bit depth of 0 for colour type 0 (grey)"},
      {0, 32, "a bit depth of 32 for colour type 0 (grey)"},
      {5, 8, "colour type 5"},
      {7, 8, "colour type 7"},
      {255, 255, "colour type 255"},
  };
  // Data that a decoder taking the depth at its word would inflate in full before it found the picture short.
  const std::string zeros(kMebibyte, '\0');
  for (const auto& [color_type, depth, refusal] : made_up) {
    const PngLayout layout{8192, 8192, depth, color_type};
    EXPECT_EQ(outcome(folder, "made_up.png", png_file(layout, zeros, palette)),
              fmt::format("declares {}, which PNG does not have", refusal));
    EXPECT_EQ(outcome(folder, "iphone.png", iphone_png_file(layout, zeros)),
              fmt::format("declares {}, which PNG does not have", refusal));
  }
}

// The pixels of a PNG as the image loader gives them: 8 bits a channel, 16 cut to their high byte, fewer bits scaled
// up to 8, a palette and a transparent colour made channels, and no gamma applied.
TEST(Pictures, APngDecodesToThePixelsOfItsColourType) {
  using namespace std::string_literals;
  const TempFolder folder;
  // A gamma of 1, which a decoder that corrected it for the screen would brighten.
  const std::string gamma = png_chunk("gAMA", big_endian(100000));
  const std::string palette = png_chunk("PLTE", "\x10\x20\x30\x40\x50\x60\xA0\xB0\xC0\xFF\xFE\xFD"s);
  const struct {
    PngLayout layout;
    std::string rows;  // each after its filter byte of 0
    std::string chunks;
    int format;
    std::string pixels;
  } cases[] = {
      {{2, 1, 8, 0}, "\x05\xFA"s, gamma, PIXELFORMAT_UNCOMPRESSED_GRAYSCALE, "\x05\xFA"s},
      {{2, 1, 16, 0}, "\xAB\xCD\x01\xFF"s, "", PIXELFORMAT_UNCOMPRESSED_GRAYSCALE, "\xAB\x01"s},
      // 1, 2 and 4 bits: 255, 85 and 17 a step.
      {{3, 1, 1, 0}, "\xA0"s, "", PIXELFORMAT_UNCOMPRESSED_GRAYSCALE, "\xFF\x00\xFF"s},
      {{3, 1, 2, 0}, "\x6C"s, "", PIXELFORMAT_UNCOMPRESSED_GRAYSCALE, "\x55\xAA\xFF"s},
      {{3, 1, 4, 0}, "\x1F\x70"s, "", PIXELFORMAT_UNCOMPRESSED_GRAYSCALE, "\x11\xFF\x77"s},
      {{2, 1, 8, 0},
       "\x05\x06"s,
       png_chunk("tRNS", "\x00\x06"s),
       PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA,
       "\x05\xFF\x06\x00"s},
      {{2, 1, 8, 4}, "\x05\x80\x06\x00"s, "", PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA, "\x05\x80\x06\x00"s},
      {{1, 1, 16, 2}, "\x12\x34\x56\x78\x9A\xBC"s, gamma, PIXELFORMAT_UNCOMPRESSED_R8G8B8, "\x12\x56\x9A"s},
      {{2, 1, 16, 2},
       "\x00\x01\x00\x02\x00\x03\x00\x01\x00\x02\x00\x04"s,
       png_chunk("tRNS", "\x00\x01\x00\x02\x00\x03"s),
       PIXELFORMAT_UNCOMPRESSED_R8G8B8A8,
       "\x00\x00\x00\x00\x00\x00\x00\xFF"s},
      {{3, 1, 2, 3}, "\x2C"s, palette, PIXELFORMAT_UNCOMPRESSED_R8G8B8, "\x10\x20\x30\xA0\xB0\xC0\xFF\xFE\xFD"s},
      {{2, 1, 8, 3},
       "\x01\x03"s,
       palette + png_chunk("tRNS", "\x11\x22"s),
       PIXELFORMAT_UNCOMPRESSED_R8G8B8A8,
       "\x40\x50\x60\x22\xFF\xFE\xFD\xFF"s},
      {{1, 1, 8, 6}, "\x01\x02\x03\x04"s, "", PIXELFORMAT_UNCOMPRESSED_R8G8B8A8, "\x01\x02\x03\x04"s},
  };
  for (const auto& [layout, rows, chunks, format, pixels] : cases) {
    folder.write("pixels.png", png_file(layout, '\0' + rows, chunks));
    const auto image = load_image(folder.path() / "pixels.png", "no picture", Mipmaps::None);
    ASSERT_TRUE(image) << image.error();
    const auto* data = static_cast<const char*>(image->image.data);
    EXPECT_EQ(image->image.format, format) << testing::PrintToString(pixels);
    EXPECT_EQ(std::string(data, pixels.size()), pixels);
    UnloadImage(image->image);
  }

  // Adam7 on 3 x 3 grey pixels numbered in reading order: the passes hold (0, 0); (2, 0); (0, 2) and (2, 2); (1, 0)
  // and, a row of its own, (1, 2); and last the whole middle row.
  folder.write("passes.png", png_file({3, 3, 8, 0, true}, "\0\x00\0\x02\0\x06\x08\0\x01\0\x07\0\x03\x04\x05"s));
  const auto image = load_image(folder.path() / "passes.png", "no picture", Mipmaps::None);
  ASSERT_TRUE(image) << image.error();
  EXPECT_EQ(std::string(static_cast<const char*>(image->image.data), 9), "\x00\x01\x02\x03\x04\x05\x06\x07\x08"s);
  UnloadImage(image->image);
}

// A row of pixels is a filter byte and the row's bytes, in each of the seven passes of an interlaced picture. A PNG
// is decoded row by row, so that its data is inflated only as far as its rows need, and what follows is never read;
// an iPhone's PNG, which only the image loader reads, is inflated first only to count its data.
TEST(Pictures, APngsDataIsInflatedOnlyAsFarAsItsRowsNeed) {
  const TempFolder folder;
  const struct {
    PngLayout layout;
    std::size_t needed;
    std::string whole;  // what a picture of just that much data comes to
  } cases[] = {
      {{1, 1}, 5, "decoded 1 x 1"},
      {{3, 2, 16, 0}, 2 * (1 + 6), "decoded 3 x 2"},
      {{9, 1, 1, 3}, 1 + 2, "no picture"},  // a palette with no colours
      {{3, 3, 8, 6, true}, 5 + 0 + 0 + 5 + 9 + 10 + 13, "decoded 3 x 3"},
      {{1, 1, 8, 6, true}, 5, "decoded 1 x 1"},
  };
  for (const auto& [layout, needed, whole] : cases) {
    const std::string name = fmt::format("{}x{}.png", layout.width, layout.height);
    EXPECT_EQ(outcome(folder, name, png_file(layout, std::string(needed, '\0'))), whole) << needed;
    EXPECT_EQ(outcome(folder, name, png_file(layout, std::string(needed + 1, '\0'))), whole) << needed;
    EXPECT_EQ(outcome(folder, name, png_file(layout, std::string(needed - 1, '\0'))), "no picture") << needed;
    EXPECT_EQ(outcome(folder, name, iphone_png_file(layout, std::string(needed, '\0'))), whole) << needed;
    EXPECT_EQ(outcome(folder, name, iphone_png_file(layout, std::string(needed + 1, '\0'))),
              fmt::format("its data inflates to more than the {} bytes that {} x {} pixels need", needed, layout.width,
                          layout.height));
  }
  EXPECT_EQ(outcome(folder, "bomb.png", png_file({1, 1}, std::string(64 * kMebibyte, '\0'))), "decoded 1 x 1");
  EXPECT_EQ(outcome(folder, "bomb.png", iphone_png_file({1, 1}, std::string(kMebibyte, '\0'))),
            "its data inflates to more than the 5 bytes that 1 x 1 pixels need");
}

// The rows of a PNG whose data chunk declares a megabyte more than the file holds after them: the file ends where the
// rows do, with the zlib stream left open, so that only a decoder that read past the last row would find it cut
// short. Interlaced, the last row is the last of the seventh pass.
TEST(Pictures, APngIsReadNoFurtherThanItsLastRow) {
  using namespace std::string_literals;
  const auto rows_only = [](const PngLayout& layout, std::string_view raw) {
    const std::string data = deflated(raw, false, StreamEnd::Open);
    std::string file = png_file(layout, "");
    file.resize(file.find("IDAT") - 4);
    return file + big_endian(static_cast<std::uint32_t>(data.size() + kMebibyte)) + "IDAT" + data;
  };
  const struct {
    PngLayout layout;
    std::string raw;  // each row after its filter byte
    std::string pixels;
  } cases[] = {
      {{2, 2, 8, 6},
       "\0\x01\x02\x03\x04\x05\x06\x07\x08\0\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10"s,
       "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10"s},
      {{3, 3, 8, 0, true},
       "\0\x00\0\x02\0\x06\x08\0\x01\0\x07\0\x03\x04\x05"s,
       "\x00\x01\x02\x03\x04\x05\x06\x07\x08"s},
      {{1, 1, 8, 0, true}, "\0\x2A"s, "\x2A"s},
  };
  const TempFolder folder;
  for (const auto& [layout, raw, pixels] : cases) {
    folder.write("open.png", rows_only(layout, raw));
    const auto image = load_image(folder.path() / "open.png", "no picture", Mipmaps::None);
    ASSERT_TRUE(image) << image.error();
    EXPECT_EQ(std::string(static_cast<const char*>(image->image.data), pixels.size()), pixels);
    UnloadImage(image->image);
    const std::string short_of_a_row = rows_only(layout, std::string_view(raw).substr(0, raw.size() - 1));
    EXPECT_EQ(outcome(folder, "short.png", short_of_a_row), "no picture");
  }
}

// An iPhone stores each pixel blue first, and its picture is given red first like any other.
TEST(Pictures, AnIphonePngGivesItsColoursRedFirst) {
  using namespace std::string_literals;
  const TempFolder folder;
  const struct {
    PngLayout layout;
    std::string raw;
    int format;
    std::string pixels;
  } cases[] = {
      // The second pixel's alpha of 128 is divided out, as below: 1, 2 and 3 x 255 / 128 are 1.99, 3.98 and 5.98.
      {{2, 1, 8, 6},
       "\0\x30\x20\x10\xFF\x03\x02\x01\x80"s,
       PIXELFORMAT_UNCOMPRESSED_R8G8B8A8,
       "\x10\x20\x30\xFF\x02\x04\x06\x80"s},
      {{2, 1, 8, 2}, "\0\xC0\xB0\xA0\x0C\x0B\x0A"s, PIXELFORMAT_UNCOMPRESSED_R8G8B8, "\xA0\xB0\xC0\x0A\x0B\x0C"s},
      {{2, 1, 8, 0}, "\0\x05\xFA"s, PIXELFORMAT_UNCOMPRESSED_GRAYSCALE, "\x05\xFA"s},
  };
  for (const auto& [layout, raw, format, pixels] : cases) {
    folder.write("iphone.png", iphone_png_file(layout, raw));
    const auto image = load_image(folder.path() / "iphone.png", "no picture", Mipmaps::None);
    ASSERT_TRUE(image) << image.error();
    EXPECT_EQ(image->image.format, format);
    EXPECT_EQ(std::string(static_cast<const char*>(image->image.data), pixels.size()), pixels);
    UnloadImage(image->image);
  }
}

// An index past the end of an iPhone's palette is black, as it is in any other PNG, and an index within it is its
// entry's colour. A palette of 1 entry (10, 20, 30) at 8 bits a pixel, and 3 entries at 2 bits, the first two with an
// alpha of 0x11 and 0x22, so that their indices 0 to 3 are the three entries and then black with an alpha of 255.
TEST(Pictures, AnIndexPastTheEndOfAnIphonesPaletteIsBlack) {
  using namespace std::string_literals;
  const TempFolder folder;
  const std::string one = png_chunk("PLTE", "\x0A\x14\x1E"s);
  const std::string three = png_chunk("PLTE", "\x10\x20\x30\x40\x50\x60\xA0\xB0\xC0"s) + png_chunk("tRNS", "\x11\x22"s);
  const struct {
    PngLayout layout;
    std::string rows;  // each after its filter byte of 0
    std::string chunks;
    std::string pixels;
  } cases[] = {
      {{1, 1, 8, 3}, "\x05"s, one, "\x00\x00\x00"s},
      {{3, 1, 8, 3}, "\x00\xFF\x00"s, one, "\x0A\x14\x1E\x00\x00\x00\x0A\x14\x1E"s},
      {{4, 1, 2, 3}, "\x1B"s, three, "\x10\x20\x30\x11\x40\x50\x60\x22\xA0\xB0\xC0\xFF\x00\x00\x00\xFF"s},
  };
  for (const auto& [layout, rows, chunks, pixels] : cases) {
    for (const bool iphone : {false, true}) {
      const std::string raw = '\0' + rows;
      folder.write("palette.png", iphone ? iphone_png_file(layout, raw, chunks) : png_file(layout, raw, chunks));
      const auto image = load_image(folder.path() / "palette.png", "no picture", Mipmaps::None);
      ASSERT_TRUE(image) << image.error();
      EXPECT_EQ(std::string(static_cast<const char*>(image->image.data), pixels.size()), pixels)
          << (iphone ? "iPhone " : "") << testing::PrintToString(rows);
      UnloadImage(image->image);
    }
  }
}

// An iPhone stores each colour multiplied by its alpha, c x a / 255 to the nearest, and it is given back divided by it,
// c x 255 / a to the nearest: orange (255, 128, 0) at alpha 128 is stored as (128, 64, 0), 64.25 made 64, and comes
// back as 255 and 127.5 made 128; a grey of 64 at alpha 64 is stored as 16 (16.06) and comes back as 63.75 made 64. A
// colour above its alpha, which the multiplying never gives, stays at 255 at most: 200 at alpha 100 would be 510, and
// 50 and 1 give 127.5 and 2.55, made 128 and 3. Alpha 0 keeps what is stored, and alpha 255 is nothing to divide.
TEST(Pictures, AnIphonePngHasItsColoursDividedByTheirAlphaAgain) {
  using namespace std::string_literals;
  const TempFolder folder;
  // Blue, green, red and alpha, as an iPhone stores them.
  const std::string stored = "\0"s + "\x00\x40\x80\x80"s + "\x10\x10\x10\x40"s + "\x01\x32\xC8\x64"s +
                             "\x00\x00\x00\x00"s + "\x05\x06\x07\x00"s + "\x1E\x14\x0A\xFF"s;
  folder.write("iphone.png", iphone_png_file({6, 1, 8, 6}, stored));
  const auto image = load_image(folder.path() / "iphone.png", "no picture", Mipmaps::None);
  ASSERT_TRUE(image) << image.error();
  ASSERT_EQ(image->image.format, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
  const auto* bytes = static_cast<const unsigned char*>(image->image.data);
  std::vector<std::array<int, 4>> pixels;
  for (int i = 0; i < 6; ++i) pixels.push_back({bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2], bytes[4 * i + 3]});
  EXPECT_THAT(pixels, testing::ElementsAre(std::array{255, 128, 0, 128}, std::array{64, 64, 64, 64},
                                           std::array{255, 128, 3, 100}, std::array{0, 0, 0, 0}, std::array{7, 6, 5, 0},
                                           std::array{10, 20, 30, 255}));
  UnloadImage(image->image);
}

// A texture in `tex` asks for RGBA. A PNG is decoded to it straight, within the charge of any PNG: a grey becomes its
// three channels, and an alpha of 255 is added where there is none. Any other kind is converted by the image loader,
// which holds 16 bytes a pixel beside the new 4 while it runs, and that is charged.
TEST(Pictures, APictureAskedForInRgbaIsDecodedOrConvertedToItWithinItsCharge) {
  using namespace std::string_literals;
  const TempFolder folder;
  const std::string palette = png_chunk("PLTE", "\x10\x20\x30\x40\x50\x60"s);
  const struct {
    PngLayout layout;
    std::string rows;  // after the filter byte
    std::string chunks;
    std::string pixels;
  } cases[] = {
      {{2, 1, 8, 0}, "\x05\xFA"s, "", "\x05\x05\x05\xFF\xFA\xFA\xFA\xFF"s},
      {{2, 1, 8, 0}, "\x05\x06"s, png_chunk("tRNS", "\x00\x06"s), "\x05\x05\x05\xFF\x06\x06\x06\x00"s},
      {{1, 1, 16, 4}, "\xAB\xCD\x12\x34"s, "", "\xAB\xAB\xAB\x12"s},
      {{2, 1, 8, 2}, "\x01\x02\x03\x04\x05\x06"s, "", "\x01\x02\x03\xFF\x04\x05\x06\xFF"s},
      {{2, 1, 8, 3}, "\x01\x00"s, palette, "\x40\x50\x60\xFF\x10\x20\x30\xFF"s},
      {{2, 1, 8, 3}, "\x01\x00"s, palette + png_chunk("tRNS", "\x11"s), "\x40\x50\x60\xFF\x10\x20\x30\x11"s},
      {{1, 1, 8, 6}, "\x01\x02\x03\x04"s, "", "\x01\x02\x03\x04"s},
  };
  for (const auto& [layout, rows, chunks, pixels] : cases) {
    folder.write("tex.png", png_file(layout, '\0' + rows, chunks));
    const auto image = load_image(folder.path() / "tex.png", "no picture", Mipmaps::None, Channels::Rgba);
    ASSERT_TRUE(image) << image.error();
    EXPECT_EQ(image->image.format, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    EXPECT_EQ(std::string(static_cast<const char*>(image->image.data), pixels.size()), pixels)
        << testing::PrintToString(pixels);
    UnloadImage(image->image);
  }

  // A 48 x 24 RGB picture as a PNG fits when just its peak is left; as a BMP, its conversion takes 48 x 24 x 20 bytes
  // more.
  write_picture(folder.path() / "tile.png", 48, 24, Look::Tile);
  Image reference = LoadImage((folder.path() / "tile.png").c_str());
  ImageFormat(&reference, PIXELFORMAT_UNCOMPRESSED_R8G8B8);
  for (const char* name : {"rgb.png", "rgb.bmp"}) ASSERT_TRUE(ExportImage(reference, (folder.path() / name).c_str()));
  ASSERT_EQ(folder.read("rgb.png")[25], '\x02') << "a PNG of RGB";
  for (const char* name : {"rgb.png", "rgb.bmp"}) {
    const std::string bytes = folder.read(name);
    const std::uint64_t peak = picture_cost(bytes, {48, 24}, Mipmaps::Generated).peak;
    auto others = PictureCharge::take({.peak = PictureCharge::left() - peak});
    const auto image = load_image(folder.path() / name, "no picture", Mipmaps::Generated, Channels::Rgba);
    if (std::string_view(name) == "rgb.png") {
      ASSERT_TRUE(image) << image.error();
      EXPECT_EQ(image->image.format, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
      const auto* rgb = static_cast<const unsigned char*>(reference.data);
      const auto* rgba = static_cast<const unsigned char*>(image->image.data);
      for (int i = 0; i < 48 * 24; ++i) {
        ASSERT_EQ(std::vector(rgba + 4 * i, rgba + 4 * i + 4),
                  std::vector<unsigned char>({rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2], 255}))
            << i;
      }
      UnloadImage(image->image);
    } else {
      EXPECT_EQ(image.error(),
                "takes 23040 bytes more to be made RGBA, more than the 0 left of the 2147483648 that all "
                "pictures may take together");
      others.reset();
      const auto converted = load_image(folder.path() / name, "no picture", Mipmaps::Generated, Channels::Rgba);
      ASSERT_TRUE(converted) << converted.error();
      EXPECT_EQ(converted->image.format, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
      UnloadImage(converted->image);
    }
  }
  UnloadImage(reference);

  folder.write("blocks.dds", dds_file(8, 8, {.flags = 0x04, .four_cc = "DXT1"}, 32));
  EXPECT_EQ(load_image(folder.path() / "blocks.dds", "no picture", Mipmaps::None, Channels::Rgba).error(),
            "holds compressed pixels, which cannot be made RGBA");
}

// What a picture holds at its peak is its file's bytes, what its decoder holds, and its texture: four bytes a pixel,
// and a third more with mipmaps. A PNG decodes row by row to at most four bytes a pixel, with two rows of at most
// eight; an iPhone's PNG is decoded at its own depth, and twice for its passes, beside all its data inflated.
TEST(Pictures, APictureCostsWhatItHoldsAtItsPeak) {
  const auto deep = [](std::string header) { return header.replace(24, 1, "\x10"); };
  const auto interlaced = [](std::string header) { return header.replace(28, 1, "\x01"); };
  const std::string square = png_header(8192, 8192);  // 33 bytes
  const std::uint64_t rgba = 268435456;               // 8192 x 8192 x 4
  const std::uint64_t rows = 2 * 8 * 8192;
  const std::uint64_t mipmaps = 89478485;  // a third of the RGBA, rounded down
  using enum Mipmaps;
  EXPECT_EQ(picture_cost(square, {8192, 8192}, None), PictureCost(rgba, 33 + rgba + rows + rgba, rgba));
  EXPECT_EQ(picture_cost(square, {8192, 8192}, Generated),
            PictureCost(rgba, 33 + rgba + rows + rgba + mipmaps, rgba + mipmaps));
  EXPECT_EQ(picture_cost(deep(interlaced(square)), {8192, 8192}, None),
            PictureCost(rgba, 33 + rgba + rows + rgba, rgba));

  using namespace std::string_literals;
  const auto iphone = [](const std::string& png) {
    return png.substr(0, 8) + "\0\0\0\x04"s + "CgBI\x50\0\x20\x06"s + "\0\0\0\0"s + png.substr(8);
  };
  const std::uint64_t inflated = 8192 * (1 + 8192 * 4);
  EXPECT_EQ(picture_cost(iphone(square), {8192, 8192}, None), PictureCost(rgba, 49 + rgba + inflated + rgba, rgba));
  EXPECT_EQ(picture_cost(iphone(deep(interlaced(square))), {8192, 8192}, None).decoded, 4 * rgba);

  EXPECT_EQ(picture_cost(gif_header(100, 50), {100, 50}, None), PictureCost(20000, 13 + 9 * 5000 + 20000, 20000));
  EXPECT_EQ(picture_cost(qoi_header(100, 50), {100, 50}, None), PictureCost(20000, 14 + 20000 + 20000, 20000));
  // A DDS file cut short of its header, which is not read, costs as much as RGBA pixels.
  EXPECT_EQ(picture_cost(dds_file(100, 50, {}, 0).substr(0, 20), {100, 50}, None),
            PictureCost(20000, 20 + 20000 + 20000, 20000));
  // The image loader reads a copy of an old BMP with a palette, under the longer header: 54 bytes, 4 bytes an entry,
  // and the pixels; for 16 x 16 at 1 bit, 26 + 6 + 64 bytes become 54 + 8 + 64.
  EXPECT_EQ(picture_cost(old_bmp(1, 16, 16, std::string(6, '\0'), std::string(64, '\0')), {16, 16}, None),
            PictureCost(1024, 96 + 1024 + 126 + 1024, 1024));
  // A BMP of 8 bits whose palette is short is given with all 256 entries: 4 x 1 pixels of 4 bytes, after 54 bytes and
  // 1024 of palette, whether its 2 entries took 6 bytes under the old header or 8 under the 40-byte one.
  EXPECT_EQ(picture_cost(old_bmp(8, 4, 1, bmp_palette(2, 3), "\0\0\0\0"s), {4, 1}, None),
            PictureCost(16, 36 + 16 + 1082 + 16, 16));
  EXPECT_EQ(picture_cost(windows_bmp(40, 8, 4, 1, bmp_palette(2, 4), "\0\0\0\0"s), {4, 1}, None),
            PictureCost(16, 66 + 16 + 1082 + 16, 16));
  // A BMP of 24 bits behind a palette of 16 entries is given without it: 54 bytes and 4 of pixels, of the file's 122.
  // One under the 56-byte header is given under the 124-byte one: 2 x 1 pixels of 32 bits after 138 bytes.
  EXPECT_EQ(picture_cost(windows_bmp(40, 24, 1, 1, bmp_palette(16, 4), "\0\0\0\0"s), {1, 1}, None),
            PictureCost(4, 122 + 4 + 58 + 4, 4));
  EXPECT_EQ(picture_cost(masked_bmp(56, 32, 2, 1, kArgb, "", std::string(8, '\0')), {2, 1}, None),
            PictureCost(8, 78 + 8 + 146 + 8, 8));
  // And of an iPhone's PNG whose palette is short, the palette filled up to 256 entries, 765 bytes more; its data of
  // 1 x 1 pixels inflates to 2 bytes.
  const std::string short_palette = iphone_png_file({1, 1, 8, 3}, "\0\x05"s, png_chunk("PLTE", "\x0A\x14\x1E"s));
  EXPECT_EQ(picture_cost(short_palette, {1, 1}, None),
            PictureCost(4, short_palette.size() + 4 + 2 + short_palette.size() + 765 + 4, 4));

  const TempFolder folder;
  const std::string over = "more than the 268435456 that a picture may take";
  EXPECT_EQ(outcome(folder, "deep.png", deep(interlaced(square))), "no picture") << "within the limit, and then short";
  EXPECT_EQ(outcome(folder, "deep.png", iphone(deep(square))), "decodes to 536870912 bytes, " + over);
  EXPECT_EQ(outcome(folder, "interlaced.png", iphone(interlaced(square))), "decodes to 536870912 bytes, " + over);
}

// A picture is charged its peak while it loads, and keeps only what its texture holds.
TEST(Pictures, AllThePicturesHeldKeepWithinABudget) {
  const TempFolder folder;
  write_picture(folder.path() / "small.png", 48, 24, Look::Tile);
  const std::uint64_t bytes = folder.read("small.png").size();
  const std::uint64_t peak = bytes + 4608 + 16 * 48 + 4608;
  const std::uint64_t left = PictureCharge::left();
  {
    auto image = load_image(folder.path() / "small.png", "no picture", Mipmaps::None);
    ASSERT_TRUE(image) << image.error();
    UnloadImage(image->image);
    EXPECT_EQ(PictureCharge::left(), left - peak) << "held while the picture loads";
    image->charge.settle();
    EXPECT_EQ(PictureCharge::left(), left - 4608) << "what its texture holds";
  }
  EXPECT_EQ(PictureCharge::left(), left);
  {
    auto charge = PictureCharge::take({.peak = 10, .kept = 20});
    ASSERT_TRUE(charge);
    charge->settle();
    EXPECT_EQ(PictureCharge::left(), left - 10) << "a charge keeps no more than it took";
  }
  EXPECT_EQ(PictureCharge::left(), left);

  std::optional<PictureCharge> others = PictureCharge::take({.peak = left - peak + 1});
  ASSERT_TRUE(others);
  EXPECT_EQ(outcome(folder, "small.png", folder.read("small.png")),
            fmt::format("takes {} bytes at its peak, more than the {} left of the {} that all pictures may take "
                        "together",
                        peak, peak - 1, kAllPicturesBudget));
  EXPECT_FALSE(PictureCharge::take({.peak = peak}));
  others.reset();
  EXPECT_EQ(outcome(folder, "small.png", folder.read("small.png")), "decoded 48 x 24");
}

// Each picture is a header of 33 bytes here.
TEST(Pictures, AnArtFolderInHdFitsTheBudgetAndTwelveOfTheLargestPortraitsDoNot) {
  const std::uint64_t left = PictureCharge::left();
  ASSERT_EQ(left, kAllPicturesBudget);
  const auto load = [](std::uint32_t width, std::uint32_t height, Mipmaps mipmaps) {
    auto charge = PictureCharge::take(picture_cost(png_header(width, height), {width, height}, mipmaps));
    if (charge) charge->settle();
    return charge;
  };
  std::vector<PictureCharge> held;
  for (int i = 0; i < 48; ++i) held.push_back(*load(1920, 1080, Mipmaps::None));
  EXPECT_TRUE(load(8192, 8192, Mipmaps::Generated)) << "the backdrop loop and one portrait of the largest size";
  held.clear();
  ASSERT_EQ(PictureCharge::left(), left);

  // Each holds 357913941 bytes as a texture and 626480502 at its peak: the fifth needs 4 x 357913941 + 626480502,
  // or 2058136266, of the 2147483648, and a sixth would need 2416050207.
  int portraits = 0;
  for (int i = 0; i < 12; ++i) {
    if (auto portrait = load(8192, 8192, Mipmaps::Generated)) {
      held.push_back(std::move(*portrait));
      ++portraits;
    }
  }
  EXPECT_EQ(portraits, 5);
}

// Each level of a DDS file takes its pixels, or its blocks of 4 x 4 pixels whose last in a row or column is cut by the
// edge; a level is half the one before on each side, and 1 at the least, and the picture keeps every level that the
// header names of those. Each file here is checked with 128 bytes of header and what its levels need, and with one
// byte less.
TEST(Pictures, ADdsFileIsJudgedByWhatItsLevelsNeed) {
  const TempFolder folder;
  const struct {
    std::uint32_t width;
    std::uint32_t height;
    DdsLayout layout;
    std::size_t needed;  // after the header
  } cases[] = {
      {8, 4, {}, 8 * 4 * 4},
      {8, 4, {.flags = 0x40, .bits = 24}, 8 * 4 * 3},
      {8, 4, {.flags = 0x40, .bits = 16}, 8 * 4 * 2},
      {8, 4, {.bits = 16, .alpha_mask = 0x8000}, 8 * 4 * 2},
      {8, 4, {.bits = 16, .alpha_mask = 0xF000}, 8 * 4 * 2},
      {8, 4, {.levels = 1}, 8 * 4 * 4},
      // 8 x 4, 4 x 2 and 2 x 1.
      {8, 4, {.levels = 3}, 4 * (32 + 8 + 2)},
      // A fourth level of 1 x 1 and no more, as the rest would be 1 x 1 again.
      {8, 4, {.levels = 10}, 4 * (32 + 8 + 2 + 1)},
      // A whole chain, 65536 + 16384 + ... + 1 pixels.
      {256, 256, {.levels = 9}, 4 * 87381},
      // 8192 + 4096 + ... + 1 pixels, 16383 in all, twice the first level.
      {8192, 1, {.flags = 0x40, .bits = 24, .levels = 14}, 3 * 16383},
      {8, 4, {.flags = 0x04, .bits = 0, .four_cc = "DXT1", .linear_size = 0}, 2 * 8},
      {6, 6, {.flags = 0x04, .bits = 0, .four_cc = "DXT1", .linear_size = 16}, 4 * 8},
      // The second level, 4 x 2, is one block.
      {8, 4, {.flags = 0x05, .bits = 0, .four_cc = "DXT5", .linear_size = 32, .levels = 2}, 2 * 16 + 16},
      // 8 x 8 and 4 x 4, then 2 x 2 and 1 x 1 a block each.
      {8, 8, {.flags = 0x04, .bits = 0, .four_cc = "DXT1", .levels = 4}, 8 * (4 + 1 + 1 + 1)},
      // 2048 blocks, then 1024, 512, ..., 2 and 1 for 4 x 1, and one each for 2 x 1 and 1 x 1.
      {8192, 4, {.flags = 0x04, .bits = 0, .four_cc = "DXT1", .levels = 14}, 8 * (4095 + 1 + 1)},
      // 2048 x 2048 blocks, whatever the header says of the first level.
      {8192, 8192, {.flags = 0x04, .bits = 0, .four_cc = "DXT1", .linear_size = 262144}, 8 * 2048 * 2048},
  };
  for (const auto& [width, height, layout, needed] : cases) {
    const int levels = std::max<int>(1, std::min<int>(layout.levels, std::bit_width(std::max(width, height))));
    folder.write("whole.dds", dds_file(width, height, layout, needed));
    const auto image = load_image(folder.path() / "whole.dds", "no picture", Mipmaps::None);
    ASSERT_TRUE(image) << image.error();
    EXPECT_EQ(std::tuple(image->image.width, image->image.height, image->image.mipmaps),
              std::tuple(width, height, levels));
    UnloadImage(image->image);
    EXPECT_EQ(outcome(folder, "short.dds", dds_file(width, height, layout, needed - 1)),
              fmt::format("holds {} bytes, fewer than the {} that its header and its {} level(s) of {} x {} pixels "
                          "need",
                          128 + needed - 1, 128 + needed, levels, width, height));
  }
  EXPECT_EQ(outcome(folder, "cut.dds", dds_file(8, 4, {}, 0).substr(0, 100)),
            "holds 100 bytes, fewer than the 128 of its header");
  EXPECT_EQ(outcome(folder, "odd.dds", dds_file(8, 4, {.bits = 16, .alpha_mask = 0}, 64)), "no picture")
      << "a kind that the decoder turns down";
  EXPECT_EQ(outcome(folder, "empty.dds", dds_file(0, 4, {}, 64)), "no picture");
  for (const std::string_view kind : {"DX10", "ATI2", "\x01XT1"}) {
    EXPECT_EQ(outcome(folder, "other.dds", dds_file(8, 4, {.flags = 0x04, .four_cc = kind, .linear_size = 16}, 64)),
              fmt::format("its pixels are blocks of the kind '{}', which the decoder does not read (it reads DXT1, "
                          "DXT3 and DXT5)",
                          kind == "\x01XT1" ? "?XT1" : kind));
  }
  EXPECT_EQ(outcome(folder, "wide.dds", dds_file(16384, 16384, {}, 0)),
            "declares 16384 x 16384 pixels, more than the 67108864 that a picture may have");
}

TEST(ArtIds, FollowFormStageNameAndRole) {
  EXPECT_EQ(character_for_unit_stage("vampire", "true", {}), "vampire");
  EXPECT_EQ(character_for_unit_stage("vampire", {}, {}), "vampire_girl");
  EXPECT_EQ(character_for_unit_stage("dictator", "whip", {}), "dictator_whip");
  EXPECT_EQ(character_for_unit_stage("assassin", {}, 3), "assassin_s3");
  EXPECT_EQ(character_for_unit_stage("assassin", {}, 4), "assassin");
  EXPECT_EQ(character_for_unit_stage("operator", "form", {}), "maid") << "the form has no atlas here";
  EXPECT_EQ(character_for_fighter("Sentry", "boss"), "eye");
  EXPECT_EQ(character_for_fighter("the eye", "boss"), "warden");
  EXPECT_EQ(character_for_fighter({}, "grunt"), "hollow");
  EXPECT_EQ(select_portrait_key("operator", PortraitLook::Alternate), "portrait_maid_select");
  EXPECT_EQ(select_portrait_key("assassin", PortraitLook::Alternate), "portrait_assassin_queen");
}

class WindowArt : public WindowTest {
 protected:
  WindowArt() { write_atlas(root, "fighters", animation("hollow_idle"), Look::Figure); }

  GraphicsMode load(std::optional<GraphicsMode> wanted = std::nullopt) {
    testing::internal::CaptureStderr();
    const GraphicsMode mode = init(root.string(), wanted);
    log = testing::internal::GetCapturedStderr();
    return mode;
  }
  void write(const std::string& name, std::string_view text) { folder.write("assets/" + name, text); }

  TempFolder folder;
  std::filesystem::path root = folder.path() / "assets";
  std::string log;
};

double index_of(const std::optional<Picture>& frame) { return frame ? frame->source.x / kFrameSide : -1; }

TEST_F(WindowArt, EachBrokenFileCostsAWarningAndTheRestLoads) {
  write_atlas(root, "agent", animation("agent_idle"), Look::Flat);
  write_atlas(root, "star", animation("star_idle"), Look::Figure);
  write("sprites/star.png", "not a picture");
  write("sprites/maid.json", R"({"frames":{"maid_idle_0":{"frame":{"x":0,"y":0,"w":4}}}})");
  write("sprites/witch.json", "{\"frames\":");
  write("sprites/props/torn.png", "");
  write("menu/rooftop_seq/frame_2.png", "\x89PNG");
  for (const char* name : {"sprites/props/whole.png", "sprites/portraits/loud.PNG", "menu/rooftop_seq/frame_.png",
                           "menu/rooftop_seq/frames.png", "menu/rooftop_seq/frame_3.png"}) {
    write_picture(root / name, 8, 8, Look::Tile);
  }
  write_picture(root / "menu/rooftop_seq/frame_10.png", 4, 4, Look::Tile);

  ASSERT_EQ(load(), GraphicsMode::Fancy);
  for (const char* line :
       {"[gfx] WARNING: atlas 'maid' skipped: parse ", "[gfx] WARNING: atlas 'witch' skipped: parse ",
        "[gfx] WARNING: atlas 'star' skipped: load image ", "[gfx] WARNING: atlas 'heiress' skipped: read ",
        "[gfx] atlas 'agent': dropped 1 placeholder animation(s) (flat tiles, shape fallback takes over): agent_idle\n",
        "[gfx] WARNING: portrait 'torn' skipped: ", "[gfx] WARNING: menu seq frame '",
        "[gfx] menu rooftop loop: 2 frames\n", " atlases=[\"agent\", \"fighters\"] animations=1 portraits=0\n"}) {
    EXPECT_THAT(log, HasSubstr(line));
  }
  EXPECT_TRUE(sprite_frame("hollow_idle", 0) && prop("whole"));
  EXPECT_FALSE(sprite_frame("agent_idle", 0) || sprite_frame("star_idle", 0) || prop("torn"));
  EXPECT_EQ(menu_frames().front().get().width, 4) << "in the order of their names";
}

TEST_F(WindowArt, EveryPictureThatDeclaresMoreThanItMayHaveCostsAWarningWithItsSize) {
  const std::optional<int> side = largest_texture_side();
  ASSERT_TRUE(side) << "the driver tells the largest texture";
  const auto refused = [&](const std::filesystem::path& file, std::string_view what, std::string_view name,
                           std::string_view why) {
    return fmt::format("[gfx] WARNING: {} '{}' skipped: declares {}.\npath: {}\n", what, name, why, file.string());
  };
  const std::string over = "more than the 67108864 that a picture may have";
  write_atlas(root, "star", animation("star_idle"), Look::Figure);
  write("sprites/star.png", bmp_header(40000, -40000));
  write("sprites/portraits/maid.png", png_header(16384, 16384));
  write("sprites/portraits/witch.png", png_header(16384, 16384));
  write("sprites/props/crate.png", png_header(65536, 1025));
  write("menu/rooftop_a.png", png_header(30000, 30000));
  write("menu/rooftop_seq/frame_01.png", gif_header(65535, 65535));
  write_picture(root / "menu/rooftop_seq/frame_02.png", 8, 8, Look::Tile);
  write_picture(root / "sprites/portraits/wide.png", *side + 1, 1, Look::Tile);
  write_picture(root / "sprites/portraits/edge.png", *side, 1, Look::Tile);

  ASSERT_EQ(load(), GraphicsMode::Fancy);
  for (const std::string& line :
       {fmt::format("[gfx] WARNING: atlas 'star' skipped: load image {}: declares 40000 x 40000 pixels, {}\n",
                    (root / "sprites/star.png").string(), over),
        refused(root / "sprites/portraits/maid.png", "portrait", "maid", "16384 x 16384 pixels, " + over),
        refused(root / "sprites/portraits/witch.png", "portrait", "witch", "16384 x 16384 pixels, " + over),
        refused(root / "sprites/props/crate.png", "portrait", "crate", "65536 x 1025 pixels, " + over),
        refused(root / "menu/rooftop_a.png", "portrait", "rooftop_a", "30000 x 30000 pixels, " + over),
        refused(root / "menu/rooftop_seq/frame_01.png", "menu seq frame",
                (root / "menu/rooftop_seq/frame_01.png").string(), "65535 x 65535 pixels, " + over),
        refused(root / "sprites/portraits/wide.png", "portrait", "wide",
                fmt::format("{} x 1 pixels, more than the {} on a side that a texture may have", *side + 1, *side)),
        std::string("[gfx] menu rooftop loop: 1 frames\n")}) {
    EXPECT_THAT(log, HasSubstr(line));
  }
  EXPECT_TRUE(sprite_frame("hollow_idle", 0));
  EXPECT_FALSE(sprite_frame("star_idle", 0) || portrait("maid") || portrait("wide") || menu_picture("rooftop_a"));
  ASSERT_TRUE(portrait("edge")) << "a texture as wide as the driver takes";
  EXPECT_EQ(portrait("edge")->texture.width, *side);
}

// The fighters are 8 frames of 32 x 32 in a DDS file of 128 + 32768 bytes, which the decoder copies, and hold 32768
// bytes as a texture; each portrait of 96 x 96 holds 36864 bytes once decoded, two rows of 768 while it decodes, and
// 36864 + 12288 as a texture with mipmaps.
TEST_F(WindowArt, APictureBeyondTheBudgetCostsAWarningAndAnAtlasImageMayBeADdsFile) {
  std::string frames;
  for (int i = 0; i < 8; ++i) {
    frames += fmt::format(R"({}"hollow_idle_{}":{{"frame":{{"x":{},"y":0,"w":32,"h":32}}}})", i ? "," : "", i, 32 * i);
  }
  write("sprites/fighters.json", R"({"meta":{"image":"fighters.dds"},"frames":{)" + frames + "}}");
  write("sprites/fighters.dds", dds_file(256, 32, {}, 256 * 32 * 4));
  for (const char* name : {"a", "b"})
    write_picture(root / fmt::format("sprites/portraits/{}.png", name), 96, 96, Look::Figure);
  const std::uint64_t peak = folder.read("assets/sprites/portraits/b.png").size() + 36864 + 1536 + 49152;
  const std::uint64_t left = PictureCharge::left();
  // Room for the fighters, the first portrait and all but a byte of the peak of the second.
  std::optional<PictureCharge> others = PictureCharge::take({.peak = left - (32768 + 49152 + peak - 1)});
  ASSERT_TRUE(others);

  ASSERT_EQ(load(), GraphicsMode::Fancy) << log;
  EXPECT_THAT(log,
              HasSubstr(fmt::format("[gfx] WARNING: portrait 'b' skipped: takes {} bytes at its peak, more than "
                                    "the {} left of the {} that all pictures may take together.\npath: {}\n",
                                    peak, peak - 1, kAllPicturesBudget, (root / "sprites/portraits/b.png").string())));
  EXPECT_TRUE(portrait("a"));
  EXPECT_FALSE(portrait("b"));
  const auto frame = sprite_frame("hollow_idle", 0);
  ASSERT_TRUE(frame);
  EXPECT_EQ(std::pair(frame->texture.width, frame->texture.height), std::pair(256, 32));

  unload();
  others.reset();
  EXPECT_EQ(PictureCharge::left(), left) << "every share is given back with its picture";
}

// The upload reads every level of the picture, its whole blocks or its pixels, which the picture holds; valgrind's run
// of the tests tells when it reads past them. The sizes are those worked out for the decoder above.
TEST_F(WindowArt, ADdsTextureIsMadeOfTheLevelsThatItsFileHolds) {
  const struct {
    std::uint32_t width;
    std::uint32_t height;
    DdsLayout layout;
    std::size_t bytes;
    int levels;
  } cases[] = {
      {8192, 1, {.flags = 0x40, .bits = 24, .levels = 14}, 3 * 16383, 14},
      {8192, 4, {.flags = 0x04, .bits = 0, .four_cc = "DXT1", .levels = 14}, 8 * 4097, 14},
      {8192, 64, {.flags = 0x04, .bits = 0, .four_cc = "DXT1", .linear_size = 16, .levels = 2}, 8 * (32768 + 8192), 2},
      {256, 256, {.levels = 9}, 4 * 87381, 9},
      {8, 8, {.flags = 0x05, .bits = 0, .four_cc = "DXT5", .levels = 4}, 16 * 7, 4},
  };
  for (const auto& [width, height, layout, bytes, levels] : cases) {
    write("sprites/picture.dds", dds_file(width, height, layout, bytes));
    const auto texture = load_texture(root / "sprites/picture.dds", "no picture", Mipmaps::None);
    ASSERT_TRUE(texture) << texture.error();
    EXPECT_EQ(std::tuple(texture->get().width, texture->get().height, texture->get().mipmaps),
              std::tuple(width, height, levels));
  }
  write("sprites/picture.dds",
        dds_file(8192, 8192, {.flags = 0x04, .bits = 0, .four_cc = "DXT1", .linear_size = 262144}, 262144));
  EXPECT_EQ(
      load_texture(root / "sprites/picture.dds", "no picture", Mipmaps::None).error(),
      "holds 262272 bytes, fewer than the 33554560 that its header and its 1 level(s) of 8192 x 8192 pixels need");
}

// The textures of an old BMP and of an iPhone's PNG with a short palette hold the colours worked out for their files
// above, read back from the graphics driver: the last of 16 entries (240, 15, 105) and the first (0, 255, 0) of the
// BMP, and the iPhone's one entry (10, 20, 30) beside black for an index past it. Drawn, each fills its area.
TEST_F(WindowArt, PicturesGivenToTheImageLoaderMendedBecomeTexturesOfTheirColours) {
  using namespace std::string_literals;
  std::string entries;
  for (int i = 0; i < 16; ++i)
    entries += {static_cast<char>(7 * i), static_cast<char>(255 - 16 * i), static_cast<char>(16 * i)};
  write("sprites/old.bmp", old_bmp(4, 2, 1, entries, "\xF0\0\0\0"s));
  write("sprites/iphone.png", iphone_png_file({2, 1, 8, 3}, "\0\x00\x05"s, png_chunk("PLTE", "\x0A\x14\x1E"s)));
  // One entry, (0, 255, 0), and a pixel of index 7 past it.
  write("sprites/short.bmp", windows_bmp(40, 8, 2, 1, bmp_palette(1, 4), "\x00\x07\0\0"s));
  // The same two colours at 24 bits behind a palette of 16 entries, which is skipped, and at 32 bits under the 56-byte
  // header, which holds its masks.
  write("sprites/table.bmp", windows_bmp(40, 24, 2, 1, bmp_palette(16, 4), "\x00\xFF\x00\x69\x0F\xF0\0\0"s));
  write("sprites/inside.bmp", masked_bmp(56, 32, 2, 1, kArgb, "", "\x00\xFF\x00\xFF\x69\x0F\xF0\xFF"s));
  const struct {
    std::string name;
    std::vector<Color> colours;
  } cases[] = {
      {"sprites/old.bmp", {{240, 15, 105, 255}, {0, 255, 0, 255}}},
      {"sprites/iphone.png", {{10, 20, 30, 255}, {0, 0, 0, 255}}},
      {"sprites/short.bmp", {{0, 255, 0, 255}, {0, 0, 0, 255}}},
      {"sprites/table.bmp", {{0, 255, 0, 255}, {240, 15, 105, 255}}},
      {"sprites/inside.bmp", {{0, 255, 0, 255}, {240, 15, 105, 255}}},
  };
  for (const auto& [name, colours] : cases) {
    const auto texture = load_texture(root / name, "no picture", Mipmaps::None);
    ASSERT_TRUE(texture) << texture.error();
    Image read = LoadImageFromTexture(texture->get());
    ImageFormat(&read, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    const auto* pixels = static_cast<const Color*>(read.data);
    EXPECT_EQ(std::vector<Color>(pixels, pixels + 2), colours) << name;
    UnloadImage(read);
    const Screenshot shot =
        Screenshot::of([&] { DrawTexturePro(texture->get(), {0, 0, 2, 1}, {0, 0, 200, 100}, {0, 0}, 0, WHITE); });
    shot.keep(std::filesystem::path(name).stem().string());
    EXPECT_EQ(std::pair(shot.at({50, 50}), shot.at({150, 50})), std::pair(colours[0], colours[1])) << name;
  }
}

TEST_F(WindowArt, WithoutTheRequiredAtlasOrByChoiceThereIsNoArtAtAll) {
  write_atlas(root, "maid", animation("maid_idle"), Look::Figure);
  EXPECT_EQ(load(GraphicsMode::Simple), GraphicsMode::Simple);
  EXPECT_EQ(log, "[gfx] graphics=simple (flag) — sprite atlases not loaded\n");

  std::filesystem::remove(root / "sprites/fighters.png");
  EXPECT_EQ(load(), GraphicsMode::Simple);
  EXPECT_THAT(log, HasSubstr("[gfx] WARNING: no usable atlases under "));
  EXPECT_FALSE(sprite_frame("maid_idle", 0));

  std::filesystem::remove(root / "sprites/fighters.json");
  EXPECT_EQ(load(GraphicsMode::Fancy), GraphicsMode::Simple);
  EXPECT_THAT(log, HasSubstr(": no sprites/fighters.json there\n[gfx] WARNING: no assets/ dir found"));
}

TEST_F(WindowArt, AnAtlasMayNameAnyImageInsideTheAssetFolderAndNoneOutside) {
  write_picture(root / "common.png", 8, 8, Look::Figure);
  write_picture(folder.path() / "secret.png", 8, 8, Look::Figure);
  const auto loads = [&](const std::string& image) {
    write("sprites/maid.json", R"({"frames":{},"meta":{"image":")" + image + "\"}}");
    return Atlas::load(root / "sprites", "maid").has_value();
  };
  EXPECT_TRUE(loads("../common.png"));
  EXPECT_TRUE(loads(root / "common.png"));
  EXPECT_FALSE(loads("../../secret.png"));
  EXPECT_FALSE(loads("props/../../../secret.png"));
  EXPECT_FALSE(loads("../../secret.png\\u0000/../assets/common.png"));
  EXPECT_FALSE(loads(folder.path() / "secret.png"));
}

TEST_F(WindowArt, TheLastAtlasOwnsAnAnimationAndAWindowPlaysPartOfIt) {
  write_atlas(root, "maid", animation("maid_super", 2), Look::Figure);
  write_atlas(root, "maid_qol", animation("maid_super", 5), Look::Figure);
  write("sprites/eye.json", R"({"meta":{"image":"maid.png"},
      "frames":{"eye_idle_18446744073709551615":{"frame":{"x":0,"y":0,"w":32,"h":32}}}})");
  ASSERT_EQ(load(), GraphicsMode::Fancy);
  EXPECT_THAT(log, Not(HasSubstr("'eye'")));
  EXPECT_FALSE(sprite_frame("eye_idle", 500)) << "a hole in the indices";

  // Supers play once, at twelve frames a second.
  EXPECT_EQ(index_of(sprite_frame_at_progress("maid_super", 1)), 4);
  EXPECT_EQ(index_of(sprite_frame_windowed("maid_super", {2, 3}, 100)), 3);
  EXPECT_EQ(index_of(sprite_frame_windowed("maid_super", {1, 2}, 1e30)), 2);
  EXPECT_EQ(index_of(sprite_frame_windowed("maid_super", {2, 3, 10.0}, 450)), 3);
  EXPECT_EQ(index_of(sprite_frame_windowed("maid_super", {3, 3}, 100)), 1) << "it does not fit";
}

TEST_F(WindowArt, TilesAreCutAtTheEdgesOfTheirArea) {
  write_atlas(root, "ui_dom", {"tile"}, Look::Tile);
  ASSERT_EQ(load(), GraphicsMode::Fancy);
  const Screenshot shot = Screenshot::of([] {
    EXPECT_TRUE(tile_atlas_frame("ui_dom", "tile", {100, 100, 80, 40}, kWhite));
    EXPECT_FALSE(tile_atlas_frame("ui_dom", "tile", {100, 100, 0, 40}, kWhite));
    EXPECT_FALSE(tile_atlas_frame("ui_dom", "other", {100, 100, 80, 40}, kWhite));
  });
  EXPECT_EQ(shot.count(kBackground), kScreenWidth * kScreenHeight - 80 * 40);
  EXPECT_NE(shot.at({132, 116}), kFloorTile) << "the second tile's border";
  EXPECT_EQ(shot.at({179, 139}), kFloorTile) << "a squeezed tile would end in its border";
}

using WindowDrawing = WindowTest;

TEST_F(WindowDrawing, QuadsFillWhicheverWayTheyWind) {
  const Screenshot shot = Screenshot::of([] {
    fill_quad({0, 0}, {20, 0}, {20, 10}, {0, 10}, kWhite);
    fill_quad({50, 0}, {50, 10}, {70, 10}, {70, 0}, kGood);
  });
  EXPECT_EQ(shot.count(kWhite), 200);
  EXPECT_EQ(shot.count(kGood), 200);
}

TEST_F(WindowDrawing, SignsThatTheFontLacksAreSpelledOutAndANulEndsNothing) {
  using namespace std::string_view_literals;
  const auto written = [](std::string_view text) {
    return Screenshot::of([&] { draw_text(text, {9, 9}, 20, kWhite); });
  };
  EXPECT_EQ(written("a—b…★\0c"sv).count_differences(written("a-b...* c")), 0);
  EXPECT_EQ(measured_text_width("…", 20), measured_text_width("...", 20));
}

}  // namespace
}  // namespace client::gfx
