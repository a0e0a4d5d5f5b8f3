// What every layer of the world is drawn from: one frame, seen through one camera, at one moment.
#pragma once

#include <string_view>

#include "client/src/lists.hpp"
#include "client/src/scenes/battle/lookup.hpp"
#include "client/src/scenes/battle/render/pen.hpp"
#include "client/src/scenes/battle/render/queries.hpp"
#include "client/src/view.hpp"
#include "protocol/src/frame.hpp"

namespace client::scenes::battle {

struct WorldView {
  const Camera& camera;
  const protocol::ServerFrame& frame;
  const protocol::ArenaState* arena = nullptr;
  std::string_view player_id;
  double now = 0.0;  // app time in ms, which drives every pulse and spin

  // Null outside a campaign round.
  const protocol::PvpCampaignFrame* campaign() const { return frame.pvp_campaign ? &*frame.pvp_campaign : nullptr; }
  // False under the fog of war.
  bool shows(Vec2 world) const { return position_visible(frame, arena, world.x, world.y); }
  // On screen: a point of the ground, and the centre of a body standing there.
  Vec2 ground_point(Vec2 world) const { return camera.world_to_screen(world.x, world.y); }
  Vec2 body_point(Vec2 world) const { return ground_point(world) + Vec2{0, camera.body_offset}; }
  // Pixels per world unit there.
  double scale_at(Vec2 world) const { return camera.persp ? camera.persp->scale_at(world.x, world.y) : camera.scale; }
  // What bars and markers add to their screen y to clear a head.
  double overhead() const { return camera.persp ? overhead_dy(*camera.persp) : 0.0; }

  // The surface for things in flight, and a world point on it.
  Pen shot_pen() const { return camera.is_tps() ? Pen::in_world(kShotHeight) : Pen::on_screen(camera.scale); }
  Vec2 place(const Pen& pen, Vec2 world) const { return pen.is_in_world() ? world : body_point(world); }
  double heading(const Pen& pen, double world_angle) const {
    return pen.is_in_world() ? world_angle : screen_angle(camera, world_angle);
  }
};

}  // namespace client::scenes::battle
