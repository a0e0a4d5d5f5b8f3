#include "client/src/scenes/intro/intro_scene.hpp"

#include "client/src/gfx/picture_file.hpp"
#include "client/src/log.hpp"
#include "client/src/scenes/intro/timeline.hpp"

namespace client::scenes::intro {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kLongestWaitFrames = 2;

std::optional<fs::path> find_pictures(const std::optional<std::string>& assets) {
  std::vector<fs::path> roots{"assets", "../assets", "../../assets",
                              fs::path(GetApplicationDirectory()) / "../../../assets"};
  if (assets) roots = {*assets};
  for (const fs::path& root : roots) {
    if (std::error_code ignored; fs::is_directory(root / "intro", ignored)) return root / "intro";
  }
  log_line("intro", "assets/intro not found near cwd or exe — skipping intro");
  return std::nullopt;
}

// None unless all of them load.
std::vector<gfx::OwnedTexture> load_keyframes(const fs::path& folder) {
  std::vector<gfx::OwnedTexture> keyframes;
  for (const IntroCut& cut : kCuts) {
    for (std::size_t i = 0; i < kKeyframesPerCut; ++i) {
      const std::string file = folder / fmt::format("{}_f{}.png", cut.name, i);
      auto texture = gfx::load_texture(file, "failed to load the texture", gfx::Mipmaps::None);
      if (texture) {
        keyframes.push_back(std::move(*texture));
        continue;
      }
      log_line("intro", "load {0} failed: {1}.\npath: {0} — skipping intro", file, texture.error());
      return {};
    }
  }
  log_line("intro", "{} keyframes loaded from {} ({}bpm, {} cuts)", kKeyframes, folder.string(), kBeatsPerMinute,
           kCuts.size());
  return keyframes;
}

}  // namespace

void IntroScene::ensure_loaded(const std::optional<std::string>& assets) {
  if (state != KeyframeState::NotLoaded) return;
  if (const std::optional<fs::path> folder = find_pictures(assets)) keyframes = load_keyframes(*folder);
  state = keyframes.empty() ? KeyframeState::Skipped : KeyframeState::Loaded;
}

NextScene IntroScene::update(Shared&, SceneFrame& frame) {
  if (state == KeyframeState::NotLoaded && ++wait_frames <= kLongestWaitFrames) return nullptr;
  if (state != KeyframeState::Loaded) return make_lobby();

  elapsed_ms += frame.dt;
  const bool pressed = frame.input.any_pressed() || frame.input.left_pressed;
  if (title_since_ms) {
    if (!pressed) return nullptr;
    log_line("intro", "title dismissed");
    return make_lobby();
  }
  if (pressed) {
    log_line("intro", "cuts skipped by input — title screen");
    elapsed_ms = std::max(elapsed_ms, kSkipToMs);
  }
  if (elapsed_ms >= kTitleAtMs) title_since_ms = elapsed_ms;
  return nullptr;
}

game::json::Value IntroScene::observable() const {
  return {{"introElapsedMs", std::round(elapsed_ms)},
          {"introFrame", keyframe_at(elapsed_ms)},
          {"introPhase", title_since_ms ? "title" : "cuts"}};
}

}  // namespace client::scenes::intro

client::scenes::NextScene client::scenes::make_intro() { return std::make_unique<intro::IntroScene>(); }
