#include "client/src/gfx/atlas.hpp"

#include <fmt/ranges.h>

#include <algorithm>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "client/src/asset_search.hpp"
#include "client/src/files.hpp"
#include "client/src/gfx/catalog.hpp"
#include "client/src/gfx/dds.hpp"
#include "client/src/gfx/picture_file.hpp"
#include "client/src/log.hpp"
#include "game/src/json/codec.hpp"

namespace client::gfx {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMostFlatColors = 8;
constexpr int kFaintestOpaque = 16;
constexpr double kFewestCutOut = 0.02;  // of a frame's pixels, for it to have a silhouette

struct FrameRect {
  double x = 0.0;
  double y = 0.0;
  double w = 0.0;
  double h = 0.0;

  static void describe(auto& table) {
    table.record("FrameRect");
    table.required("x", &FrameRect::x);
    table.required("y", &FrameRect::y);
    table.required("w", &FrameRect::w);
    table.required("h", &FrameRect::h);
  }
};

struct FrameEntry {
  FrameRect frame;

  static void describe(auto& table) {
    table.record("FrameEntry");
    table.required("frame", &FrameEntry::frame);
  }
};

struct AtlasMeta {
  std::optional<std::string> image;

  static void describe(auto& table) {
    table.record("AtlasMeta");
    table.optional("image", &AtlasMeta::image);
  }
};

struct AtlasJson {
  std::map<std::string, FrameEntry> frames;
  std::optional<AtlasMeta> meta;

  static void describe(auto& table) {
    table.record("AtlasJson");
    table.required("frames", &AtlasJson::frames);
    table.optional("meta", &AtlasJson::meta);
  }
};

template <class... Args>
auto failure(fmt::format_string<Args...> format, Args&&... args) {
  return std::unexpected(fmt::format(format, std::forward<Args>(args)...));
}

bool is_asset_root(const fs::path& folder) {
  std::error_code unreadable;
  return fs::is_regular_file(folder / "sprites" / "fighters.json", unreadable);
}

bool lies_within(const fs::path& file, const fs::path& folder) {
  // The loader would stop reading the name at a NUL, and so open another file than the one judged here.
  if (file.native().contains('\0')) return false;
  std::error_code unknown;
  const fs::path way = fs::absolute(file, unknown)
                           .lexically_normal()
                           .lexically_relative(fs::absolute(folder, unknown).lexically_normal());
  return !way.empty() && *way.begin() != "..";
}

// A frame cut to the image, in whole pixels.
struct PixelArea {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;

  auto operator<=>(const PixelArea&) const = default;
  bool empty() const { return right <= left || bottom <= top; }
  std::uint64_t pixels() const {
    return std::uint64_t{static_cast<unsigned>(right - left)} * static_cast<unsigned>(bottom - top);
  }
};

PixelArea clip(Rect frame, int width, int height) {
  const auto clipped = [](double value, int limit) { return std::clamp(pixel(value), 0, limit); };
  return {clipped(frame.x, width), clipped(frame.right(), width), clipped(frame.y, height),
          clipped(frame.bottom(), height)};
}

// Nothing when the area has more pixels than `allowance`, which counts down the pixels read.
std::optional<bool> is_flat(std::span<const Color> pixels, int width, PixelArea area, std::uint64_t& allowance) {
  if (area.empty()) return false;
  if (area.pixels() > allowance) return std::nullopt;

  std::vector<Color> colors;
  std::size_t cut_out = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (const Color color : pixels.subspan(static_cast<std::size_t>(y) * width + area.left, area.right - area.left)) {
      --allowance;
      if (color.a < kFaintestOpaque) ++cut_out;
      if (std::find(colors.begin(), colors.end(), color) != colors.end()) continue;
      if (colors.size() == kMostFlatColors) return false;
      colors.push_back(color);
    }
  }
  return static_cast<double>(cut_out) < kFewestCutOut * static_cast<double>(area.pixels());
}

std::expected<AtlasTable, std::string> read_table(const fs::path& path) {
  const auto text = read_file(path, kMostAtlasTableBytes);
  if (!text) return failure("read {}: {}", path.string(), text.error());
  auto table = AtlasTable::parse(*text);
  if (!table) return failure("parse {}: {}", path.string(), table.error());
  return table;
}

}  // namespace

std::optional<fs::path> resolve_asset_root(const std::optional<std::string>& chosen) {
  if (!chosen) {
    const auto nearby = nearby_asset_folders();
    const auto found = std::ranges::find_if(nearby, is_asset_root);
    return found == nearby.end() ? std::nullopt : std::optional(*found);
  }
  if (is_asset_root(*chosen)) return *chosen;
  log_line("gfx", "--assets {}: no sprites/fighters.json there", *chosen);
  return std::nullopt;
}

