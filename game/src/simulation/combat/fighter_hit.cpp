// A melee hit on an enemy fighter, and the training dummy's guard against it.
#include <cmath>
#include <string>

#include "game/src/simulation/classes/maid/maid.hpp"
#include "game/src/simulation/combat/hit_rules.hpp"
#include "game/src/simulation/combat/loadout.hpp"
#include "game/src/simulation/combat/verbs.hpp"
#include "game/src/simulation/modes.hpp"
#include "game/src/utils/arithmetic.hpp"

namespace game::simulation {
namespace {

constexpr double kFrontArc = 1.047;       // radians to either side
constexpr double kLastStandBelow = 0.25;  // share of maximum hit points
constexpr double kLastStandDamage = 1.3;
constexpr double kLastStandVampiricHeal = 2.0;
constexpr double kVampiricHitEther = 4.0;
constexpr double kUnarmedKnockback = 15.0;
constexpr double kPunishDelayMs = 50.0;  // after the blockstun

void dummy_parries(Battle& battle, const Hit& hit, const Fighter& dummy) {
  if (hit.swing) {
    battle.state.projections.apply_stagger(hit.source_id, kParriedStaggerMs);
    if (ProjectionState* attacker = find_body(battle, hit.source_id)) {
      knock_back(battle, *attacker, angle_to(dummy.position(), position_of(*attacker)), kParriedPush);
    }
    end_chain(battle, hit.source_id);
  }
  battle.result.emit_parry_flash(dummy.position());
}

void dummy_blocks(Battle& battle, const Hit& hit, Fighter& dummy) {
  const ProjectionState* attacker = hit.swing ? find_body(battle, hit.source_id) : nullptr;
  const double chip = block_chip(hit.damage);
  battle.state.enemies.damage_fighter(dummy.id, chip);
  if (dummy.active) {
    battle.state.enemies.apply_fighter_stagger(dummy.id, blockstun_ms(hit));
    if (attacker)
      knock_back(battle, dummy, angle_to(position_of(*attacker), dummy.position()), block_push(hit.level()));
  }
  battle.result.emit_damage_dealt(std::nullopt, dummy.position(), chip);
  emit_block_effect(battle, hit, dummy.position());
  if (attacker && battle.dummy_mode == DummyMode::AutoPunish) {
    battle.schedule(DummyCounter{.fighter_id = dummy.id,
                                 .attacker_id = hit.source_id,
                                 .punish_angle = angle_to(dummy.position(), position_of(*attacker))},
                    blockstun_ms(hit) + kPunishDelayMs);
  }
}

// True when the fighter is a training dummy and its guard took the hit.
bool dummy_guards(Battle& battle, const Hit& hit, Fighter& fighter) {
  if (!fighter.is_stationary() || fighter.stagger_timer > 0.0) return false;
  const DummyMode mode = battle.dummy_mode;
  if (mode == DummyMode::Parry) {
    dummy_parries(battle, hit, fighter);
    return true;
  }
  const bool blocks = mode == DummyMode::Block || mode == DummyMode::AutoPunish ||
                      (mode == DummyMode::BlockAfter && should_dummy_block(battle, fighter.id));
  if (blocks) dummy_blocks(battle, hit, fighter);
  return blocks;
}

void apply_frontal_armour(const Battle& battle, const Hit& hit, const Fighter& fighter, Blow& blow) {
  const double reduction = fighter.def.frontal_dr.value_or(0.0);
  if (!(reduction > 0.0)) return;
  const ProjectionState* body = find_body(battle, hit.source_id);
  const std::optional<Point> attacker = body ? position_of(*body) : entity_pos(battle, hit.source_id);
  if (!attacker) return;
  double off_facing = std::fabs(angle_to(fighter.position(), *attacker) - fighter.facing_angle);
  if (off_facing > kPi) off_facing = kTau - off_facing;
  if (off_facing < kFrontArc) blow.scale(1.0 - reduction);
}

bool makes_last_stand(const Battle& battle, std::string_view unit_id) {
  const ProjectionState* body = deployed_body(battle, unit_id);
  if (!body || !unit_has_upgrade(battle, unit_id, UpgradeId::LastStand)) return false;
  return body->hp / battle.unit_configs.find(unit_id)->max_hp.value_or(body->hp) < kLastStandBelow;
}

void apply_attacker_factors(Battle& battle, const std::string& attacker_id, Blow& blow) {
  if (const WeaponLoadout* loadout = get_unit_loadout(battle, attacker_id)) {
    blow.damage *= battle.state.weapons.record_melee_hit(attacker_id, loadout->primary);
  }
  blow.scale(battle.state.projections.get_heat_damage_multiplier(attacker_id));
  if (unit_has_upgrade(battle, attacker_id, UpgradeId::GlassCannon)) blow.scale(kGlassCannonDamage);
  apply_build_damage(battle, attacker_id, blow);
  if (makes_last_stand(battle, attacker_id)) blow.scale(kLastStandDamage);
}

void bleed(Battle& battle, const std::string& attacker_id, Fighter& fighter) {
  const std::optional<double> burst = build_up_bleed(battle, attacker_id, fighter.id, fighter.max_hp);
  if (!burst) return;
  if (fighter.active) hurt_fighter(battle, fighter.id, *burst);
  battle.result.emit_damage_dealt(std::nullopt, fighter.position(), *burst);
  announce_bleed_burst(battle, attacker_id, fighter.position());
}

void reward_attacker(Battle& battle, const std::string& attacker_id, const Fighter& fighter, double damage) {
  GameSimulationState& state = battle.state;
  if (find_body(battle, attacker_id) && state.weapons.is_in_chain(attacker_id)) {
    state.chain_damage_accum[attacker_id] += damage;
  }
  credit_class_hit(battle, attacker_id, damage);
  const bool vampiric = unit_has_upgrade(battle, attacker_id, UpgradeId::VampiricEdge);
  if (vampiric) {
    state.projections.heal_hp(attacker_id,
                              makes_last_stand(battle, attacker_id) ? kLastStandVampiricHeal : kVampiricHeal);
  }
  // A kill by the Ether Blade's extra cut is not scored.
  if (fighter.active && unit_has_upgrade(battle, attacker_id, UpgradeId::EtherBlade)) {
    state.enemies.damage_fighter(fighter.id, kEtherBladeDamage);
  }
  regen_ether_scaled(battle, attacker_id, vampiric ? kVampiricHitEther : kMeleeHitEther);
  gain_melee_meter(battle, attacker_id);
}

bool finishes_combo(const Battle& battle, const Hit& hit) {
  const WeaponLoadout* loadout = hit.swing ? get_unit_loadout(battle, hit.source_id) : nullptr;
  return loadout && loadout->primary.combo_hits && battle.state.weapons.combo_counters.value_or(hit.source_id, 0) == 0;
}

// Knockback and stun come from the configured weapon, whatever move or stand-in weapon was swung.
void send_reeling(Battle& battle, const Hit& hit, Fighter& fighter, const Blow& blow) {
  const WeaponLoadout* loadout = get_unit_loadout(battle, hit.source_id);
  const double weapon_stun_ms = loadout ? loadout->primary.stun_duration_ms.value_or(0.0) : 0.0;
  const double stun_ms = with_pending_stun(battle, hit.source_id, weapon_stun_ms);
  try_melee_launch(battle, *hit.swing, fighter.id);
  if (echo_suppresses_hitstun(battle, hit.source_id)) return;

  double push = hit.swing->knockback_override.value_or(loadout ? loadout->primary.stats.knockback : kUnarmedKnockback);
  if (is_juggled(battle, fighter.id)) push *= kJuggledKnockback;
  const double decayed_ms =
      battle.state.combo.on_hit(fighter.id, hit.source_id, hit.attack_id,
                                stun_ms + blow.bonus_hitstun_ms + hitstun_ms(hit.level()), battle.now());
  if (!fighter.active) return;
  knock_back(battle, fighter, hit.hit_angle, push);
  battle.state.enemies.apply_fighter_stagger(fighter.id, decayed_ms);
}

}  // namespace

void process_fighter_hit(Battle& battle, const Hit& hit, Fighter& fighter) {
  if (dummy_guards(battle, hit, fighter)) return;

  Blow blow{.damage = hit.damage};
  apply_frontal_armour(battle, hit, fighter, blow);
  if (hit.swing) apply_attacker_factors(battle, hit.source_id, blow);
  apply_swing_bonuses(battle, hit, fighter.position(), blow);
  reward_charged_heiress_hit(battle, hit);

  hurt_fighter(battle, fighter.id, blow.damage);
  if (hit.swing) {
    bleed(battle, hit.source_id, fighter);
    reward_attacker(battle, hit.source_id, fighter, blow.damage);
  }
  battle.result.emit_damage_dealt(hit.swinger(), fighter.position(), blow.damage);
  battle.result.damage_numbers.back().is_combo_finisher = finishes_combo(battle, hit);

  if (hit.swing) send_reeling(battle, hit, fighter, blow);
  shorten_recovery(battle, hit);
  emit_melee_hit(battle, hit, blow, fighter.position(), kFighterRadius);
  log_chain_hit(battle, hit.source_id, fighter);
}

}  // namespace game::simulation
