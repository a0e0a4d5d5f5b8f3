// The area blasts of grenades, semtex, C4, orbital strikes and seismic eruptions.
#pragma once

#include <cstdint>

#include "game/src/simulation/battle.hpp"

namespace game::simulation {

// A semtex blast also clears away every stuck charge.
enum class BlastKind : std::uint8_t { Plain, Semtex };

struct Blast {
  Point center{};
  double radius = 0.0;
  double damage = 0.0;
  double stun_ms = 0.0;
};

// When the owner has a grenade rolling, the blast is centred on that grenade and uses it up.
void execute_detonation(Battle& battle, std::string_view owner_id, BlastKind kind, Blast blast);

// C4 spares no teammate, and no shadow guards against it.
void blast_c4(Battle& battle, std::string_view owner_id, const C4Detonation& charge);

}  // namespace game::simulation
