// One unit placed on the screen, and the layers that dress it.
#pragma once

#include "client/src/scenes/battle/guns.hpp"
#include "client/src/scenes/battle/render/bodies.hpp"

namespace client::scenes::battle {

// The heiress takes this long to catch fire, in ms; from then on she floats.
inline constexpr double kUncrowningIgnitionMs = 900.0;

struct UnitView {
  const WorldView& view;
  const ServerFrameUnit& unit;
  Body body;
  double scale = 1.0;       // pixels per world unit where it stands
  double mark_scale = 1.0;  // of texts and markers, which shrink less with distance than bodies
  double hover = 0.0;       // the part of the body's lift that auras and bars follow, in pixels

  Vec2 lifted() const { return body.at - Vec2{0, body.lift}; }
  Vec2 hovering() const { return body.at - Vec2{0, hover}; }
};

// Auras circle the body, so each is drawn in two halves.
enum class Layer : std::uint8_t { Behind, InFront };

void draw_uncrowning_flames(const UnitView& seen, double elapsed_ms);
void draw_uncrowning_wisps(const UnitView& seen, Layer layer, double elapsed_ms);
void draw_mirror_install_aura(const UnitView& seen, Layer layer, double elapsed_ms);
// 0 until the mirror install's last seconds, 1 at its end.
double mirror_waning(double elapsed_ms);

void draw_floating_gun(const UnitView& seen, const Guns& guns);
void draw_laser_sight(const UnitView& seen, double angle);

// Bars, name, stake, purchase and knock-out marks.
void draw_overhead(const UnitView& seen);

}  // namespace client::scenes::battle
