#include "client/src/scenes/battle/environment/dress.hpp"

#include "client/src/scenes/battle/environment/akiba.hpp"
#include "client/src/scenes/battle/environment/city.hpp"
#include "client/src/scenes/battle/environment/proctex.hpp"
#include "client/src/scenes/battle/environment/scenery.hpp"

namespace client::scenes::battle::dress {
namespace {

bool is_dressed(MapTheme theme, Rect place) { return theme != MapTheme::Dungeon && is_dressable(place); }

void draw_night_sky() {
  if (const auto picture = proctex::texture("sky")) {
    gfx::draw_picture(gfx::Picture::whole(*picture), kScreen);
  } else {
    gfx::fill_gradient_down(kScreen, gfx::rgb(7, 8, 20), kNightHorizon);
  }
}

void draw_dusk_sky() {
  constexpr int kSeam = 441;
  constexpr Color kViolet = gfx::rgb(51, 36, 94);
  gfx::fill_gradient_down({0, 0, kScreenWidth, kSeam}, gfx::rgb(10, 13, 38), kViolet);
  gfx::fill_gradient_down({0, kSeam, kScreenWidth, kScreenHeight - kSeam}, kViolet, kDuskHorizon);
}

void draw_street(std::string_view surface, Rect ground, double level, double tile, Color tint) {
  constexpr double kBelowRooms = 0.15;
  if (const auto texture = proctex::texture(surface)) draw_ground(texture->id, ground, level - kBelowRooms, tile, tint);
}

// Pools take the four edges in turn.
Vec2 edge_point(Rect bounds, unsigned index, Scatter scatter) {
  const bool is_far = (index & 2) != 0;
  if (index % 2 == 0) return {bounds.x + scatter.fraction(0) * bounds.width, is_far ? bounds.bottom() : bounds.y};
  return {is_far ? bounds.right() : bounds.x, bounds.y + scatter.fraction(8) * bounds.height};
}

void draw_neon_spill(const Lights& lights, Rect bounds, double level) {
  for (unsigned i = 0; i < 22; ++i) {
    const Scatter scatter = scatter_hash(0x5B111, i, 0);
    lights.pool(edge_point(bounds, i, scatter), 60 + 140 * scatter.fraction(20),
                gfx::with_alpha(scatter.pick(kSpillPalette, 40), 26 + 34 * scatter.fraction(32)), level);
  }
}

void draw_shop_spill(const Lights& lights, Rect bounds, double level) {
  for (unsigned i = 0; i < 30; ++i) {
    const Scatter scatter = scatter_hash(0xA11B5B11, i, 0);
    const Color color = scatter.one_in(3, 44) ? scatter.pick(kNeonPalette, 40) : kWarmWhite;
    lights.pool(edge_point(bounds, i, scatter), 70 + 150 * scatter.fraction(20),
                gfx::with_alpha(color, 30 + 38 * scatter.fraction(32)), level);
  }
}

}  // namespace

void sky(MapTheme theme) {
  if (theme == MapTheme::Shibuya) draw_night_sky();
  if (theme == MapTheme::Akihabara) draw_dusk_sky();
}

void street(MapTheme theme, Rect bounds, double level) {
  if (!is_dressed(theme, bounds)) return;
  if (theme == MapTheme::Shibuya) {
    draw_street("asphalt", bounds.grown(680), level, city::kAsphaltTile, gfx::rgb(164, 164, 180));
  } else {
    draw_street("akiba_pave", bounds.grown(800), level, akiba::kPavingTile, gfx::rgb(180, 178, 192));
  }
}

void room_ground(MapTheme theme, Room room, Rect ground, double level) {
  if (!is_dressed(theme, ground)) return;
  (theme == MapTheme::Shibuya ? city::draw_road : akiba::draw_paving)(room, ground, level);
}

void barrier_decor(MapTheme theme, std::span<const Box> barriers, std::uint8_t alpha) {
  if (theme == MapTheme::Dungeon || barriers.empty()) return;
  (theme == MapTheme::Shibuya ? city::draw_barrier_shopfronts : akiba::draw_barrier_signs)(barriers, alpha);
}

void backdrop(MapTheme theme, const Persp& persp, std::optional<Vec2> player, Rect bounds) {
  if (!is_dressed(theme, bounds)) return;
  if (theme == MapTheme::Shibuya) {
    city::draw_skyline(persp, player, bounds);
  } else {
    akiba::draw_district(persp, bounds);
  }
}

void ground_glow(MapTheme theme, Rect bounds, double level) {
  constexpr double kAboveMarkings = 0.7;
  if (!is_dressed(theme, bounds)) return;
  (theme == MapTheme::Shibuya ? draw_neon_spill : draw_shop_spill)(Lights(), bounds, level + kAboveMarkings);
}

}  // namespace client::scenes::battle::dress
