// The railgun: it fires only at full charge, and its beam follows a warning, from where she stood.
#include <array>
#include <string>

#include "game/src/simulation/classes/star/star.hpp"
#include "game/src/simulation/combat/loadout.hpp"
#include "game/src/simulation/combat/swings.hpp"
#include "game/src/simulation/specials/casting.hpp"
#include "game/src/simulation/specials/class_moves.hpp"
#include "game/src/simulation/specials/lines.hpp"

namespace game::simulation {
namespace {

constexpr double kFullCharge = 100.0;
constexpr double kWarningMs = 420.0;
constexpr double kRecoveryMs = 680.0;
constexpr std::array kRailOffsets{14.0, -14.0};
constexpr Tracer kRailMark{"star_rail_mark", 2.0, kWarningMs};
constexpr Tracer kBeam{"star_rail_beam", 11.0, 140.0};
constexpr BeamReach kBeamReach{.fighter = 26.0, .unit = 29.0};
constexpr double kBeamStaggerMs = 320.0;

void fire_railgun(Battle& battle, std::string_view id, Point origin, double angle, double damage) {
  battle.state.projections.apply_recovery(id, kRecoveryMs);
  for (const double offset : kRailOffsets) {
    spawn_tracer(battle, id, kRailMark, AimLine(origin, angle).beside(offset), angle);
  }
  battle.schedule(StarRailBeam{std::string(id), origin.x, origin.y, angle, damage}, kWarningMs);
  emit_star_flash(battle, id, "Railgun Charge", origin, angle, kWarningMs, SpecialType::Projectile);
}

// Outside a campaign that is everyone else on the field, her own party too.
std::vector<Target> beam_candidates(const Battle& battle, std::string_view id) {
  std::vector<Target> candidates = fighter_targets(battle);
  for (Target& unit : deployed_targets(battle)) candidates.push_back(std::move(unit));
  std::erase_if(candidates, [&](const Target& target) { return on_side_of(battle, id, target); });
  return candidates;
}

}  // namespace

double get_star_railgun_charge(const Battle& battle, std::string_view id) {
  return battle.state.star_railgun_charge.value_or(id, 0.0);
}

void star_add_railgun_charge(Battle& battle, std::string_view id, double amount) {
  if (!is_class(battle, id, UnitClass::Star)) return;
  double& charge = battle.state.star_railgun_charge[id];
  charge = bounded(charge + amount, 0.0, kFullCharge);
}

void handle_star_railgun(Battle& battle, std::string_view id, const InputSnapshot& input) {
  const std::optional<RangedWeaponDef> gun = effective_secondary(battle, id);
  if (!gun || !deployed_body(battle, id)) return;
  if (!skill_tree::socket_usable(get_unit_skill_build(battle, id), SocketId::Ranged)) return;
  const double wait_ms = battle.state.unit_fire_timers[id] -= kTickMs;
  if (battle.state.parry.is_blocking(id)) return;
  const Point at = proj_pos(battle, id);
  if (input.space_held && battle.state.weapons.is_in_chain(id)) return execute_combo_ender(battle, id, at, input.aim());
  if (wait_ms > 0.0 || battle.state.projections.is_staggered(id)) return;
  if (get_star_railgun_charge(battle, id) < kFullCharge) return;

  battle.state.star_railgun_charge.insert(id, 0.0);
  battle.state.unit_fire_timers.insert(id, gun->fire_rate);
  commit_to_special(battle, id);
  fire_railgun(battle, id, at, angle_to(at, input.aim()), gun->damage);
}

void fire_timer(Battle& battle, const StarRailBeam& beam) {
  const std::string& id = beam.unit_id;
  if (!deployed_body(battle, id)) return;
  spawn_tracer(battle, id, kBeam, position_of(beam), beam.angle);
  const bool heals = beam.damage > 0.0 && is_class(battle, id, UnitClass::Star);
  for (const Target& target :
       on_beam(beam_candidates(battle, id), AimLine(position_of(beam), beam.angle), kBeamReach)) {
    strike(battle, target, beam.damage, kBeamStaggerMs);
    show_damage(battle, target, beam.damage, id);
    if (heals && target.is_unit()) battle.state.projections.heal_hp(id, beam.damage);
  }
}

}  // namespace game::simulation
