// The campaign round that the test server plays.
#pragma once

#include "game/src/types/battle.hpp"

namespace client::test {

// Three small rooms in a row, joined by wide doorways: team A's "r1_0", the neutral "r1_1" and team B's "r1_2".
game::types::BattleConfig make_campaign_config(const std::vector<game::types::BattleUnitConfig>& team_a,
                                               const std::vector<game::types::BattleUnitConfig>& team_b);

}  // namespace client::test
