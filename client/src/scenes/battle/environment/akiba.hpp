// The akihabara theme: a district of shops under a train viaduct, its paving and its walls of signs and screens.
#pragma once

#include <cstdint>
#include <vector>

#include "client/src/scenes/battle/environment/dress.hpp"

namespace client::scenes::battle::akiba {

enum class PieceKind : std::uint8_t { Building, Pillar, Deck, Pole, Vending };

inline constexpr double kPavingTile = 190.0;
inline constexpr double kPillarSpacing = 150.0;
inline constexpr double kPillarWidth = 30.0;

struct DistrictPiece {
  PieceKind kind = PieceKind::Building;
  Rect ground;
  double height = 0.0;
  double bottom = 0.0;
  std::size_t row = 0;  // 0 is the closest
  bool side = false;    // looks along x, not toward +z
  bool dark = false;

  bool operator==(const DistrictPiece&) const = default;
  double top() const { return bottom + height; }
  bool is_lit_building() const { return kind == PieceKind::Building && !dark; }
  bool is_shop() const { return is_lit_building() && row == 0; }
};

// The viaduct's deck comes first; poles follow one another along each line.
std::vector<DistrictPiece> layout(Rect bounds);

void draw_district(const Persp& persp, Rect bounds);
bool draw_paving(dress::Room room, Rect ground, double level);
void draw_barrier_signs(std::span<const Box> barriers, std::uint8_t alpha);

}  // namespace client::scenes::battle::akiba
