// What a player-side round does to whom it touches. Used by the round update alone.
#pragma once

#include "game/src/simulation/battle.hpp"

namespace game::simulation {

// Tests the round against the enemy fighters and then, if it flies on, against opposing players.
void resolve_round_hits(Battle& battle, FriendlyProjectile& round);

inline bool is_explosive(const FriendlyProjectile& round) { return round.aoe_radius.value_or(0.0) != 0.0; }
// Hurts every enemy fighter within the round's blast radius. Players are never hurt by it.
void explode(Battle& battle, const FriendlyProjectile& round);

}  // namespace game::simulation
