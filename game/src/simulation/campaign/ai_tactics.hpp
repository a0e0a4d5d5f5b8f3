// Ranks what a unit could do next in a campaign round. It only reads the battle and draws no numbers from it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "game/src/simulation/battle.hpp"
#include "game/src/types/ai_order.hpp"

namespace game::simulation {

struct ScoredPlay {
  AiOrder order{};
  std::string_view reason{};  // a fixed label
  double score = 0.0;
};

struct PlayProfile {
  std::string_view name{};
  double aggr_weight = 0.0;
  double greed_weight = 0.0;
  double obj_weight = 0.0;
};

inline constexpr PlayProfile kPartnerProfile{"partner", 0.6, 0.5, 0.8};

// Every play, best first; none for a unit that is not on the field in a domination round.
std::vector<ScoredPlay> score_plays(const Battle& battle, std::string_view unit_id, const PlayProfile& profile,
                                    std::uint32_t seed, std::uint64_t tick);
// A partner's three best plays.
std::vector<ScoredPlay> suggest_plays(const Battle& battle, std::string_view unit_id, std::uint64_t tick);

// A number in [0, 1) that depends on its arguments alone, which gives each unit a temperament of its own.
double personality_roll(std::uint32_t seed, std::uint64_t mix, std::string_view id, std::string_view label);

}  // namespace game::simulation
