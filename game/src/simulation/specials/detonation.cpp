#include "game/src/simulation/specials/detonation.hpp"

#include <algorithm>

#include "game/src/simulation/classes/maid/maid.hpp"
#include "game/src/simulation/combat/verbs.hpp"
#include "game/src/simulation/specials/class_moves.hpp"

namespace game::simulation {
namespace {

constexpr double kC4StunMs = 400.0;

bool reaches(const Blast& blast, Point at) { return distance(blast.center, at) <= blast.radius; }

void blast_fighters(Battle& battle, std::string_view owner_id, const Blast& blast) {
  for (const Target& fighter : fighter_targets(battle)) {
    if (!reaches(blast, fighter.at)) continue;
    hurt_target(battle, fighter, owner_id, blast.damage);
    battle.state.enemies.apply_fighter_stagger(fighter.id, blast.stun_ms);
  }
}

// Once players fight each other a blast reaches every deployed unit but its owner, player or not.
std::vector<Target> units_in(const Battle& battle, std::string_view owner_id, const Blast& blast) {
  if (!is_pvp(battle)) return {};
  std::vector<Target> units = deployed_targets(battle);
  std::erase_if(units, [&](const Target& unit) { return unit.id == owner_id || !reaches(blast, unit.at); });
  return units;
}

void hurt_unit(Battle& battle, const Target& unit, std::string_view owner_id, double damage) {
  hurt(battle, unit, damage);
  show_damage(battle, unit, damage, owner_id);
}

std::optional<Point> use_up_rolling_grenade(Battle& battle, std::string_view owner_id) {
  for (FriendlyProjectile& round : battle.state.friendly_projectiles) {
    if (!round.active || round.bouncy != true || round.source_id != owner_id) continue;
    round.active = false;
    return position_of(round);
  }
  return std::nullopt;
}

}  // namespace

void execute_detonation(Battle& battle, std::string_view owner_id, BlastKind kind, Blast blast) {
  blast.center = use_up_rolling_grenade(battle, owner_id).value_or(blast.center);
  blast_fighters(battle, owner_id, blast);
  for (const Target& unit : units_in(battle, owner_id, blast)) {
    if (same_team(battle, owner_id, unit.id)) continue;
    if (!maid_shadow_absorbs(battle, unit.id)) hurt_unit(battle, unit, owner_id, blast.damage);
    battle.state.projections.apply_stagger(unit.id, blast.stun_ms);
  }
  battle.result.emit_explosion(blast.center, blast.radius);

  if (kind == BlastKind::Semtex) {
    std::erase_if(battle.state.friendly_projectiles,
                  [](const FriendlyProjectile& round) { return round.is_semtex == true && round.stuck_to_id; });
  }
}

void blast_c4(Battle& battle, std::string_view owner_id, const C4Detonation& charge) {
  const Blast blast{position_of(charge), charge.radius, charge.damage, kC4StunMs};
  blast_fighters(battle, owner_id, blast);
  for (const Target& unit : units_in(battle, owner_id, blast)) {
    hurt_unit(battle, unit, owner_id, blast.damage);
    battle.state.projections.apply_stagger(unit.id, blast.stun_ms);
  }
  battle.result.emit_explosion(blast.center, blast.radius);
}

}  // namespace game::simulation
