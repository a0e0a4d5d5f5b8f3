// The parts that `draw_hud` and `draw_banners` are made of, and the style they share.
#pragma once

#include <fmt/format.h>

#include "client/src/gfx/panels.hpp"
#include "client/src/lists.hpp"
#include "client/src/scenes/battle/hud/hud.hpp"
#include "client/src/scenes/battle/lookup.hpp"
#include "client/src/scenes/battle/render/palette.hpp"

namespace client::scenes::battle::hud {

using namespace gfx;

inline constexpr Color kTrough = rgb(30, 30, 42);

constexpr Color shade(double alpha) { return rgba(0, 0, 0, alpha); }

// The opacity swings between full and `2 * base - 1`; `phase` is in radians.
inline Color pulsing(Color color, double base, double phase) {
  return faded(color, base + (1 - base) * std::sin(phase));
}
// The opacity bounces between `base` and full.
inline Color blinking(Color color, double base, double phase) {
  return faded(color, base + (1 - base) * std::fabs(std::sin(phase)));
}

// A countdown as it is shown: rounded up, and never negative.
inline double whole_seconds(double seconds) { return seconds > 0 ? std::ceil(seconds) : 0.0; }

// The city's floors are as light as the HUD's lettering, which needs something dark behind it there.
inline constexpr Color kBacking = with_alpha(kBackground, 200);
inline bool needs_backing(const View& view) {
  return !view.scene.camera.is_flat() && view.scene.theme != MapTheme::Dungeon;
}
inline void draw_backing(const View& view, Rect area) {
  if (needs_backing(view)) fill_rect(area, kBacking);
}

inline constexpr Rect kCardPanel{12, 662, 438, 58};

void draw_portraits(const View& view);
void draw_own_unit(const View& view, const ServerFrameUnit& unit);
void draw_rifle_line(const ServerFrameUnit& unit, Vec2 at);
void draw_card_panel(const ServerFrameUnit& unit, double now);
void draw_combos(const View& view);
void draw_scoreboard(const View& view);
void draw_kill_feed(const View& view);
void draw_ai_ally(const View& view);
// False when its art is missing.
bool draw_super_cutin(const SuperCutin& cutin, std::uint32_t freeze_frames_left);

}  // namespace client::scenes::battle::hud
