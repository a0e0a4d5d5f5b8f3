#include "client/src/scenes/battle/environment/proctex.hpp"

#include <rlgl.h>

#include <algorithm>
#include <cstdlib>

#include "client/src/asset_search.hpp"
#include "client/src/gfx/atlas.hpp"
#include "client/src/gfx/picture_file.hpp"
#include "client/src/gfx/renderer.hpp"
#include "client/src/log.hpp"
#include "client/src/scenes/battle/environment/light_map.hpp"
#include "client/src/scenes/battle/environment/textures/recipes.hpp"

namespace client::scenes::battle::proctex {
namespace {

gfx::NameMap<std::optional<Texture2D>>& cache() {
  static gfx::NameMap<std::optional<Texture2D>> textures;
  return textures;
}

// The shares of the picture budget that the textures from files hold; given back with them by `unload_all`.
std::vector<gfx::PictureCharge>& charges() {
  static std::vector<gfx::PictureCharge> held;
  return held;
}

std::optional<Texture2D> upload(const void* rgba, int width, int height, int wrap) {
  constexpr int kFormat = PIXELFORMAT_UNCOMPRESSED_R8G8B8A8;
  constexpr int kAnisotropy = 8;
  Texture2D texture{rlLoadTexture(rgba, width, height, kFormat, 1), width, height, 1, kFormat};
  if (texture.id == 0) return std::nullopt;
  rlTextureParameters(texture.id, RL_TEXTURE_WRAP_S, wrap);
  rlTextureParameters(texture.id, RL_TEXTURE_WRAP_T, wrap);
  rlGenTextureMipmaps(texture.id, width, height, kFormat, &texture.mipmaps);
  rlTextureParameters(texture.id, RL_TEXTURE_MIN_FILTER, RL_TEXTURE_FILTER_MIP_LINEAR);
  rlTextureParameters(texture.id, RL_TEXTURE_MAG_FILTER, RL_TEXTURE_FILTER_LINEAR);
  // A software rasteriser filters anisotropically at more than the cost of all the rest of a city frame.
  if (!gfx::draws_in_software()) rlTextureParameters(texture.id, RL_TEXTURE_FILTER_ANISOTROPIC, kAnisotropy);
  return texture;
}

std::optional<std::filesystem::path> find_override(std::string_view name) {
  std::vector<std::filesystem::path> roots = nearby_asset_folders();
  if (const char* chosen = std::getenv("VESKAR_ASSETS")) roots.insert(roots.begin(), chosen);
  for (const std::filesystem::path& root : roots) {
    std::filesystem::path file = root / "tex" / fmt::format("{}.png", name);
    if (std::error_code ignored; std::filesystem::is_regular_file(file, ignored)) return file;
  }
  return std::nullopt;
}

std::optional<Texture2D> load_override(std::string_view name, Override rule) {
  const auto file = rule == Override::Never ? std::nullopt : find_override(name);
  if (!file) return std::nullopt;

  std::optional<Texture2D> texture;
  // Empty for a picture that does not decode; otherwise why the file was not decoded at all.
  std::string refused;
  if (auto loaded = gfx::load_image(*file, "", gfx::Mipmaps::Generated, gfx::Channels::Rgba)) {
    Image& image = loaded->image;
    if (image.width > 0 && image.height > 0) {
      texture = upload(image.data, image.width, image.height,
                       rule == Override::Mirrored ? RL_TEXTURE_WRAP_MIRROR_REPEAT : RL_TEXTURE_WRAP_CLAMP);
    }
    UnloadImage(image);
    if (texture) {
      loaded->charge.settle();
      charges().push_back(std::move(loaded->charge));
    }
  } else {
    refused = std::move(loaded.error());
  }

  if (texture) {
    log_line("proctex", "{} ← {}", name, file->string());
  } else {
    log_line("proctex", "WARNING: {} failed to load{} — falling back to procedural", file->string(),
             refused.empty() ? "" : fmt::format(" ({})", refused));
  }
  return texture;
}

std::optional<Texture2D> build(std::string_view name) {
  const auto* recipe = std::ranges::find(kRecipes, name, &Recipe::name);
  if (recipe == kRecipes.end()) return load_override(name, Override::Clamped);
  if (const auto from_file = load_override(name, recipe->file)) return from_file;
  const Canvas canvas = recipe->paint();
  return upload(canvas.pixels().data(), canvas.width(), canvas.height(),
                recipe->wrap == Wrap::Repeat ? RL_TEXTURE_WRAP_REPEAT : RL_TEXTURE_WRAP_CLAMP);
}

}  // namespace

std::optional<Texture2D> texture(std::string_view name) {
  const auto known = cache().find(name);
  return known != cache().end() ? known->second : cache().emplace(name, build(name)).first->second;
}

unsigned white() { return texture("white").value_or(Texture2D{}).id; }

void unload_all() {
  for (const auto& [name, built] : cache()) {
    if (built) rlUnloadTexture(built->id);
  }
  cache().clear();
  charges().clear();
  release_light_maps();
}

}  // namespace client::scenes::battle::proctex
