#include "client/src/settings.hpp"

#include "game/src/json/value.hpp"

namespace client {
namespace {
constexpr std::string_view kSettingsFile = "settings.json";
}

Settings Settings::load(const UserFiles& files) {
  return files.load<Settings>(kSettingsFile, "settings").value_or(Settings{});
}

Outcome Settings::save(const UserFiles& files) const {
  return files.save(kSettingsFile, game::json::write_pretty(game::json::to_value(*this)));
}

}  // namespace client
