// The map of a campaign's rooms in the top right corner.
#include "client/src/scenes/battle/hud/parts.hpp"
#include "client/src/scenes/battle/layout.hpp"
#include "client/src/scenes/battle/render/queries.hpp"

namespace client::scenes::battle::hud {
namespace {

using protocol::ArenaRoom;
using protocol::PvpCampaignFrame;

constexpr Color kHubFill = rgb(26, 48, 80);
constexpr Color kPlainFill = rgb(42, 26, 42);
constexpr Color kHiddenFill = rgb(21, 21, 31);
constexpr Color kNeutralOutline = rgb(85, 102, 136);

class Map {
 public:
  Map(const ArenaState& arena, double top)
      : corner_{1070, top}, size_{std::fmax(arena.width, 1), std::fmax(arena.height, 1)} {}

  Vec2 at(Vec2 world) const { return corner_ + world * (kWidth / size_.x); }
  Rect between(Vec2 from, Vec2 to) const {
    return {at(from).x, at(from).y, at(to).x - at(from).x, at(to).y - at(from).y};
  }
  Rect whole() const { return between({0, 0}, size_); }
  Vec2 inside(Vec2 world) const {
    return {game::utils::bounded(world.x, 0, size_.x), game::utils::bounded(world.y, 0, size_.y)};
  }

 private:
  static constexpr double kWidth = 200.0;
  Vec2 corner_;
  Vec2 size_;
};

Color effect_fill(game::types::RoomCardType type) {
  constexpr NamedRow<Color> kFills[]{{"pve", rgb(170, 68, 68)},         {"heal", rgb(68, 170, 102)},
                                     {"challenge", rgb(153, 68, 170)},  {"resource", rgb(51, 153, 170)},
                                     {"golden_gun", rgb(204, 170, 51)}, {"weapon", rgb(204, 119, 51)},
                                     {"ability", rgb(85, 170, 68)},     {"self_destruct", rgb(221, 85, 34)},
                                     {"teleport", rgb(102, 102, 221)},  {"boss", rgb(204, 34, 102)}};
  return look_up(kFills, game::json::name_of(type)).value_or(kPlainFill);
}

bool is_hub(const ArenaRoom& room) { return room.type == "entrance" || room.id == "plaza"; }

Color room_fill(const ArenaRoom& room, const std::optional<PvpCampaignFrame>& campaign) {
  if (is_hub(room)) return kHubFill;
  if (!campaign) return kPlainFill;
  if (!holds(campaign->visible_rooms, room.id)) return kHiddenFill;
  const auto* effect = find_by(campaign->room_effects, &protocol::RoomEffectInfo::room_id, room.id);
  return effect ? effect_fill(effect->type) : kPlainFill;
}

void draw_control(Rect cell, const game::types::RoomControlState* control) {
  if (control && control->contested) {
    outline_rect(cell, 2, kYellow);
  } else {
    outline_rect(cell, 1, control && control->owner ? side_color(*control->owner) : kNeutralOutline);
  }
  if (control && control->capturing_team && control->capture_progress > 0.02) {
    fill_rect(Rect{cell.x + 1, cell.bottom() - 4, cell.width - 2, 3}.left_part(control->capture_progress),
              side_color(*control->capturing_team));
  }
}

void draw_seal(const View& view, Vec2 centre, TeamId owner) {
  constexpr double kReach = 4.5;
  const std::optional<TeamId> own_team = unit_team(view.frame, view.player_id());
  const bool is_target = own_team && own_team != owner;
  fill_quad(centre + Vec2{0, -kReach}, centre + Vec2{-kReach, 0}, centre + Vec2{0, kReach}, centre + Vec2{kReach, 0},
            is_target ? blinking(kGold, 0.6, view.now() * 0.006) : with_alpha(side_color(owner), 229));
}

void draw_room(const View& view, const Map& map, const ArenaRoom& room) {
  using Control = game::types::RoomControlState;
  const auto& campaign = view.frame.pvp_campaign;
  const Rect ground = rect_of(room);
  const Rect cell = map.between(ground.corner(), ground.corner() + ground.size());
  fill_rect(cell, with_alpha(room_fill(room, campaign), 216));
  const bool is_fought_over = campaign && campaign->domination;
  draw_control(cell, is_fought_over ? find_by(campaign->domination->rooms, &Control::room_id, room.id) : nullptr);
  if (is_hub(room)) draw_text("S", cell.centre() - Vec2{3, 5}, 10, rgb(221, 221, 221));
  if (!campaign) return;

  if (holds(campaign->enemy_presence_rooms, room.id)) {
    const Vec2 corner{cell.right() - 2, cell.y + 2};
    fill_triangle(corner - Vec2{7, 0}, corner + Vec2{0, 7}, corner,
                  blinking(rgb(255, 51, 51), 0.55, view.now() * 0.008));
  }
  if (const auto& hearts = campaign->hearts) {
    const bool is_a = holds(hearts->sealed_rooms_a, room.id);
    if (is_a || holds(hearts->sealed_rooms_b, room.id))
      draw_seal(view, cell.corner() + Vec2{7, 7}, is_a ? TeamId::A : TeamId::B);
  }
}

void draw_own_marker(Vec2 at, double facing, const Camera& camera) {
  const double heading = camera.persp ? std::atan2(-std::cos(camera.persp->yaw), -std::sin(camera.persp->yaw)) : facing;
  fill_circle(at, 4, kOwnColor);
  fill_triangle(at + direction(heading) * 9, at + direction(heading - 0.55) * 4.5, at + direction(heading + 0.55) * 4.5,
                with_alpha(kOwnColor, 242));
}

void draw_team(const View& view, const Map& map) {
  const std::optional<TeamId> own_team = unit_team(view.frame, view.player_id());
  for (const ServerFrameUnit& unit : view.frame.units) {
    if (!is_alive(unit)) continue;
    if (unit.id == view.player_id()) {
      draw_own_marker(map.at(position_of(unit)), unit.facing, view.scene.camera);
    } else if (own_team && unit_team(view.frame, unit.id) == own_team) {
      fill_circle(map.at(position_of(unit)), 3, side_color(*own_team));
    }
  }
}

}  // namespace

void draw_minimap(const View& view) {
  if (!view.arena || !view.arena->rooms) return;
  const Map map(*view.arena, view.shared.in_practice() ? kPracticeExitButton.bottom() + 6 : 38);
  draw_box(map.whole(), rgba(17, 17, 34, 216), rgba(68, 68, 102, 220));
  for (const ArenaRoom& room : *view.arena->rooms) draw_room(view, map, room);
  draw_team(view, map);

  const Camera& camera = view.scene.camera;
  outline_rect(map.between(map.inside(camera.screen_to_ground(0, 0)),
                           map.inside(camera.screen_to_ground(kScreenWidth, kScreenHeight))),
               with_alpha(kWhite, 102));
}

}  // namespace client::scenes::battle::hud
