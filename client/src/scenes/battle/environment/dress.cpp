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

struct Street {
  unsigned texture = 0;
  Rect ground;
  double level = 0.0;
  double tile = 0.0;
  Color tint{};
};

std::optional<Street> street_of(MapTheme theme, Rect bounds, double level) {
  constexpr double kBelowRooms = 0.15;
  if (!is_dressed(theme, bounds)) return std::nullopt;
  const bool is_city = theme == MapTheme::Shibuya;
  const auto texture = proctex::texture(is_city ? "asphalt" : "akiba_pave");
  if (!texture) return std::nullopt;
  if (is_city) {
    return Street{texture->id, bounds.grown(680), level - kBelowRooms, city::kAsphaltTile, gfx::rgb(164, 164, 180)};
  }
  return Street{texture->id, bounds.grown(800), level - kBelowRooms, akiba::kPavingTile, gfx::rgb(180, 178, 192)};
}

// The street is opaque and drawn over the sky, so the rows at the bottom of the screen that it fills from edge to edge
// need no sky. The street is convex, so a row is filled when the centres of its two end pixels are.
int rows_above_street(const Persp& persp, const std::optional<Street>& street) {
  if (!street) return kScreenHeight;
  const ViewBasis view = persp.basis();
  const auto on_street = [&](double x, int row) {
    const auto hit = persp.level_hit(view, {x, row + 0.5}, street->level);
    return hit && hit->depth > kNearPlane && hit->depth < kFarPlane && street->ground.contains(hit->ground);
  };
  int row = kScreenHeight;
  while (row > 0 && on_street(0.5, row - 1) && on_street(kScreenWidth - 0.5, row - 1)) --row;
  return row;
}

// Pools take the four edges in turn.
Vec2 edge_point(Rect bounds, unsigned index, Scatter scatter) {
  const bool is_far = (index & 2) != 0;
  if (index % 2 == 0) return {bounds.x + scatter.fraction(0) * bounds.width, is_far ? bounds.bottom() : bounds.y};
  return {is_far ? bounds.right() : bounds.x, bounds.y + scatter.fraction(8) * bounds.height};
}

void draw_neon_spill(Lights& lights, Rect bounds) {
  for (unsigned i = 0; i < 22; ++i) {
    const Scatter scatter = scatter_hash(0x5B111, i, 0);
    lights.pool(edge_point(bounds, i, scatter), 60 + 140 * scatter.fraction(20),
                gfx::with_alpha(scatter.pick(kSpillPalette, 40), 26 + 34 * scatter.fraction(32)));
  }
}

void draw_shop_spill(Lights& lights, Rect bounds) {
  for (unsigned i = 0; i < 30; ++i) {
    const Scatter scatter = scatter_hash(0xA11B5B11, i, 0);
    const Color color = scatter.one_in(3, 44) ? scatter.pick(kNeonPalette, 40) : kWarmWhite;
    lights.pool(edge_point(bounds, i, scatter), 70 + 150 * scatter.fraction(20),
                gfx::with_alpha(color, 30 + 38 * scatter.fraction(32)));
  }
}

}  // namespace

void sky(MapTheme theme, const Persp& persp, Rect bounds, double level) {
  if (theme != MapTheme::Shibuya && theme != MapTheme::Akihabara) return;
  const int rows = rows_above_street(persp, street_of(theme, bounds, level));
  if (rows == 0) return;
  BeginScissorMode(0, 0, kScreenWidth, rows);
  (theme == MapTheme::Shibuya ? draw_night_sky : draw_dusk_sky)();
  EndScissorMode();
}

void street(MapTheme theme, Rect bounds, double level) {
  if (const auto street = street_of(theme, bounds, level)) {
    draw_ground(street->texture, street->ground, street->level, street->tile, street->tint);
  }
}

bool room_ground(MapTheme theme, Room room, Rect ground, double level) {
  if (!is_dressed(theme, ground)) return false;
  return (theme == MapTheme::Shibuya ? city::draw_road : akiba::draw_paving)(room, ground, level);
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
  Lights lights(level + kAboveMarkings);
  (theme == MapTheme::Shibuya ? draw_neon_spill : draw_shop_spill)(lights, bounds);
}

}  // namespace client::scenes::battle::dress
