// Her beams: Judgment Gaze, Piercing Shot, the volleys from the arena's edge and the eye beam. They pass through walls,
// guards and a unit's invulnerability, and spare her team. Their rounds only show them.
#include <array>
#include <cmath>
#include <string>

#include "game/src/simulation/classes/heiress/internal.hpp"
#include "game/src/simulation/combat/loadout.hpp"
#include "game/src/simulation/specials/lines.hpp"

namespace game::simulation {
namespace {

using namespace heiress;

constexpr double kEyeHeight = 14.0;
constexpr std::array kEyeOffsets{5.0, -5.0};
constexpr double kMarkRadius = 2.0;
constexpr BeamReach kLaserReach{.fighter = 24.0, .unit = 27.0};
constexpr Tracer kLaserTracer{"laser_beam", 4.0, 120.0};

struct SnipeWidth {
  double half_width = 0.0;
  double critical_half_width = 0.0;
};
constexpr SnipeWidth kPlainSnipe{8.0, 5.0};
constexpr SnipeWidth kMegaSnipe{24.0, 10.0};
constexpr std::string_view kSnipeKind = "laser_snipe";
constexpr double kSnipeShownMs = 300.0;
constexpr double kSnipeCriticalFactor = 1.75;
constexpr double kSnipeStaggerMs = 300.0;
constexpr double kSnipeEchoDamage = 24.0;
// When her moves name none.
constexpr double kSnipeDamage = 34.0;
constexpr double kLaserDelayMs = 450.0;
constexpr double kLaserDamage = 26.0;
constexpr double kLaserStunMs = 250.0;
constexpr std::array kSnipeEchoDelaysMs{90.0, 180.0};

constexpr double kVolleyWarningMs = 350.0;
constexpr BeamReach kVolleyReach{.fighter = 20.0, .unit = 23.0};
constexpr Tracer kVolleyTracer{kSnipeKind, 5.0, kSnipeShownMs};
constexpr double kVolleyDamage = 18.0;
constexpr double kVolleyStaggerMs = 200.0;
constexpr double kUncrowningVolleyIntervalMs = 280.0;

constexpr double kEyeBeamDrain = 16.0 / 35.0;  // super meter per tick
constexpr BeamReach kEyeBeamReach{.fighter = 25.0, .unit = 28.0};
constexpr Tracer kEyeBeamTracer{"super_beam", 10.0, 60.0};
constexpr double kEyeBeamDamage = 7.0;
constexpr double kEyeBeamStaggerMs = 120.0;
constexpr double kEyeBeamRehitMs = 250.0;
constexpr double kEyeBeamVolleyIntervalMs = 450.0;

Point eye_of(Point body) { return {body.x, body.y - kEyeHeight}; }

// As `strike`, but a unit bleeds as it does from a bullet.
void burn(Battle& battle, const Target& target, double damage, double stagger_ms) {
  if (!target.is_unit()) return strike(battle, target, damage, stagger_ms);
  battle.state.projections.apply_bullet_damage(target.id, damage);
  battle.state.projections.apply_stagger(target.id, stagger_ms);
}

// Only a unit's number names her.
void snipe(Battle& battle, std::string_view id, const Target& target, double damage, double stagger_ms) {
  strike(battle, target, damage, stagger_ms);
  show_damage(battle, target, damage, target.is_unit() ? std::optional(id) : std::nullopt);
}

void fire_snipe_beam(Battle& battle, const HeiressLaserSnipeEcho& shot) {
  const std::string& id = shot.unit_id;
  const SnipeWidth width = shot.mega ? kMegaSnipe : kPlainSnipe;
  const AimLine line(position_of(shot), shot.angle);
  spawn_tracer(battle, id, {kSnipeKind, width.half_width, kSnipeShownMs}, position_of(shot), shot.angle);
  const std::vector<Target> targets =
      on_beam(opponents(battle, id), line, {kFighterRadius + width.half_width, kUnitRadius + width.half_width});
  for (const Target& target : targets) {
    const bool critical = line.across(target.at) <= width.critical_half_width;
    snipe(battle, id, target, critical ? std::round(kSnipeCriticalFactor * shot.damage) : shot.damage, kSnipeStaggerMs);
    if (critical) emit_heiress_flash(battle, id, "CRITICAL", target.at, 0.0);
  }
  if (!targets.empty() && unit_has_build_modifier(battle, id, Modifier::LongBolt)) {
    grant_decree_buff(battle, id, kDecreeEcho);
  }
}

void spend_bolt(Battle& battle, std::string_view id) {
  const std::optional<std::uint32_t> bolts = get_unit_ammo(battle, id);
  if (!bolts) return;
  battle.state.unit_ammo.insert(id, saturating_sub(*bolts, 1));
  const WeaponLoadout* loadout = get_unit_loadout(battle, id);
  if (*bolts <= 1 && loadout && loadout->secondary) try_start_reload(battle, id, loadout->secondary->reload_ms);
}

struct VolleyLine {
  Point origin;
  double angle = 0.0;
};

// Volleys walk round the four edges; seed and index scatter their place and tilt without a random draw.
VolleyLine volley_line(const ArenaState& arena, std::uint64_t seed, std::uint64_t index) {
  const double share = static_cast<double>((31 * seed + 17 * index) % 97) * 0.9 / 96.0 + 0.05;
  const double tilt = (static_cast<double>((13 * seed + 7 * index) % 9) - 4.0) * 0.15;
  const std::array<VolleyLine, 4> edges{{
      {{arena.width * share, 0.0}, kPi / 2.0},
      {{arena.width, arena.height * share}, kPi},
      {{arena.width * (1.0 - share), arena.height}, -kPi / 2.0},
      {{0.0, arena.height * (1.0 - share)}, 0.0},
  }};
  const VolleyLine& edge = edges[(seed + index) % edges.size()];
  return {edge.origin, edge.angle + tilt};
}

template <class Volley>
void mark_due_volleys(Battle& battle, std::string_view id, auto& source, double interval_ms) {
  source.next_volley_ms -= kTickMs;
  for (CatchUp rounds; source.next_volley_ms <= 0.0 && rounds.next();) {
    const VolleyLine line = volley_line(battle.state.arena.state, source.seed, source.volleys_fired);
    spawn_tracer(battle, id, {kVolleyMarkKind, kMarkRadius, kVolleyWarningMs}, line.origin, line.angle);
    battle.schedule(Volley{std::string(id), line.origin.x, line.origin.y, line.angle}, kVolleyWarningMs);
    source.volleys_fired = saturating_add(source.volleys_fired, 1);
    source.next_volley_ms += interval_ms;
  }
}

void fire_volley(Battle& battle, std::string_view id, Point origin, double angle) {
  if (!deployed_body(battle, id)) return;
  spawn_tracer(battle, id, kVolleyTracer, origin, angle);
  for (const Target& target : on_beam(opponents(battle, id), AimLine(origin, angle), kVolleyReach)) {
    snipe(battle, id, target, kVolleyDamage, kVolleyStaggerMs);
  }
}

void sweep_eye_beam(Battle& battle, std::string_view id, HeiressEyeBeam& beam) {
  count_down(beam.hit_cooldowns, kTickMs);
  const Point eye = eye_of(proj_pos(battle, id));
  spawn_tracer(battle, id, kEyeBeamTracer, eye, beam.angle);
  for (const Target& target : on_beam(opponents(battle, id), AimLine(eye, beam.angle), kEyeBeamReach)) {
    if (beam.hit_cooldowns.contains(target.id)) continue;
    beam.hit_cooldowns.insert(target.id, kEyeBeamRehitMs);
    burn(battle, target, kEyeBeamDamage, kEyeBeamStaggerMs);
    show_damage(battle, target, kEyeBeamDamage);
  }
}

}  // namespace

void heiress::judgment_gaze(Battle& battle, std::string_view id, Point origin, Point aim) {
  const SpecialMoveDef& def = move_of(SpecialSlot::A);
  const Point eye = eye_of(origin);
  const double angle = angle_to(eye, aim);
  const double delay_ms = def.fuse_ms.value_or(kLaserDelayMs);
  for (const double offset : kEyeOffsets) {
    spawn_tracer(battle, id, {"laser_mark", kMarkRadius, delay_ms}, AimLine(eye, angle).beside(offset), angle);
  }
  battle.schedule(HeiressLaserFire{std::string(id), eye.x, eye.y, angle}, delay_ms);
  recover_through(battle, id, kStyle, {"Judgment Gaze", "A", origin, angle, def.recovery_ms});
}

void fire_timer(Battle& battle, const HeiressLaserFire& laser) {
  const std::string& id = laser.unit_id;
  if (!deployed_body(battle, id)) return;
  const SpecialMoveDef& def = move_of(SpecialSlot::A);
  const double damage = def.projectile_damage.value_or(kLaserDamage);
  bool connected = false;
  for (const double offset : kEyeOffsets) {
    const Point start = AimLine(position_of(laser), laser.angle).beside(offset);
    spawn_tracer(battle, id, kLaserTracer, start, laser.angle);
    for (const Target& target : on_beam(opponents(battle, id), AimLine(start, laser.angle), kLaserReach)) {
      burn(battle, target, damage, def.stun_duration.value_or(kLaserStunMs));
      show_damage(battle, target, damage, id);
      connected = true;
    }
  }
  if (connected && unit_has_build_modifier(battle, id, Modifier::Appraisal)) grant_decree_buff(battle, id, kDecreeMega);
  emit_heiress_flash(battle, id, "Judgment Fire", position_of(laser), laser.angle);
}

void heiress::piercing_shot(Battle& battle, std::string_view id, Point origin, Point aim) {
  const SpecialMoveDef& def = move_of(SpecialSlot::C);
  const std::uint8_t decrees = get_heiress_decree_buffs(battle, id);
  HeiressLaserSnipeEcho shot{.unit_id = std::string(id),
                             .x = origin.x,
                             .y = origin.y,
                             .angle = angle_to(origin, aim),
                             .damage = def.projectile_damage.value_or(kSnipeDamage),
                             .mega = (decrees & kDecreeMega) != 0};
  fire_snipe_beam(battle, shot);
  if ((decrees & kDecreeEcho) != 0) {
    shot.damage = kSnipeEchoDamage;
    for (const double delay_ms : kSnipeEchoDelaysMs) battle.schedule(shot, delay_ms);
  }
  // A decree that this very beam earned survives only when she had none to spend.
  if (decrees != 0) battle.state.heiress_decree_buffs.erase(id);
  spend_bolt(battle, id);
  recover_through(battle, id, kStyle, {"Piercing Shot", "C", origin, shot.angle, def.recovery_ms});
}

void fire_timer(Battle& battle, const HeiressLaserSnipeEcho& echo) {
  if (deployed_body(battle, echo.unit_id)) fire_snipe_beam(battle, echo);
}

void heiress::run_volley_clock(Battle& battle, std::string_view id, HeiressUncrowning& uncrowning) {
  mark_due_volleys<HeiressUncrowningVolley>(battle, id, uncrowning, kUncrowningVolleyIntervalMs);
}

void fire_timer(Battle& battle, const HeiressVolleyFire& volley) {
  fire_volley(battle, volley.unit_id, position_of(volley), volley.angle);
}

void fire_timer(Battle& battle, const HeiressUncrowningVolley& volley) {
  if (!battle.state.heiress_uncrowning.contains(volley.unit_id)) return;
  fire_volley(battle, volley.unit_id, position_of(volley), volley.angle);
}

void aim_heiress_eye_beam(Battle& battle, std::string_view id, Point aim) {
  if (HeiressEyeBeam* beam = battle.state.heiress_eye_beam.find(id)) {
    beam->angle = angle_to(eye_of(proj_pos(battle, id)), aim);
  }
}

void heiress::update_eye_beams(Battle& battle) {
  battle.state.heiress_eye_beam.retain([&](const std::string& id, HeiressEyeBeam& beam) {
    if (!deployed_body(battle, id)) return false;
    beam.elapsed_ms += kTickMs;
    battle.state.projections.drain_super_meter(id, kEyeBeamDrain);
    if (battle.state.projections.get_super_meter(id) <= 0.0) return false;
    sweep_eye_beam(battle, id, beam);
    mark_due_volleys<HeiressVolleyFire>(battle, id, beam, kEyeBeamVolleyIntervalMs);
    return true;
  });
}

}  // namespace game::simulation
