// A series of campaign rounds against the computer, with upgrades between them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/src/json/schema.hpp"

namespace client {

enum class Difficulty : std::uint8_t { Easy, Normal, Hard };
constexpr auto enum_names(Difficulty) { return game::json::names("easy", "normal", "hard"); }

enum class RunPhase : std::uint8_t { RoomSelect, Battle, Upgrade };
constexpr auto enum_names(RunPhase) { return game::json::names("ROOM SELECT", "BATTLE", "UPGRADE"); }

struct CampaignRun {
  static constexpr double kUpgradePhaseMs = 90000.0;

  Difficulty difficulty = Difficulty::Normal;
  std::optional<double> score_to_win;
  std::optional<std::string> ai_class;                 // none: the server picks
  std::optional<std::vector<std::string>> ai_classes;  // two against two: first foe, second foe, ally
  bool is_2v2 = false;
  bool placement = false;  // rounds begin with placing room cards

  std::uint32_t rounds = 1;
  std::uint32_t round = 1;  // counted from 1
  std::uint32_t won = 0;
  std::uint32_t lost = 0;
  RunPhase phase = RunPhase::Battle;
  std::optional<double> deadline;  // app time at which the phase ends by itself
  bool finished = false;           // decided outright, whatever rounds were left

  bool operator==(const CampaignRun&) const = default;

  bool has_next_round() const { return !finished && round < rounds; }
  void enter_phase(RunPhase next, std::optional<double> ends_at = std::nullopt) {
    phase = next;
    deadline = ends_at;
  }

  // "ROUND 2/9  (won 1 - lost 0)"
  std::string label() const;
  // "ROUND 2/9  -  UPGRADE  -  42s"
  std::string phase_header(double now) const;
};

}  // namespace client
