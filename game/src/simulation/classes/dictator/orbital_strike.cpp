// Her super: three marks around the aim point that warn, blast and push, one after another.
#include <cmath>
#include <string>
#include <vector>

#include "game/src/simulation/classes/dictator/internal.hpp"
#include "game/src/simulation/specials/detonation.hpp"

namespace game::simulation {
namespace {

using namespace dictator;

constexpr double kEdgeMargin = 24.0;
constexpr double kLeastScatter = 80.0;
constexpr double kScatterRange = 70.0;
constexpr double kFirstFuseMs = 900.0;
constexpr double kSecondFuseMs = 1150.0;
constexpr double kThirdFuseMs = 1400.0;
constexpr double kWarningMs = 900.0;
constexpr double kImpactFlashMs = 320.0;
constexpr double kBlastRadius = 90.0;
constexpr double kBlastDamage = 55.0;
constexpr double kBlastStunMs = 450.0;
constexpr double kBlastPush = 70.0;

void add_mark(Battle& battle, std::string_view id, Point at, double fuse_ms) {
  const ArenaState& arena = battle.state.arena.state;
  const auto inside = [](double value, double size) {
    return bounded(value, kEdgeMargin, std::fmax(size - kEdgeMargin, kEdgeMargin));
  };
  battle.state.dictator_orbital_marks.push_back({.owner_id = std::string(id),
                                                 .x = inside(at.x, arena.width),
                                                 .y = inside(at.y, arena.height),
                                                 .remaining_ms = fuse_ms});
}

Point scatter(SeededRng& rng, Point aim, double direction) {
  const double angle = direction + (rng.next_fraction() - 0.5);
  const double reach = kLeastScatter + kScatterRange * rng.next_fraction();
  return point_along(aim, angle, reach);
}

// The flash's angle carries the radius, for the view.
void emit_mark_flash(Battle& battle, const OrbitalMark& mark, std::string_view text, double duration_ms) {
  emit_move_flash(battle, mark.owner_id, style(SpecialType::Projectile),
                  {.text = text, .at = position_of(mark), .angle = kBlastRadius, .duration_ms = duration_ms});
}

// In PvP every living body but the owner's, listed as a player or not; then the fighters.
std::vector<Target> pushed_by(const Battle& battle, const OrbitalMark& mark) {
  std::vector<Target> pushed;
  for (Target& unit : deployed_targets(battle)) {
    if (is_pvp(battle) && unit.id != mark.owner_id && living_body(battle, unit.id)) pushed.push_back(std::move(unit));
  }
  for (Target& fighter : fighter_targets(battle)) pushed.push_back(std::move(fighter));
  std::erase_if(pushed, [&](const Target& it) { return !(distance(position_of(mark), it.at) <= kBlastRadius); });
  return pushed;
}

void detonate(Battle& battle, const OrbitalMark& mark) {
  const Point centre = position_of(mark);
  const std::vector<Target> pushed = pushed_by(battle, mark);
  execute_detonation(battle, mark.owner_id, BlastKind::Plain, {centre, kBlastRadius, kBlastDamage, kBlastStunMs});
  emit_mark_flash(battle, mark, "Orbital Impact", kImpactFlashMs);
  for (const Target& target : pushed) {
    const double angle = angle_to(centre, target.at);
    move_target(battle, target, battle.state.arena.apply_knockback(target.at, angle, kBlastPush));
    if (target.is_unit()) battle.result.emit_impact(target.at, angle);
  }
}

}  // namespace

void dictator::mark_orbital_strike(Battle& battle, std::string_view id, Point aim) {
  SeededRng& rng = battle.state.rng;
  const double direction = kTau * rng.next_fraction();
  add_mark(battle, id, aim, kFirstFuseMs);
  add_mark(battle, id, scatter(rng, aim, direction), kSecondFuseMs);
  add_mark(battle, id, scatter(rng, aim, direction + kPi), kThirdFuseMs);
}

void dictator::update_orbital_marks(Battle& battle) {
  std::vector<OrbitalMark> due;
  for (OrbitalMark& mark : battle.state.dictator_orbital_marks) {
    mark.remaining_ms -= kTickMs;
    if (mark.remaining_ms <= kWarningMs && !std::exchange(mark.armed, true)) {
      emit_mark_flash(battle, mark, "Orbital Marker", kWarningMs);
    }
    if (mark.remaining_ms <= 0.0) due.push_back(mark);
  }
  std::erase_if(battle.state.dictator_orbital_marks, [](const OrbitalMark& mark) { return mark.remaining_ms <= 0.0; });
  for (const OrbitalMark& mark : due) detonate(battle, mark);
}

void activate_dictator_super(Battle& battle, std::string_view id, Point aim) {
  battle.state.projections.spend_super_meter(id);
  mark_orbital_strike(battle, id, aim);
}

}  // namespace game::simulation
