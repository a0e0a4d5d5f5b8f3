#include "game/src/simulation/specials/casting.hpp"

#include <cmath>

#include "game/src/simulation/combat/hit_rules.hpp"
#include "game/src/simulation/combat/hits.hpp"
#include "game/src/simulation/combat/verbs.hpp"
#include "game/src/simulation/specials/supers.hpp"
#include "game/src/systems/special_skills.hpp"

namespace game::simulation {

SpecialMoveDef with_special_skills(const Battle& battle, std::string_view unit_id, SpecialMoveDef def) {
  if (const auto* skills = battle.state.unit_special_skills.find(unit_id)) special_skills::apply_def_mods(def, *skills);
  return def;
}

bool gate_and_pay(Battle& battle, std::string_view unit_id, SpecialSlot slot, double ether_cost) {
  if (battle.state.class_specials.get_cooldown(unit_id, slot) > 0.0) return false;
  return battle.state.projections.spend_ether(unit_id, ether_cost);
}

// Cancelling the parry drops the block as well.
void drop_guard(Battle& battle, std::string_view unit_id) { battle.state.parry.cancel_parry(unit_id); }

void commit_to_special(Battle& battle, std::string_view unit_id) {
  drop_guard(battle, unit_id);
  end_chain(battle, unit_id);
  battle.state.melee.remove_whiff_extensions(unit_id);
}

double with_glass_cannon(const Battle& battle, std::string_view unit_id, double damage) {
  return unit_has_upgrade(battle, unit_id, UpgradeId::GlassCannon) ? std::round(damage * kGlassCannonDamage) : damage;
}

double with_melee_bonuses(const Battle& battle, std::string_view unit_id, double damage) {
  damage = with_glass_cannon(battle, unit_id, damage);
  const double factor = build_melee_damage_mult(battle, unit_id);
  return factor == 1.0 ? damage : std::round(damage * factor);
}

BlockedHit blocked_hit(double damage, double block_advantage_ms) {
  return {block_chip(damage), std::fmax(block_advantage_ms + kBlockstunMs, 0.0)};
}

double juggled_knockback(const Battle& battle, std::string_view victim_id, double knockback) {
  return is_juggled(battle, victim_id) ? knockback * kJuggledKnockback : knockback;
}

void reward_special_hit(Battle& battle, std::string_view unit_id, double meter) {
  regen_ether_scaled(battle, unit_id, kMeleeHitEther);
  if (!battle.state.super_buffs.contains(unit_id)) gain_super_meter(battle, unit_id, meter, MeterSource::Hit);
}

void reward_special_parry(Battle& battle, std::string_view unit_id, Point at) {
  battle.result.emit_parry_flash(at);
  regen_ether_scaled(battle, unit_id, kParryEther);
  if (!battle.state.super_buffs.contains(unit_id)) gain_super_meter(battle, unit_id, kParryMeter, MeterSource::Parry);
}

}  // namespace game::simulation
