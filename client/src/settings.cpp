#include "client/src/settings.hpp"

#include "game/src/json/value.hpp"

namespace client {
namespace {
constexpr std::string_view kSettingsFile = "settings.json";
}

Settings Settings::load(const UserFiles& files) {
  return files.load<Settings>(kSettingsFile, "settings").value_or(Settings{});
}

std::optional<std::string> Settings::invalid_value() const {
  for (const double level : {volume, music_volume, sfx_volume}) {
    if (!(level >= 0.0 && level <= kLoudest)) {
      return fmt::format("invalid value: {}, expected a number from 0 to {}", level, kLoudest);
    }
  }
  return std::nullopt;
}

Outcome Settings::save(const UserFiles& files) const {
  return files.save(kSettingsFile, game::json::write_pretty(game::json::to_value(*this)));
}

}  // namespace client
