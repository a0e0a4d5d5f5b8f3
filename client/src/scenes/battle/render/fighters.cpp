#include "client/src/gfx/gfx.hpp"
#include "client/src/scenes/battle/render/figures.hpp"
#include "client/src/scenes/battle/render/palette.hpp"
#include "client/src/scenes/battle/render/units.hpp"

namespace client::scenes::battle {
namespace {

using namespace gfx;
using protocol::ServerFrameFighter;

constexpr double kBossHp = 400.0;

struct FighterLook {
  Color color{};
  double radius = 0.0;     // world units
  double bar_width = 0.0;  // pixels
};

bool is_boss(const ServerFrameFighter& fighter) { return fighter.max_hp >= kBossHp || fighter.role == "boss"; }

bool is_in_sight(const WorldView& view, const ServerFrameFighter& fighter) {
  return fighter.hp > 0.0 && view.shows(position_of(fighter));
}

FighterLook look_of(const ServerFrameFighter& fighter, std::string_view art_id) {
  const bool is_dummy = fighter.name == "Dummy" || fighter.name == "Training Dummy";
  if (is_boss(fighter) && !is_dummy) return {kBossColor, 14.0, 60.0};
  return {kFighterColor, art_id == "soldier" ? 12.0 : 8.0, 36.0};
}

void draw_fighter(const WorldView& view, const ServerFrameFighter& fighter, const UnitAnim* anim) {
  const std::string_view art_id = character_for_fighter(fighter.name, fighter.role);
  const FighterLook look = look_of(fighter, art_id);
  Body body{.sprite = entity_sprite_src(anim, view.frame, fighter.id, art_id),
            .radius = look.radius * view.scale_at(position_of(fighter)),
            .relation = Relation::Fighter,
            .color = look.color};
  body.stand_at(view.camera, position_of(fighter));
  if (fighter.juggled) body.at = body.at + juggle_bob(view.now);
  draw_body(view.camera, body);
  if (!body.sprite) {
    const Vec2 facing = direction(screen_angle(view.camera, fighter.facing_angle));
    draw_hairline(body.at, body.at + facing * (body.radius + 5.0), rgb(221, 204, 204));
  }
  if (fighter.stagger_timer > 0.0) draw_stagger_ring(body);
  if (fighter.juggled) draw_juggle_ring(body, view.now);

  const Rect bar =
      Rect{-look.bar_width / 2.0, view.overhead() - body.radius - 12.0, look.bar_width, 5}.moved(body.foot());
  draw_bar(bar, share_of(fighter.hp, fighter.max_hp), kBarTrack, rgb(255, 102, 68));
  if (fighter.name) draw_label(*fighter.name, bar.corner() - Vec2{0, 14}, 12, kTextDim);
}

}  // namespace

void draw_fighters(const WorldView& view, const AnimBook& anim) {
  for (const ServerFrameFighter& fighter : view.frame.fighters) {
    if (is_in_sight(view, fighter)) draw_fighter(view, fighter, anim.find(fighter.id));
  }
}

void draw_warden_bar(const WorldView& view) {
  constexpr Color kPink = rgb(255, 136, 170);
  const ServerFrameFighter* warden = nullptr;
  for (const ServerFrameFighter& fighter : view.frame.fighters) {
    if (is_boss(fighter) && is_in_sight(view, fighter) && (!warden || fighter.max_hp >= warden->max_hp))
      warden = &fighter;
  }
  if (!warden) return;
  // The domination score has the usual place.
  const Rect bar{430, view.campaign() && view.campaign()->domination ? 180 : 60, 420, 10};
  draw_bar(bar, share_of(warden->hp, warden->max_hp), rgba(30, 20, 30, 220), kBossColor);
  outline_rect(bar, with_alpha(kPink, 160));
  draw_text(warden->name.value_or("WARDEN"), bar.corner() - Vec2{0, 16}, 14, kPink);
}

}  // namespace client::scenes::battle
