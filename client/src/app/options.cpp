#include "client/src/app/options.hpp"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "client/src/lists.hpp"
#include "client/src/net/url.hpp"
#include "client/src/text.hpp"
#include "protocol/src/wire.hpp"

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

// `value` is an optional or an expected.
bool store(auto& member, auto value) {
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

// A flag that takes the next argument: what the usage calls its value, how it is stored, and what is said of a value
// that it refuses.
struct ValueFlag {
  std::string_view name;
  std::string_view takes;  // completes "--volume takes ..."
  bool (*apply)(Options&, std::string_view);
  std::string (*refused)(std::string_view) = quoted_argument;  // completes "--volume takes ..., not ..."
};

using game::json::enum_from_name;
constexpr NamedRow<gfx::GraphicsMode> kGraphics[] = {{"simple", gfx::GraphicsMode::Simple},
                                                     {"fancy", gfx::GraphicsMode::Fancy}};
constexpr NamedRow<PracticeLayout> kMockups[] = {{"akiba", PracticeLayout::AkibaMockup}};

std::optional<std::string> text(std::string_view value) { return std::string(value); }

// The connections follow the server's address with their own path and query, so it may end in a path but not a query.
std::expected<std::string, std::string> server_address(std::string_view value) {
  auto url = parse_websocket_url(value);
  if (!url) return std::unexpected(std::move(url.error()));
  if (url->target.contains('?')) return std::unexpected("the address holds a query");
  return std::string(value);
}

std::string refused_address(std::string_view value) {
  const auto read = server_address(value);
  return fmt::format("{}: {}", quoted_argument(value), read ? "" : read.error());
}

// A pipe or a device would keep the dump waiting for a reader, or take it nowhere.
std::optional<std::string> dump_target(std::string_view path) {
  std::error_code unknown;
  const std::filesystem::file_type type = std::filesystem::status(path, unknown).type();
  if (type == std::filesystem::file_type::regular || type == std::filesystem::file_type::not_found) return text(path);
  // What cannot be looked at is left to the opening, which says why.
  if (type == std::filesystem::file_type::none) return text(path);
  return std::nullopt;
}

bool fits_in_an_id(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

std::string cleaned(std::string_view name) {
  std::string kept(name);
  std::erase_if(kept, [](char c) { return !fits_in_an_id(c); });
  return kept;
}

// The player id, and a solo room's code made from it, go back to the servers, which read neither beyond the bound on
// ids. After the cleaned name the id has "-", the process id, "-" and the time, which are longest for the largest
// process id and a time of five digits.
constexpr std::int64_t kTimeModulus = 100000;  // ms, so the time has five digits at most
constexpr std::size_t kLongestIdTail = 1 + (std::numeric_limits<pid_t>::digits10 + 1) + 1 + 5;
constexpr std::size_t kLongestCleanedName =
    protocol::kLongestId.bytes - kLongestIdTail - std::max(kCampaignRoomPrefix.size(), kPracticeRoomPrefix.size());
static_assert(kLongestCleanedName == 8166, "kName gives the longest name");
constexpr std::string_view kName = R"(a name with at most 8166 ASCII letters, digits, "-" and "_")";

std::optional<std::string> player_name(std::string_view name) {
  if (cleaned(name).size() > kLongestCleanedName) return std::nullopt;
  return std::string(name);
}

// A name that is refused is thousands of characters long.
std::string refused_name(std::string_view name) {
  return fmt::format("one of {} bytes with {} of them: {}", name.size(), cleaned(name).size(), quoted_start(name));
}

constexpr std::string_view kMilliseconds = "a number of milliseconds, 0 or more";
constexpr std::string_view kDegrees = "a number of degrees";

constexpr ValueFlag kValueFlags[] = {
    {"--server", "a ws:// or wss:// address of a host, with a port and a path if need be",
     [](Options& o, std::string_view v) { return store(o.online.server, server_address(v)); }, refused_address},
    {"--name", kName, [](Options& o, std::string_view v) { return store(o.name, player_name(v)); }, refused_name},
    {"--script", "a file path", [](Options& o, std::string_view v) { return store(o.script, text(v)); }},
    {"--dump-state", "a regular file or a new one",
     [](Options& o, std::string_view v) { return store(o.dump_state, dump_target(v)); }},
    {"--assets", "a folder", [](Options& o, std::string_view v) { return store(o.assets, text(v)); }},
    {"--run-for-ms", kMilliseconds, [](Options& o, std::string_view v) { return store(o.run_for_ms, number(v, 0.0)); }},
    {"--screenshot-every-ms", kMilliseconds,
     [](Options& o, std::string_view v) { return store(o.screenshot_every_ms, number(v, 0.0)); }},
    {"--fake-latency", kMilliseconds,
     [](Options& o, std::string_view v) { return store(o.online.latency.round_trip_ms, number(v, 0.0)); }},
    {"--fake-jitter", kMilliseconds,
     [](Options& o, std::string_view v) { return store(o.online.latency.jitter_ms, number(v, 0.0)); }},
    {"--graphics", "simple or fancy",
     [](Options& o, std::string_view v) { return store(o.graphics, look_up(kGraphics, v)); }},
    {"--mockup", "akiba", [](Options& o, std::string_view v) { return store(o.practice, look_up(kMockups, v)); }},
    {"--render3d", "off, iso or tps",
     [](Options& o, std::string_view v) { return store(o.render3d, enum_from_name<Render3d>(v)); }},
    {"--theme", "dungeon, shibuya or akihabara",
     [](Options& o, std::string_view v) { return store(o.theme, enum_from_name<MapTheme>(v)); }},
    {"--pitch", kDegrees, [](Options& o, std::string_view v) { return store(o.iso_pitch_deg, number(v)); }},
    {"--tps-pitch", kDegrees, [](Options& o, std::string_view v) { return store(o.tps_pitch_deg, number(v)); }},
    {"--view-height", "a number", [](Options& o, std::string_view v) { return store(o.iso_view_height, number(v)); }},
    {"--yaw", kDegrees, [](Options& o, std::string_view v) { return store(o.iso_yaw_deg, number(v)); }},
    {"--volume", "a number from 0 to 100",
     [](Options& o, std::string_view v) { return store(o.volume, number(v, 0.0, 100.0)); }},
};

}  // namespace

std::expected<Options, std::string> parse_options(std::span<const std::string_view> arguments) {
  Options options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view flag = arguments[i];
    if (apply_switch(options, flag)) continue;
    const ValueFlag* value_flag = find_by(kValueFlags, &ValueFlag::name, flag);
    if (!value_flag) return std::unexpected("");
    if (++i == arguments.size()) return std::unexpected(fmt::format("{} takes {}", flag, value_flag->takes));
    if (!value_flag->apply(options, arguments[i])) {
      return std::unexpected(
          fmt::format("{} takes {}, not {}", flag, value_flag->takes, value_flag->refused(arguments[i])));
    }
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

std::string make_player_id(std::string_view name, pid_t process, std::chrono::milliseconds since_epoch) {
  using namespace std::chrono_literals;
  return fmt::format("{}-{}-{}", cleaned(name), process, std::max(since_epoch, 0ms).count() % kTimeModulus);
}

std::string make_player_id(std::string_view name) {
  using namespace std::chrono;
  return make_player_id(name, getpid(), duration_cast<milliseconds>(system_clock::now().time_since_epoch()));
}

}  // namespace client
