#include "client/src/gfx/gfx.hpp"

#include <fmt/ranges.h>

#include <algorithm>
#include <array>

#include "client/src/gfx/catalog.hpp"
#include "client/src/gfx/picture_file.hpp"
#include "client/src/lists.hpp"
#include "client/src/log.hpp"

namespace client::gfx {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kRequiredAtlas = "fighters";

// In load order: where two atlases hold the same animation, the later one plays.
constexpr std::string_view kAtlasNames[] = {
    kRequiredAtlas, "maid",           "assassin",   "assassin_s1",   "assassin_s2",  "assassin_s3",  "agent",
    "fighter",      "dictator",       "witch",      "vampire",       "vampire_girl", "heiress",      "star",
    "soldier",      "weapons",        "weapons_v2", "effects",       "effects_vfx",  "striker",      "environment_dom",
    "ui_dom",       "ui_campaign",    "hollow",     "eye",           "warden",       "veil",         "fang",
    "sovereign",    "whisper",        "bloom",      "dictator_whip", "maid_form",    "assassin_qol", "heiress_qol",
    "maid_qol",     "assassin_s3_qol"};

using Pictures = NameMap<OwnedTexture>;

struct Gfx {
  AtlasSet atlases;
  Catalog catalog;
  Pictures portraits;
  Pictures props;
  Pictures menu;
  std::vector<OwnedTexture> menu_frames;
};

// Empty in the simple mode.
Gfx art;

std::vector<fs::path> png_files_in(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code unreadable;
  for (fs::directory_iterator entry(folder, unreadable), end; !unreadable && entry != end;
       entry.increment(unreadable)) {
    if (entry->path().extension() == ".png") files.push_back(entry->path());
  }
  std::ranges::sort(files);
  return files;
}

// `what` and `name` word the warning.
std::optional<OwnedTexture> load_picture(const fs::path& file, Mipmaps mipmaps, std::string_view what,
                                         std::string_view name) {
  auto texture = load_texture(file, "failed to load the texture", mipmaps);
  if (texture) return std::move(*texture);
  log_line("gfx", "WARNING: {} '{}' skipped: {}.\npath: {}", what, name, texture.error(), file.string());
  return std::nullopt;
}

Pictures load_portraits(const fs::path& folder) {
  Pictures pictures;
  for (const fs::path& file : png_files_in(folder)) {
    auto texture = load_picture(file, Mipmaps::Generated, "portrait", file.stem().string());
    if (!texture) continue;
    texture->generate_mipmaps();
    SetTextureFilter(texture->get(), TEXTURE_FILTER_TRILINEAR);
    pictures.emplace(file.stem().string(), std::move(*texture));
  }
  return pictures;
}

std::vector<OwnedTexture> load_menu_frames(const fs::path& folder) {
  constexpr std::string_view kPrefix = "frame_";
  std::vector<OwnedTexture> frames;
  for (const fs::path& file : png_files_in(folder)) {
    const std::string stem = file.stem().string();
    if (!stem.starts_with(kPrefix) || stem == kPrefix) continue;
    auto texture = load_picture(file, Mipmaps::None, "menu seq frame", file.string());
    if (!texture) continue;
    SetTextureFilter(texture->get(), TEXTURE_FILTER_BILINEAR);
    frames.push_back(std::move(*texture));
  }
  if (!frames.empty()) log_line("gfx", "menu rooftop loop: {} frames", frames.size());
  return frames;
}

AtlasSet load_atlases(const fs::path& sprites) {
  AtlasSet atlases;
  for (const std::string_view name : kAtlasNames) {
    if (auto atlas = Atlas::load(sprites, name)) {
      atlases.insert(name, std::move(*atlas));
    } else {
      log_line("gfx", "WARNING: atlas '{}' skipped: {}", name, atlas.error());
    }
  }
  return atlases;
}

Catalog discover_animations(const AtlasSet& atlases) {
  Catalog catalog;
  for (const auto& [name, atlas] : atlases) {
    for (const auto& frame : atlas.frames) catalog.add_frame(name, frame.first);
  }
  return catalog;
}

void log_summary(const fs::path& root) {
  auto names = art.atlases.keys();
  std::ranges::sort(names);
  log_line("gfx", R"(fancy graphics: assets={} atlases=["{}"] animations={} portraits={})", root.string(),
           fmt::join(names, R"(", ")"), art.catalog.size(), art.portraits.size());
}

std::optional<Picture> find_picture(const Pictures& pictures, std::string_view name) {
  const auto found = pictures.find(name);
  return found == pictures.end() ? std::nullopt : std::optional(found->second.picture());
}

std::optional<Picture> numbered_frame(std::string_view animation, std::optional<std::uint64_t> index) {
  const AnimInfo* info = art.catalog.find(animation);
  if (!info || !index) return std::nullopt;
  fmt::memory_buffer name;
  fmt::format_to(std::back_inserter(name), "{}_{}", animation, *index);
  return atlas_frame(info->atlas, {name.data(), name.size()});
}

}  // namespace

