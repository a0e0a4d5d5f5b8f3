// The command line.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "client/src/gfx/gfx.hpp"
#include "client/src/shared.hpp"

namespace client {

struct Options {
  OnlineOptions online;
  std::string name = "player";
  std::optional<PracticeLayout> practice;  // start in a practice battle, not the intro

  bool headless = false;
  double run_for_ms = 60000.0;  // of a headless run
  std::optional<std::string> script;
  std::optional<std::string> dump_state;
  std::optional<double> screenshot_every_ms;

  std::optional<gfx::GraphicsMode> graphics;
  std::optional<std::string> assets;
  bool mute = false;
  bool log_audio = false;

  // Overrides for this run only.
  std::optional<Render3d> render3d;
  std::optional<MapTheme> theme;
  std::optional<double> iso_pitch_deg;
  std::optional<double> iso_yaw_deg;
  std::optional<double> iso_view_height;
  std::optional<double> tps_pitch_deg;
  std::optional<double> volume;  // 0 to 100
};

// Takes the arguments after the program's name. For a missing or bad value the error names the flag and what it takes;
// for an unknown flag or a call for help it is empty. Either way the usage is to follow.
std::expected<Options, std::string> parse_options(std::span<const std::string_view> arguments);
std::string usage_text();

// The name, cleaned so that it is safe in a URL, with the process and the time to tell two players of one name apart.
std::string make_player_id(std::string_view name);
std::string make_player_id(std::string_view name, pid_t process, std::chrono::milliseconds since_epoch);

}  // namespace client
