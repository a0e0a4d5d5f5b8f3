#include "client/src/app/options.hpp"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "client/src/lists.hpp"

namespace client {
namespace {

constexpr double kLargest = std::numeric_limits<double>::max();

std::optional<double> number(std::string_view text, double low = -kLargest, double high = kLargest) {
  const std::string terminated(text);
  char* end = nullptr;
  const double value = std::strtod(terminated.c_str(), &end);
  if (text.empty() || *end != '\0' || !(value >= low && value <= high)) return std::nullopt;
  return value;
}

template <class Value>
bool store(auto& member, std::optional<Value> value) {
  if (value) member = std::move(*value);
  return value.has_value();
}

bool apply_switch(Options& options, std::string_view flag) {
  const auto sets = [&](std::string_view name, auto& member, auto value) {
    return flag == name && store(member, std::optional(value));
  };
  return sets("--headless", options.headless, true) || sets("--mute", options.mute, true) ||
         sets("--log-audio", options.log_audio, true) || sets("--predict", options.online.predict, true) ||
         sets("--no-predict", options.online.predict, false) || sets("--thin", options.online.predict, false) ||
         sets("--no-interp", options.online.interpolation, Interpolation::Off) ||
         sets("--practice", options.practice, options.practice.value_or(PracticeLayout::OpenArena));
}

bool apply_value(Options& options, std::string_view flag, std::string_view value) {
  using game::json::enum_from_name;
  static constexpr NamedRow<gfx::GraphicsMode> kGraphics[] = {{"simple", gfx::GraphicsMode::Simple},
                                                              {"fancy", gfx::GraphicsMode::Fancy}};
  static constexpr NamedRow<PracticeLayout> kMockups[] = {{"akiba", PracticeLayout::AkibaMockup}};
  const std::optional text{std::string(value)};

  if (flag == "--server") return store(options.online.server, text);
  if (flag == "--name") return store(options.name, text);
  if (flag == "--script") return store(options.script, text);
  if (flag == "--dump-state") return store(options.dump_state, text);
  if (flag == "--assets") return store(options.assets, text);
  if (flag == "--run-for-ms") return store(options.run_for_ms, number(value, 0.0));
  if (flag == "--screenshot-every-ms") return store(options.screenshot_every_ms, number(value, 0.0));
  if (flag == "--fake-latency") return store(options.online.latency.round_trip_ms, number(value, 0.0));
  if (flag == "--fake-jitter") return store(options.online.latency.jitter_ms, number(value, 0.0));
  if (flag == "--graphics") return store(options.graphics, look_up(kGraphics, value));
  if (flag == "--mockup") return store(options.practice, look_up(kMockups, value));
  if (flag == "--render3d") return store(options.render3d, enum_from_name<Render3d>(value));
  if (flag == "--theme") return store(options.theme, enum_from_name<MapTheme>(value));
  if (flag == "--pitch") return store(options.iso_pitch_deg, number(value));
  if (flag == "--tps-pitch") return store(options.tps_pitch_deg, number(value));
  if (flag == "--view-height") return store(options.iso_view_height, number(value));
  if (flag == "--yaw") return store(options.iso_yaw_deg, number(value));
  if (flag == "--volume") return store(options.volume, number(value, 0.0, 100.0));
  return false;
}

bool fits_in_an_id(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

}  // namespace

std::optional<Options> parse_options(std::span<const std::string_view> arguments) {
  Options options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view flag = arguments[i];
    if (apply_switch(options, flag)) continue;
    if (++i == arguments.size() || !apply_value(options, flag, arguments[i])) return std::nullopt;
  }
  return options;
}

std::string usage_text() {
  return fmt::format(
      "usage: client [--server {}] [--name NAME] [--headless] [--script PATH] [--dump-state PATH] [--run-for-ms N] "
      "[--screenshot-every-ms N] [--thin] [--no-interp] [--practice] [--fake-latency RTT_MS] [--fake-jitter MS] "
      "[--graphics simple|fancy] [--assets DIR] [--render3d off|iso|tps] [--theme dungeon|shibuya|akihabara] "
      "[--mockup akiba] [--pitch DEG] [--tps-pitch DEG] [--view-height N] [--yaw DEG] [--volume 0-100] [--mute] "
      "[--log-audio]",
      kDefaultServer);
}

std::string make_player_id(std::string_view name) {
  using namespace std::chrono;
  std::string cleaned(name);
  std::erase_if(cleaned, [](char c) { return !fits_in_an_id(c); });
  const milliseconds since_epoch = duration_cast<milliseconds>(system_clock::now().time_since_epoch());
  return fmt::format("{}-{}-{}", cleaned, getpid(), std::max(since_epoch, 0ms).count() % 100000);
}

}  // namespace client
