// The opening cuts and the title screen. Without its pictures the intro gives way to the lobby at once.
#pragma once

#include <vector>

#include "client/src/gfx/atlas.hpp"
#include "client/src/scenes/scene.hpp"

namespace client::scenes::intro {

enum class KeyframeState : std::uint8_t { NotLoaded, Loaded, Skipped };

struct IntroScene final : Scene {
  KeyframeState state = KeyframeState::NotLoaded;
  std::vector<gfx::OwnedTexture> keyframes;  // all of them, or none
  double elapsed_ms = 0.0;                   // since they were loaded
  std::optional<double> title_since_ms;
  std::uint32_t wait_frames = 0;  // updates before the loading, which a headless run never does

  std::string_view name() const override { return "Intro"; }
  audio::MusicTrack music() const override { return audio::MusicTrack::Intro; }
  void ensure_loaded(const std::optional<std::string>& assets) override;
  NextScene update(Shared& shared, SceneFrame& frame) override;
  void draw(const Shared& shared) const override;
  game::json::Value observable() const override;
};

}  // namespace client::scenes::intro