GraphicsMode init(const std::optional<std::string>& assets, std::optional<GraphicsMode> wanted) {
  unload();
  if (wanted == GraphicsMode::Simple) {
    log_line("gfx", "graphics=simple (flag) — sprite atlases not loaded");
    return GraphicsMode::Simple;
  }
  const auto root = resolve_asset_root(assets);
  if (!root) {
    log_line("gfx", "WARNING: no assets/ dir found (searched cwd + exe ancestors{}) — falling back to simple graphics",
             assets ? ", --assets" : "");
    return GraphicsMode::Simple;
  }
  const fs::path sprites = *root / "sprites";
  AtlasSet atlases = load_atlases(sprites);
  if (!atlases.contains(kRequiredAtlas)) {
    log_line("gfx", "WARNING: no usable atlases under {} — falling back to simple graphics", sprites.string());
    return GraphicsMode::Simple;
  }
  art.catalog = discover_animations(atlases);
  art.atlases = std::move(atlases);
  art.portraits = load_portraits(sprites / "portraits");
  art.props = load_portraits(sprites / "props");
  art.menu = load_portraits(*root / "menu");
  art.menu_frames = load_menu_frames(*root / "menu" / "rooftop_seq");
  log_summary(*root);
  return GraphicsMode::Fancy;
}

void unload() { art = {}; }

bool has_art() { return !art.atlases.empty(); }
bool has_atlas(std::string_view name) { return art.atlases.contains(name); }

std::optional<Picture> portrait(std::string_view key) { return find_picture(art.portraits, key); }
std::optional<Picture> prop(std::string_view name) { return find_picture(art.props, name); }
std::optional<Picture> menu_picture(std::string_view name) { return find_picture(art.menu, name); }
std::span<const OwnedTexture> menu_frames() { return art.menu_frames; }

std::optional<Picture> atlas_frame(std::string_view atlas, std::string_view frame) {
  const Atlas* found = art.atlases.find(atlas);
  return found ? found->frame(frame) : std::nullopt;
}

bool tile_atlas_frame(std::string_view atlas, std::string_view frame, Rect area, Color tint) {
  const auto picture = atlas_frame(atlas, frame);
  if (!picture || picture->source.width < 1.0 || picture->source.height < 1.0) return false;
  if (area.width <= 0.0 || area.height <= 0.0) return false;
  for_each_tile(area, picture->source.size(),
                [&](const Tile& tile) { draw_picture(picture->top_left(tile.share), tile.rect, tint); });
  return true;
}

std::optional<Picture> sprite_frame(std::string_view animation, double time_ms) {
  return numbered_frame(animation, art.catalog.frame_at_time(animation, time_ms));
}

std::optional<Picture> sprite_frame_at_progress(std::string_view animation, double progress) {
  return numbered_frame(animation, art.catalog.frame_at_progress(animation, progress));
}

std::optional<Picture> sprite_frame_windowed(std::string_view animation, const FrameWindow& window, double time_ms) {
  const AnimInfo* info = art.catalog.find(animation);
  const std::uint64_t count = window.count;
  if (!info || count == 0 || info->frames < window.first + count) return sprite_frame(animation, time_ms);
  const auto played = saturating_cast<std::uint64_t>(time_ms / 1000.0 * window.loop_fps.value_or(info->fps));
  return numbered_frame(animation, window.first + (window.loop_fps ? played % count : std::min(played, count - 1)));
}

std::string_view character_for_unit_stage(std::string_view unit_class, const std::optional<std::string>& form,
                                          std::optional<std::uint8_t> strip_stage) {
  constexpr std::array<std::string_view, 4> kAssassinStages{"assassin", "assassin_s1", "assassin_s2", "assassin_s3"};
  if (unit_class == "vampire") return form == "true" ? "vampire" : "vampire_girl";
  if (unit_class == "operator") return form == "form" && has_atlas("maid_form") ? "maid_form" : "maid";
  if (unit_class == "dictator" && form == "whip") return "dictator_whip";
  if (unit_class == "assassin" && strip_stage && *strip_stage < kAssassinStages.size()) {
    return kAssassinStages[*strip_stage];
  }
  return unit_class;
}

std::string_view character_for_fighter(const std::optional<std::string>& name, std::string_view role) {
  static constexpr NamedRow<std::string_view> kArt[] = {{"Eye", "eye"},
                                                        {"The Eye", "eye"},
                                                        {"Sentry", "eye"},
                                                        {"Fang", "fang"},
                                                        {"The Fang", "fang"},
                                                        {"Veil", "veil"},
                                                        {"The Veil", "veil"},
                                                        {"Bloom", "bloom"},
                                                        {"The Bloom", "bloom"},
                                                        {"Warden", "warden"},
                                                        {"The Warden", "warden"},
                                                        {"Whisper", "whisper"},
                                                        {"The Whisper", "whisper"},
                                                        {"Sovereign", "sovereign"},
                                                        {"The Sovereign", "sovereign"},
                                                        {"Soldier", "soldier"},
                                                        {"Hollow", "hollow"},
                                                        {"The Hollow", "hollow"},
                                                        {"Guard", "hollow"},
                                                        {"Dummy", "hollow"},
                                                        {"Training Dummy", "hollow"}};
  const std::string_view by_role = role == "boss" ? "warden" : "hollow";
  return name ? look_up(kArt, *name).value_or(by_role) : by_role;
}

std::string select_portrait_key(std::string_view id, PortraitLook look) {
  const bool queen = look == PortraitLook::Alternate && id == "assassin";
  return fmt::format("portrait_{}_{}", id == "operator" ? "maid" : id, queen ? "queen" : "select");
}

}  // namespace client::gfx
