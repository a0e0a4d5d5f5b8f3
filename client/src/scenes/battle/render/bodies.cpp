#include "client/src/scenes/battle/render/bodies.hpp"

#include <fmt/format.h>

#include "client/src/gfx/gfx.hpp"
#include "client/src/scenes/battle/render/palette.hpp"
#include "client/src/scenes/battle/render/sprites3d.hpp"

namespace client::scenes::battle {
namespace {

using namespace gfx;
using sprites3d::TeamRing;

constexpr double kSpriteHeight = kCardHeight / kBodyRadius;  // in body radii
constexpr double kFaintestRing = 0.02;
constexpr double kSuperRewindMs = 500.0;

// These characters keep several poses in one animation.
struct PoseWindow {
  std::string_view art_id;
  AnimState state;
  FrameWindow window;
};
constexpr PoseWindow kPoseWindows[] = {
    {"vampire_girl", AnimState::SpecialA, {0, 2}},
    {"vampire_girl", AnimState::SpecialAR2, {2, 2}},
    {"vampire_girl", AnimState::SpecialAR3, {4, 2}},
    {"vampire_girl", AnimState::SpecialB, {0, 2, 7.0}},
    {"vampire_girl", AnimState::SpecialBSlam, {2, 2}},
    {"vampire_girl", AnimState::SpecialBJump, {4, 2}},
    {"vampire_girl", AnimState::SuperStance, {0, 2, 2.5}},
    {"vampire_girl", AnimState::Super, {2, 4}},
    {"vampire", AnimState::SpecialA, {0, 2}},
    {"vampire", AnimState::SpecialAR2, {2, 2}},
    {"vampire", AnimState::SpecialAR3, {4, 2}},
    {"dictator_whip", AnimState::SpecialA, {0, 8}},
    {"dictator_whip", AnimState::SpecialAR2, {8, 8}},
};

// None for a pose that plays by time.
std::optional<double> pose_progress(const UnitAnim& anim, const ServerFrame& frame, std::string_view id) {
  if (anim.state == AnimState::SuperRev) return clamp01(1.0 - anim.elapsed_ms / kSuperRewindMs);
  if (anim.state < AnimState::MeleeA || anim.state > AnimState::MeleeC) return std::nullopt;
  const auto* swing = leading_swing(frame, id);
  return swing ? std::optional(swing->progress) : std::nullopt;
}

std::optional<Picture> pose_frame(const UnitAnim& anim, const ServerFrame& frame, std::string_view id,
                                  std::string_view art_id) {
  const std::string_view suffix = animation_suffix(anim.state);
  for (const PoseWindow& row : kPoseWindows) {
    if (row.art_id != art_id || row.state != anim.state) continue;
    return sprite_frame_windowed(fmt::format("{}_{}", art_id, suffix), row.window, anim.elapsed_ms);
  }
  const auto progress = pose_progress(anim, frame, id);
  const auto play = [&](std::string_view character, std::string_view pose) {
    const std::string name = fmt::format("{}_{}", character, pose);
    return progress ? sprite_frame_at_progress(name, *progress) : sprite_frame(name, anim.elapsed_ms);
  };
  const ServerFrameUnit* unit = frame.find_unit(id);
  const bool stalks = anim.state == AnimState::Walk && unit && unit->stance == "gou";
  auto picture = stalks ? play(art_id, "walk_gou") : std::nullopt;
  if (!picture) picture = play(art_id, suffix);
  if (!picture && anim.state == AnimState::SpecialBDet) picture = play(art_id, "special_b");
  if (!picture && art_id == "maid_form") picture = play("maid", suffix);
  return picture;
}

Color sprite_tint(const Body& body) { return body.dead ? rgb(140, 140, 155) : kWhite; }

std::optional<Color> outline_of(const Body& body) {
  if (body.dead) return std::nullopt;
  return body.relation == Relation::Other ? rgba(96, 14, 26, 215) : rgba(12, 8, 16, 205);
}

double team_ring_opacity(const Body& body) { return body.relation == Relation::Own ? 0.95 * body.ring_opacity : 0.85; }

void draw_flat_rings(const Body& body) {
  const Vec2 feet = body.at + Vec2{0, 0.85 * body.radius};
  const auto doubled = [&](Vec2 radii, Color color) {
    outline_ellipse(feet, radii, color);
    outline_ellipse(feet, radii - Vec2{1, 0.5}, color);
  };
  if (body.relation == Relation::Fighter) return doubled(Vec2{0.85, 0.38} * body.radius, with_alpha(body.color, 89));
  if (body.ring_opacity <= kFaintestRing) return;
  const Vec2 radii = Vec2{1.05, 0.46} * body.radius;
  outline_ellipse(feet, radii + Vec2{1.5, 1}, faded(kInk, 0.85 * body.ring_opacity));
  outline_ellipse(feet, radii - Vec2{2, 1.5}, faded(kInk, 0.85 * body.ring_opacity));
  doubled(radii, faded(relation_color(body.relation), team_ring_opacity(body)));
}

std::optional<TeamRing> card_ring(const Body& body) {
  if (body.relation == Relation::Fighter) return TeamRing{with_alpha(body.color, 140), TeamRing::kSmall};
  if (team_ring_opacity(body) <= kFaintestRing) return std::nullopt;
  return TeamRing{faded(relation_color(body.relation), team_ring_opacity(body)), TeamRing::kBig};
}

Rect sprite_rect(const Body& body, Vec2 centre) {
  return Rect::around(centre, body.sprite->size_at_height(kSpriteHeight * body.radius));
}

void draw_disc(const Camera& camera, const Body& body, Vec2 centre) {
  if (camera.persp) fill_ellipse(body.foot(), Vec2{1.05, 0.46} * body.radius, with_alpha(kBlack, 110));
  fill_circle(centre, body.radius, body.color);
}

void queue_card(const Persp& persp, const Body& body) {
  const Vec2 ground = persp.aim_point(body.at.x, body.at.y);
  sprites3d::push({.picture = *body.sprite,
                   .ground = ground,
                   .lift = body.lift / std::fmax(persp.scale_at(ground.x, ground.y), 1e-6),
                   .tint = sprite_tint(body),
                   .outline = outline_of(body),
                   .ring = card_ring(body),
                   .shadow = true});
}

}  // namespace

Color relation_color(Relation relation) {
  constexpr std::array kColors{kOwnColor, kTeamAColor, kTeamBColor, kFighterColor};
  return kColors.at(static_cast<std::size_t>(relation));
}

std::optional<Picture> entity_sprite_src(const UnitAnim* anim, const ServerFrame& frame, std::string_view id,
                                         std::string_view art_id) {
  if (!anim || !has_art()) return std::nullopt;
  const auto picture = pose_frame(*anim, frame, id, art_id);
  return picture && anim->flip ? picture->mirrored() : picture;
}

void Body::stand_at(const Camera& camera, Vec2 ground) {
  rise = sprite ? Vec2{} : rise_to_card_centre(camera, ground);
  at = camera.world_to_screen(ground.x, ground.y) + rise;
}

void draw_body(const Camera& camera, const Body& body) {
  const Vec2 centre = body.at - Vec2{0, body.lift};
  if (!body.sprite) return draw_disc(camera, body, centre);
  if (camera.persp) return queue_card(*camera.persp, body);
  draw_flat_rings(body);
  const Rect rect = sprite_rect(body, centre);
  if (const auto outline = outline_of(body)) {
    const double width = std::fmax(0.16 * body.radius, 1.6);
    for (const Vec2 step : kOutlineSteps) draw_picture(body.sprite, rect.moved(step * width), *outline);
  }
  draw_picture(body.sprite, rect, sprite_tint(body));
}

void draw_afterimage(const Camera& camera, const Body& body, const Afterimage& look) {
  const Vec2 at = body.at;
  const Color tint = faded(look.tint, look.opacity);
  const Color edge = faded(look.edge, look.opacity);
  if (!body.sprite) {
    fill_circle(at, body.radius + 1.5, edge);
    fill_circle(at, body.radius, tint);
  } else if (camera.persp) {
    sprites3d::push(
        {.picture = *body.sprite, .ground = camera.persp->aim_point(at.x, at.y), .tint = tint, .outline = edge});
  } else {
    const Rect rect = sprite_rect(body, at);
    const double width = game::utils::bounded(0.115 * body.radius, 1.0, 2.0);
    for (const Vec2 step : std::span(kOutlineSteps).first(4)) draw_picture(body.sprite, rect.moved(step * width), edge);
    draw_picture(body.sprite, rect, tint);
  }
}

Vec2 juggle_bob(double now) { return {0, -7.0 - 3.0 * std::sin(0.01 * now)}; }

void draw_stagger_ring(const Body& body) { outline_circle(body.at, body.radius + 4.0, rgba(170, 170, 170, 220)); }

void draw_juggle_ring(const Body& body, double now) {
  const double from = std::fmod(0.5 * now, 360.0);
  fill_arc(body.at, body.radius + 7.0, body.radius + 9.0, {from, from + 140.0}, 12, rgba(255, 221, 102, 200));
}

}  // namespace client::scenes::battle
