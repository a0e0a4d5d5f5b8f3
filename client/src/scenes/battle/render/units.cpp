#include "client/src/scenes/battle/render/units.hpp"

#include "client/src/gfx/gfx.hpp"
#include "client/src/scenes/battle/render/figures.hpp"
#include "client/src/scenes/battle/render/palette.hpp"
#include "client/src/scenes/battle/render/unit_view.hpp"

namespace client::scenes::battle {
namespace {

using namespace gfx;

// A fresh spawn is pointed out to its player for this long.
constexpr double kSpawnHighlightMs = 4000.0;
constexpr double kSpawnFadeMs = 800.0;
constexpr double kOverheatWarning = 75.0;

// Outside a campaign everyone else is an enemy.
Relation relation_of(const WorldView& view, const BattleScene& scene, const ServerFrameUnit& unit) {
  if (unit.id == view.player_id) return Relation::Own;
  const bool allied = scene.campaign && scene.team && unit_team(view.frame, unit.id) == scene.team;
  return allied ? Relation::Ally : Relation::Other;
}

double mark_scale_at(const Camera& camera, double scale) {
  if (!camera.persp) return scale;
  return game::utils::bounded(scale * camera.persp->view_height() / kScreenHeight, 0.55, 1.5) * 1.6;
}

UnitView place_unit(const WorldView& view, const BattleScene& scene, const ServerFrameUnit& unit, Relation relation) {
  const bool alive = unit.hp > 0.0;
  const double scale = view.scale_at(position_of(unit));
  const bool floats = alive && unit.uncrowning_ms >= kUncrowningIgnitionMs;
  const double hover = floats ? (3.0 * std::sin(0.0025 * view.now) + 5.0) * scale : 0.0;
  const double highlight = clamp01(1.0 - (view.now - scene.combat.alive_since - kSpawnHighlightMs) / kSpawnFadeMs);
  const std::string_view art_id = character_for_unit_stage(unit.unit_class, unit.vampire_form, unit.strip_stage);
  Body body{.sprite = entity_sprite_src(scene.anim.find(unit.id), view.frame, unit.id, art_id),
            .radius = kBodyRadius * scale,
            .lift = vampire_uppercut_rise(view.frame, unit.id) * scale + hover,
            .relation = relation,
            .color = alive ? relation_color(relation) : rgb(102, 102, 110),
            .ring_opacity = relation == Relation::Own ? highlight : 1.0,
            .dead = !alive};
  body.stand_at(view.camera, position_of(unit));
  if (alive && unit.staggered) body.at.x += 2.0 * std::sin(0.03 * view.now);
  if (alive && unit.juggled) body.at = body.at + juggle_bob(view.now);
  return {view, unit, body, scale, mark_scale_at(view.camera, scale), hover};
}

// Afterimages that follow in the unit's own steps.
struct Echo {
  double delay_ms = 0.0;
  Afterimage look;
};
constexpr Echo kShadowClones[] = {{300, {kCloneRed, kCloneEdge, 0.45}}, {150, {kCloneRed, kCloneEdge, 0.55}}};
constexpr Color kShadowTint = rgb(150, 95, 215);
constexpr Color kShadowEdge = rgb(105, 50, 170);
constexpr Echo kShadowCopies[] = {{150, {kShadowTint, kShadowEdge, 0.5}}, {300, {kShadowTint, kShadowEdge, 0.4}}};
constexpr Color kDashTint = rgb(120, 140, 185);
constexpr Color kDashEdge = rgb(60, 75, 120);
constexpr Echo kDashTrail[] = {
    {180, {kDashTint, kDashEdge, 0.3}}, {120, {kDashTint, kDashEdge, 0.42}}, {60, {kDashTint, kDashEdge, 0.55}}};

void draw_echoes(const UnitView& seen, const AnimBook& anim, std::span<const Echo> echoes) {
  Body ghost = seen.body;
  for (const Echo& echo : echoes) {
    const auto ground = anim.ghost_pos(seen.unit.id, echo.delay_ms);
    if (!ground) continue;
    ghost.stand_at(seen.view.camera, *ground);
    draw_afterimage(seen.view.camera, ghost, echo.look);
  }
}

void draw_mirror_clone(const UnitView& seen, Vec2 ground, double elapsed_ms) {
  const bool attacking = first_swing_of(seen.view.frame, "clone_" + seen.unit.id + "_mirror") != nullptr;
  const double presence = attacking ? 0.92 : 0.52 + 0.1 * pulse(kTau * elapsed_ms / 900.0);
  const double flicker = (0.35 * pulse(elapsed_ms / 70.0) + 0.35) * mirror_waning(elapsed_ms);
  const double opacity = game::utils::bounded((1.0 - flicker) * presence, 0.18, 1.0);
  Body reflection = seen.body;
  reflection.stand_at(seen.view.camera, ground);
  if (reflection.sprite) reflection.sprite = reflection.sprite->mirrored();
  outline_ellipse(reflection.at + Vec2{0, 0.85 * reflection.radius}, Vec2{1.05, 0.46} * reflection.radius,
                  faded(kMirrorBlue, 0.9 * opacity));
  draw_afterimage(seen.view.camera, reflection, {rgb(178, 228, 242), kMirrorBlue, opacity});
}

void draw_afterimages(const UnitView& seen, const AnimBook& anim) {
  const ServerFrameUnit& unit = seen.unit;
  const ServerFrame& frame = seen.view.frame;
  if (holds(frame.genei_jin_active, unit.id)) {
    draw_echoes(seen, anim, kShadowClones);
  } else {
    const std::size_t copies = std::min<std::size_t>(unit.active_shadows.value_or(0), std::size(kShadowCopies));
    draw_echoes(seen, anim, std::span(kShadowCopies).first(copies));
  }
  if (unit.mirror && unit.mirror_ms) draw_mirror_clone(seen, position_of(*unit.mirror), *unit.mirror_ms);
  const auto* special = frame.active_specials.find(unit.id);
  if (unit.unit_class == "assassin" && special && special->slot == "B") draw_echoes(seen, anim, kDashTrail);
}

void draw_motorbike(const UnitView& seen) {
  constexpr Color kChrome = rgba(255, 85, 85, 235);
  const double now = seen.view.now;
  const double radius = seen.body.radius;
  const auto at = [&](double x, double y) { return seen.lifted() + Vec2{x, y} * radius; };
  const auto wheel = [&](Vec2 hub, double turn) {
    const double tyre = 0.52 * radius;
    fill_circle(hub, tyre, rgba(26, 26, 32, 235));
    outline_circle(hub, tyre, kChrome);
    draw_line(hub - direction(turn) * tyre, hub + direction(turn) * tyre, 1.5, kChrome);
  };
  draw_line(at(-0.95, 0.55), at(0.95, 0.3), std::fmax(0.24 * radius, 1.5), rgba(136, 34, 51, 235));
  wheel(at(-0.95, 0.55), 0.02 * now);
  wheel(at(0.95, 0.55), 0.02 * now + 1.1);
  for (int i = 0; i < 3; ++i) {
    const Vec2 streak = at(-1.35 - 0.35 * i, 0.05 + 0.12 * std::sin(0.03 * now + i));
    draw_line(streak, streak - Vec2{0.5 * radius, 0}, 1.5, faded(kChrome, 0.55 - 0.12 * i));
  }
}

void draw_overheat_ring(const UnitView& seen, double overheat) {
  const double now = seen.view.now;
  const double danger = clamp01((overheat - kOverheatWarning) / (100.0 - kOverheatWarning));
  const double throb = 0.45 * std::sin(0.011 * now) + 0.55;
  const double radius = seen.body.radius * (1.15 + 0.15 * throb);
  const Vec2 centre = seen.lifted() + Vec2{0, 0.55 * seen.body.radius};
  fill_ring(centre, 0.78 * radius, radius, 28, faded(kHeatDeep, (0.3 * danger + 0.2) * throb));
  for (int spark = 0; spark < 3; ++spark) {
    const Vec2 round = direction(0.0016 * now + spark * kTau / 3.0);
    const Vec2 outward = Vec2{round.x, 0.55 * round.y} * radius;
    draw_line(centre + 0.85 * outward, centre + (1.05 + 0.35 * danger * throb) * outward,
              std::fmax(0.16 * seen.body.radius, 1.0), faded(kHeatBright, (0.4 * danger + 0.3) * throb));
  }
}

void draw_behind_body(const UnitView& seen, const AnimBook& anim) {
  const ServerFrameUnit& unit = seen.unit;
  draw_afterimages(seen, anim);
  if (unit.uncrowning_ms) {
    draw_uncrowning_flames(seen, *unit.uncrowning_ms);
    draw_uncrowning_wisps(seen, Layer::Behind, *unit.uncrowning_ms);
  }
  if (const UnitAnim* pose = anim.find(unit.id); pose && pose->motorbike) draw_motorbike(seen);
  if (unit.overheat > kOverheatWarning) draw_overheat_ring(seen, *unit.overheat);
  if (unit.mirror_ms) draw_mirror_install_aura(seen, Layer::Behind, *unit.mirror_ms);
}

void draw_carried_pot(const UnitView& seen) {
  const auto* campaign = seen.view.campaign();
  if (!campaign || !campaign->hunt || campaign->hunt->carrier_id != seen.unit.id) return;
  const double phase = 0.008 * seen.view.now;
  outline_polygon(seen.lifted() - Vec2{0, seen.body.radius + 10.0 * seen.mark_scale}, 6,
                  (std::sin(phase) + 9.0) * seen.mark_scale, 0.0, faded(kPotRed, 0.7 + 0.3 * pulse(phase)));
}

void draw_pitched_ball(const UnitView& seen, Vec2 ground) {
  const Vec2 ball = seen.view.ground_point(ground);
  const Vec2 to_batter = seen.body.foot() - ball;
  draw_baseball(ball, to_batter / std::fmax(to_batter.length(), 1e-6), seen.scale);
}

void draw_in_front_of_body(const UnitView& seen, const Guns& guns) {
  const ServerFrameUnit& unit = seen.unit;
  const Body& body = seen.body;
  draw_carried_pot(seen);
  if (unit.uncrowning_ms) draw_uncrowning_wisps(seen, Layer::InFront, *unit.uncrowning_ms);
  if (unit.mirror_ms) draw_mirror_install_aura(seen, Layer::InFront, *unit.mirror_ms);
  draw_floating_gun(seen, guns);
  if (unit.baseball) draw_pitched_ball(seen, position_of(*unit.baseball));
  if (!body.sprite) {
    const Vec2 facing = direction(screen_angle(seen.view.camera, unit.facing));
    draw_line(body.at, body.at + facing * (body.radius + 6.0), 2.0, kTextBright);
  }
  if (unit.scope_angle) draw_laser_sight(seen, *unit.scope_angle);
}

void draw_status_rings(const UnitView& seen) {
  const ServerFrameUnit& unit = seen.unit;
  const Body& body = seen.body;
  if (unit.parrying) {
    outline_circle(body.at, body.radius + 5.0, kWhite);
    outline_circle(body.at, body.radius + 7.0, with_alpha(kWhite, 127));
  } else if (unit.blocking) {
    const double facing = to_degrees(screen_angle(seen.view.camera, unit.facing));
    fill_arc(body.at, body.radius + 4.0, body.radius + 8.0, {facing - 60.0, facing + 60.0}, 16, kGuardBlue);
  }
  if (!body.dead && unit.staggered) draw_stagger_ring(body);
  if (!body.dead && unit.juggled) draw_juggle_ring(body, seen.view.now);
}

}  // namespace

void draw_units(const WorldView& view, const BattleScene& scene, std::vector<MarkerAnchor>& anchors) {
  for (const ServerFrameUnit& unit : view.frame.units) {
    if (!unit.deployed) continue;
    const Relation relation = relation_of(view, scene, unit);
    if (scene.campaign && relation == Relation::Other && !view.shows(position_of(unit))) continue;
    const UnitView seen = place_unit(view, scene, unit, relation);
    const Body& body = seen.body;
    if (!body.dead) draw_behind_body(seen, scene.anim);
    draw_body(view.camera, body);
    if (!body.dead) draw_in_front_of_body(seen, scene.guns);
    draw_status_rings(seen);
    draw_overhead(seen);
    anchors.push_back(
        {body.foot() + Vec2{0, view.overhead() - body.radius - 50.0}, body.ring_opacity, seen.mark_scale, relation});
  }
}

}  // namespace client::scenes::battle
