// A two-against-two campaign round on a map of nine rooms, each 300 x 300, with doorways in the middle of their walls:
//
//              vault_a   lane_n
//                 |        |
//   base_a --- hall_a -- plaza -- hall_b --- base_b
//                          |        |
//                        lane_s  vault_b
//
// Each team spawns in the centre of its base, has 2000 materials and owns its base, hall and vault, which earn 20
// points a second together. The plaza is open and earns 25; the lanes cannot be owned. vault_a heals and vault_b has
// guards.
#pragma once

#include "game/src/simulation/campaign/campaign.hpp"
#include "game/tests/support/play.hpp"

namespace game::test {

inline const std::string kA1 = "a1";     // an operator
inline const std::string kA2 = "ai-a2";  // a witch
inline const std::string kB1 = "b1";     // a heiress
inline const std::string kB2 = "ai-b2";  // a dictator

// The first round, as a server would send it.
BattleConfig small_campaign(std::int32_t seed = 1);
Point room_center(std::string_view room_id);

// Walls up, everyone at their spawn, and the countdown over.
Play play_campaign(const BattleConfig& config = small_campaign());
// The sixth round, hearts bleeding, with all four players and a dozen guards in the plaza.
Play late_campaign_brawl(std::int32_t seed = 1);

}  // namespace game::test
