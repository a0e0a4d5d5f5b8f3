// The knife that the assassin and the agent throw, and teleport to when they press again.
#pragma once

#include "game/src/simulation/battle.hpp"

namespace game::simulation {

inline constexpr double kKnifeStrikeDamage = 60.0;
inline constexpr double kKnifeMissRecoveryMs = 700.0;

// `knives` is the thrower's class's map in the battle's state.
using Knives = OrderedMap<KnifeInFlight>;

// Adds the round and its record, with the move's speed and damage: 650 and 0 where it names none.
void throw_knife(Battle& battle, Knives& knives, std::string_view unit_id, const SpecialMoveDef& def, Point origin,
                 double angle);

// Takes the unit's knife off the field, moves the unit there and gives that point. The unit must have a knife.
Point teleport_to_knife(Battle& battle, Knives& knives, std::string_view unit_id);

// Strikes the nearest fighter or PvP player in reach of `at`, teammate or not. False on a miss.
bool strike_at_knife(Battle& battle, std::string_view unit_id, Point at);

// Upkeep: follows each knife's round, lands it, and lets it vanish from the ground.
void update_knives(Battle& battle, Knives& knives);

}  // namespace game::simulation