PlaceholderScan drop_placeholders(NameMap<Rect>& frames, const Image& image) {
  // A picture of blocks is judged by the pixels they stand for, as the same picture in PNG would be.
  std::vector<Color> decoded;
  std::unique_ptr<Color, decltype(&UnloadImageColors)> colors(nullptr, UnloadImageColors);
  std::span<const Color> pixels;
  if (dds::holds_blocks(image)) {
    decoded = dds::block_colors(image);
    if (decoded.empty()) return {};
    pixels = decoded;
  } else {
    colors.reset(LoadImageColors(image));
    if (!colors) return {};
    pixels = std::span(colors.get(), static_cast<std::size_t>(image.width) * image.height);
  }

  // Ordered so that an animation's verdict is the greatest of its frames': one detailed frame keeps it, and one left
  // unread keeps it unjudged unless another is detailed.
  enum class Verdict : std::uint8_t { Flat, Unjudged, Detailed };
  std::uint64_t allowance = std::max(kScanPasses * pixels.size(), kLeastScanPixels);
  // Many animations may share a frame, such as the pose they start from: each area is read once, and costs the
  // allowance once.
  std::map<PixelArea, std::optional<bool>> judged;
  std::map<std::string, Verdict, std::less<>> verdicts;
  // In name order, so that what the allowance leaves unread is the same whatever order the table's map keeps.
  std::vector<const NameMap<Rect>::value_type*> by_name;
  by_name.reserve(frames.size());
  for (const auto& frame : frames) by_name.push_back(&frame);
  std::ranges::sort(by_name, {}, [](const auto* frame) -> const std::string& { return frame->first; });
  for (const auto* frame : by_name) {
    const auto parts = split_frame_name(frame->first);
    if (!parts) continue;
    Verdict& verdict = verdicts.emplace(parts->animation, Verdict::Flat).first->second;
    if (verdict == Verdict::Detailed) continue;
    const PixelArea area = clip(frame->second, image.width, image.height);
    auto [known, is_new] = judged.try_emplace(area);
    if (is_new) known->second = is_flat(pixels, image.width, area, allowance);
    const std::optional<bool> flat = known->second;
    verdict = std::max(verdict, !flat ? Verdict::Unjudged : *flat ? Verdict::Flat : Verdict::Detailed);
  }
  std::erase_if(frames, [&](const auto& frame) {
    const auto parts = split_frame_name(frame.first);
    return parts && verdicts.find(parts->animation)->second == Verdict::Flat;
  });

  PlaceholderScan scan;
  for (const auto& [animation, verdict] : verdicts) {
    if (verdict == Verdict::Flat) scan.dropped.push_back(animation);
    if (verdict == Verdict::Unjudged) scan.unjudged.push_back(animation);
  }
  return scan;
}

std::expected<AtlasTable, std::string> AtlasTable::parse(std::string_view text) {
  const auto file = game::json::read<AtlasJson>(text);
  if (!file) return std::unexpected(file.error().message);
  AtlasTable table{.image = file->meta.value_or(AtlasMeta{}).image};
  for (const auto& [name, entry] : file->frames) {
    table.frames.emplace(name, Rect{entry.frame.x, entry.frame.y, entry.frame.w, entry.frame.h});
  }
  return table;
}

std::expected<Atlas, std::string> Atlas::load(const fs::path& sprites, std::string_view name) {
  auto table = read_table(sprites / fmt::format("{}.json", name));
  if (!table) return std::unexpected(table.error());

  const fs::path path = sprites / table->image.value_or(fmt::format("{}.png", name));
  if (!lies_within(path, sprites / "..")) return failure("image {} lies outside the asset folder", path.string());
  auto loaded = load_image(path, "Image data is null. Either the file doesnt exist or the image type is unsupported.",
                           Mipmaps::None);
  if (!loaded) return failure("load image {}: {}", path.string(), loaded.error());
  const Image image = loaded->image;

  const PlaceholderScan scan = drop_placeholders(table->frames, image);
  if (!scan.dropped.empty()) {
    log_line("gfx", "atlas '{}': dropped {} placeholder animation(s) (flat tiles, shape fallback takes over): {}", name,
             scan.dropped.size(), fmt::join(scan.dropped, ", "));
  }
  if (!scan.unjudged.empty()) {
    log_line("gfx",
             "atlas '{}': kept {} animation(s) unjudged, as the placeholder scan reads no more than {} times the "
             "pixels of its image: {}",
             name, scan.unjudged.size(), kScanPasses, fmt::join(scan.unjudged, ", "));
  }

  OwnedTexture texture(LoadTextureFromImage(image), std::move(loaded->charge));
  UnloadImage(image);
  if (texture.get().id == 0) return failure("load texture {}: failed to load image as a texture.", path.string());
  return Atlas{std::move(texture), std::move(table->frames)};
}

std::optional<Picture> Atlas::frame(std::string_view name) const {
  const auto found = frames.find(name);
  if (found == frames.end()) return std::nullopt;
  return Picture{texture.get(), found->second};
}

}  // namespace client::gfx
