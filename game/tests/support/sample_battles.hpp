// Battles that between them reach as much of the rules as random play can.
#pragma once

#include "game/tests/support/random_play.hpp"

namespace game::test {

// Two heavy fighters that shoot, a wall and a patrolling block.
Play& add_hazards(Play& play);
// Every node of its tree and every special skill of its class.
void give_every_skill(Play& play, const std::string& id);

// For each class a duel with every skill and a fight against the dummy and the hazards; then two campaign rounds.
std::vector<Play> sample_battles();

}  // namespace game::test
