// The steps that every class's specials have in common: looking a move up, paying for it, committing to it, and
// what its hits are worth.
#pragma once

#include <string_view>

#include "game/src/simulation/battle.hpp"

namespace game::simulation {

// A copy of the move with the unit's special skills applied.
SpecialMoveDef with_special_skills(const Battle& battle, std::string_view unit_id, SpecialMoveDef def);

// Takes the ether unless the slot is cooling down or the unit is short of it. Starts no cooldown.
bool gate_and_pay(Battle& battle, std::string_view unit_id, SpecialSlot slot, double ether_cost);

// Ends the unit's parry and block, with no block cooldown.
void drop_guard(Battle& battle, std::string_view unit_id);
// Drops guard, chain, chain damage and whiff extensions: what a unit gives up to cast.
void commit_to_special(Battle& battle, std::string_view unit_id);

// A move's damage with Glass Cannon, and the same with the build's melee bonus on top.
double with_glass_cannon(const Battle& battle, std::string_view unit_id, double damage);
double with_melee_bonuses(const Battle& battle, std::string_view unit_id, double damage);

inline constexpr double kSpecialHitstunMs = 150.0;  // on top of the move's own stun

// A special that met a guard.
struct BlockedHit {
  double chip_damage = 0.0;
  double blockstun_ms = 0.0;
};
BlockedHit blocked_hit(double damage, double block_advantage_ms);

// A victim in the air is pushed a quarter as far.
double juggled_knockback(const Battle& battle, std::string_view victim_id, double knockback);

// Ether and meter for landing a special, and for parrying one. A unit whose super buff runs gains no meter.
void reward_special_hit(Battle& battle, std::string_view unit_id, double meter);
void reward_special_parry(Battle& battle, std::string_view unit_id, Point at);

}  // namespace game::simulation
