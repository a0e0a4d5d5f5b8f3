// The five generic kinds of special. The move comes from the move table and is already edited and paid for.
// A move that a kind does not know does nothing, except that any melee move can swing.
#pragma once

#include "game/src/simulation/battle.hpp"

namespace game::simulation {

struct SpecialCast {
  std::string unit_id{};
  SpecialMoveDef def{};
  Point origin{};  // the caster's position at the press
  Point aim{};

  double angle() const { return angle_to(origin, aim); }
};

void execute_special_melee(Battle& battle, const SpecialCast& cast);
void execute_special_projectile(Battle& battle, const SpecialCast& cast);
void execute_special_placement(Battle& battle, const SpecialCast& cast);
void execute_special_movement(Battle& battle, const SpecialCast& cast);
void execute_special_grab(Battle& battle, const SpecialCast& cast);

}  // namespace game::simulation
