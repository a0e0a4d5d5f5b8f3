// Small figures that more than one layer draws.
#pragma once

#include "client/src/scenes/battle/render/pen.hpp"

namespace client::scenes::battle {

// A name in the world, outlined so that it can be read on pale paving too.
void draw_label(std::string_view text, Vec2 at, int size, Color color);
// The witch's striped item, about 2.4 sizes wide.
void draw_panty(Vec2 centre, double size);
// With its trail behind the unit vector `heading`; `scale` is pixels per world unit.
void draw_baseball(Vec2 centre, Vec2 heading, double scale);
// Suits are 0 spade, 1 heart, 2 club, else diamond; `size` is half the height.
void draw_suit_glyph(unsigned suit, Vec2 centre, double size, Color color);
// A streak whose length follows the speed.
void draw_tracer(const Pen& pen, Vec2 at, double radius, Vec2 velocity, Color color);
// The heiress's thrown saber is this long in third person, in world units.
inline constexpr double kSaberLength = 141.75;
// What stands in for its picture.
void draw_plain_saber(const Pen& pen, Vec2 centre, Vec2 half_length, Color blade, Color shine);
// A rhombus from its two half-diagonals.
void fill_diamond(Vec2 centre, Vec2 half_long, Vec2 half_short, Color color);

}  // namespace client::scenes::battle
