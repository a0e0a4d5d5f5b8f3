// The blasts of the maid form's rockets.
#pragma once

namespace game::simulation {

struct Battle;

// Upkeep: a rocket bursts near an opponent, inside a fixed obstacle or barrier, or at the arena's edge.
void detonate_maid_rockets(Battle& battle);

}  // namespace game::simulation
