#include "client/src/scenes/battle/render/world.hpp"

#include <fmt/format.h>

#include "client/src/scenes/battle/render/arena3d.hpp"
#include "client/src/scenes/battle/render/effects.hpp"
#include "client/src/scenes/battle/render/palette.hpp"
#include "client/src/scenes/battle/render/projectiles.hpp"
#include "client/src/scenes/battle/render/rooms.hpp"
#include "client/src/scenes/battle/render/sprites3d.hpp"
#include "client/src/scenes/battle/render/swing3d.hpp"
#include "client/src/scenes/battle/render/swings.hpp"
#include "client/src/scenes/battle/render/units.hpp"

namespace client::scenes::battle {
namespace {

using namespace gfx;

// Keeps its storage from frame to frame.
std::vector<MarkerAnchor> anchors;

void draw_flat_block(const Camera& camera, Rect world, Color fill, Color edge) {
  fill_rect(flat_rect(camera, world), fill);
  outline_rect(flat_rect(camera, world), edge);
}

void draw_flat_arena(const WorldView& view, const BattleScene& scene) {
  if (scene.campaign) {
    draw_room_map(view.camera, rooms_of(view.arena), view.campaign(), view.now);
  } else {
    draw_flat_block(view.camera, kDefaultArena, rgb(22, 22, 34), rgb(70, 74, 100));
  }
  for (const auto& obstacle : obstacles_of(view.arena)) {
    draw_flat_block(view.camera, rect_of(obstacle), rgb(42, 42, 74), rgba(58, 58, 90, 160));
  }
}

void draw_item_spawn(Vec2 at, double scale, double throb) {
  const double radius = (14.0 + 4.0 * throb) * scale;
  fill_polygon(at, 4, radius, 45.0, faded(kYellow, 0.45 + 0.4 * throb));
  outline_polygon(at, 4, radius, 45.0, with_alpha(kWhite, 216));
}

void draw_flag(const protocol::FlagInfo& flag, Vec2 at, double scale) {
  const Vec2 top = at - Vec2{0, 22.0 * scale};
  draw_line(at, top, 2.0, kWhite);
  fill_triangle(top, top + Vec2{0, 10} * scale, top + Vec2{14, 5} * scale, side_color(flag.team_id));
  if (flag.carried_by) outline_circle(at, 10.0 * scale, side_color(flag.team_id));
}

void draw_dropped_pot(const WorldView& view, const protocol::HuntInfo& hunt, double throb) {
  if (hunt.carrier_id || !hunt.x || !hunt.y || !view.shows({*hunt.x, *hunt.y})) return;
  const Vec2 at = view.ground_point({*hunt.x, *hunt.y});
  const double radius = (16.0 + 5.0 * throb) * view.camera.scale;
  fill_polygon(at, 6, radius, 0.0, faded(kPotRed, 0.55 + 0.35 * throb));
  outline_polygon(at, 6, radius, 0.0, with_alpha(kWhite, 242));
  if (!(hunt.pot > 0.0)) return;
  const std::string value = fmt::format("{:.0f}", std::round(hunt.pot));
  draw_text(value, at - Vec2{measured_text_width(value, 10) / 2.0, 22.0 * view.camera.scale}, 10, kAccent);
}

void draw_objectives(const WorldView& view, const protocol::PvpCampaignFrame& campaign) {
  const double throb = pulse(0.006 * view.now);
  for (const auto& item : items_of(campaign.item_spawns)) {
    if (view.shows(position_of(item))) draw_item_spawn(view.ground_point(position_of(item)), view.camera.scale, throb);
  }
  for (const auto& flag : items_of(campaign.flags)) {
    if (view.shows(position_of(flag))) draw_flag(flag, view.ground_point(position_of(flag)), view.camera.scale);
  }
  if (campaign.hunt) draw_dropped_pot(view, *campaign.hunt, throb);
}

void draw_placement(std::string_view type, Vec2 at, double scale) {
  if (type == "c4") {
    fill_rect(Rect::around(at, Vec2{10, 8} * scale), rgb(204, 102, 34));
    draw_text("C4", at - Vec2{5, 12} * scale, 10, rgb(255, 170, 68));
  } else if (type == "mine") {
    fill_circle(at, 5.0 * scale, rgb(204, 68, 68));
    outline_circle(at, 8.0 * scale, rgba(255, 136, 136, 180));
  } else if (type == "turret") {
    fill_polygon(at, 3, 8.0 * scale, 0.0, rgb(102, 153, 204));
    outline_circle(at, 10.0 * scale, rgba(136, 187, 238, 160));
  } else if (type == "barrier") {
    fill_rect(Rect::around(at, Vec2{24, 6} * scale), rgb(119, 136, 153));
  } else {
    fill_circle(at, 5.0 * scale, rgb(170, 170, 170));
  }
}

void draw_placements(const WorldView& view) {
  for (const auto& placement : view.frame.placements) {
    if (!view.shows(position_of(placement))) continue;
    draw_placement(placement.type, view.ground_point(position_of(placement)), view.camera.scale);
  }
}

}  // namespace

void draw_world(const WorldView& view, const BattleScene& scene) {
  if (view.camera.is_flat()) draw_flat_arena(view, scene);
  draw_world_3d(view, scene.theme);
  queue_seal_beacons(view, scene.team);
  if (scene.campaign && view.campaign()) draw_objectives(view, *view.campaign());
  draw_placements(view);

  anchors.clear();
  draw_fighters(view, scene.anim);
  draw_units(view, scene, anchors);
  sprites3d::flush(view.camera);
  draw_swings(view);
  swing3d::flush(view.camera);

  draw_projectiles(view);
  draw_tracer_trails(view, scene.fx.trails);
  draw_fx(view, scene.fx.effects);
  draw_team_markers(anchors, view.now);
  if (scene.campaign) {
    draw_fog(view);
    draw_room_tags(view);
  }
  draw_occluders_3d(view, scene.theme);
}

}  // namespace client::scenes::battle
