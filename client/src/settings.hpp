// The user's stored settings. What is in force may differ: the command line overrides them without being saved.
#pragma once

#include "client/src/files.hpp"
#include "client/src/view.hpp"

namespace client {

struct Settings {
  static constexpr double kLoudest = 100.0;

  Render3d render3d = Render3d::Tps;
  MapTheme theme = MapTheme::Shibuya;
  bool fullscreen = false;
  double volume = kLoudest;  // 0 to 100, like the other two
  double music_volume = kLoudest;
  double sfx_volume = kLoudest;

  // A member that the file lacks or that does not read keeps its default; all are defaults without a readable file.
  static Settings load(const UserFiles& files);
  Outcome save(const UserFiles& files) const;
  // Why the settings hold what none may, if they do: a volume outside 0 to 100.
  std::optional<std::string> invalid_value() const;

  bool operator==(const Settings&) const = default;
  static void describe(auto& table) {
    table.record("Settings");
    table.defaulted("render3d", &Settings::render3d);
    table.defaulted("theme", &Settings::theme);
    table.defaulted("fullscreen", &Settings::fullscreen);
    table.defaulted("volume", &Settings::volume);
    table.defaulted("musicVolume", &Settings::music_volume);
    table.defaulted("sfxVolume", &Settings::sfx_volume);
  }
};

}  // namespace client
