// A melee hit on a unit: ignored, parried, blocked, shrugged off or taken.
#include <cmath>
#include <string>

#include "game/src/simulation/campaign/campaign.hpp"
#include "game/src/simulation/classes/assassin/assassin.hpp"
#include "game/src/simulation/classes/fighter/fighter.hpp"
#include "game/src/simulation/classes/heiress/heiress.hpp"
#include "game/src/simulation/classes/maid/maid.hpp"
#include "game/src/simulation/classes/vampire/vampire.hpp"
#include "game/src/simulation/combat/hit_rules.hpp"
#include "game/src/simulation/combat/verbs.hpp"
#include "game/src/simulation/specials/supers.hpp"
#include "game/src/systems/special_moves.hpp"

namespace game::simulation {
namespace {

constexpr double kCounterWindowMs = 400.0;
constexpr double kBlockEtherShare = 0.4;  // of the blocked damage
constexpr double kHeiressGuardBreakMs = 900.0;
constexpr double kVampireGuardBreakMs = 800.0;
constexpr double kChargedJabHitstunMs = 150.0;
constexpr double kEnemyHitStaggerMs = 200.0;
constexpr double kEnemyHitInvulnMs = 500.0;
constexpr double kKnockback = 20.0;

// One hit on one unit, with what every outcome asks about its attacker.
class PlayerHit {
 public:
  PlayerHit(Battle& battle, const Hit& hit, ProjectionState& body)
      : battle_(battle),
        state_(battle.state),
        hit_(hit),
        body_(body),
        target_(hit.target_id),
        owner_(resolve_clone_id(hit.source_id)),
        by_player_(is_pvp_player(battle, owner_)),
        enemy_(hit.swing && !by_player_ ? active_fighter(battle, hit.source_id) : nullptr) {}

  void resolve() {
    if (owner_ != target_ && same_team(battle_, owner_, target_)) return;
    steal_life();
    if (state_.parry.is_parrying(target_)) {
      parry();
    } else if (state_.parry.is_blocking(target_) && !(hit_.swing && hit_.swing->unblockable)) {
      block();
    } else if (!state_.projections.is_invuln(target_)) {
      land();
    } else if (ActiveMovement* dodge = state_.class_specials.movements.find(target_)) {
      dodge->was_hit = true;
    }
  }

 private:
  Point target_position() const { return position_of(body_); }

  // A clone has none.
  std::optional<Point> attacker_position() const {
    return hit_.swing ? entity_pos(battle_, hit_.source_id) : std::nullopt;
  }

  bool is_charged() const { return hit_.swing && hit_.swing->charged; }

  double with_enemy_factor(double damage) const {
    const double factor = enemy_ ? enemy_->damage_multiplier.value_or(0.0) : 0.0;
    return factor != 0.0 ? std::round(damage * factor) : damage;
  }

  void push_target(double distance) {
    if (const std::optional<Point> from = attacker_position()) {
      knock_back(battle_, body_, angle_to(*from, target_position()), distance);
    }
  }

  // An enemy drinks on contact, whatever the guard then makes of the hit.
  void steal_life() {
    if (!enemy_ || !(enemy_->lifesteal.value_or(0.0) > 0.0)) return;
    enemy_->hp = std::fmin(enemy_->hp + std::round(*enemy_->lifesteal * hit_.damage), enemy_->max_hp);
  }

  void parry() {
    state_.parry.states[target_].counter_window = kCounterWindowMs;
    assassin_note_deflect(battle_, target_);
    if (hit_.swing) repel_attacker();
    regen_ether_scaled(battle_, target_, kParryEther);
    if (!is_super_draining(battle_, target_)) gain_super_meter(battle_, target_, kParryMeter, MeterSource::Parry);
    battle_.result.emit_parry_flash(target_position());
    if (state_.parry.states[target_].enhanced_parry) riposte();
  }

  void repel_attacker() {
    const auto repel = [&](auto* attacker) {
      if (attacker) knock_back(battle_, *attacker, angle_to(target_position(), position_of(*attacker)), kParriedPush);
    };
    if (by_player_) {
      state_.projections.apply_stagger(owner_, kParriedStaggerMs);
      repel(deployed_body(battle_, hit_.source_id));
      end_chain(battle_, hit_.source_id);
    } else {
      state_.enemies.apply_fighter_stagger(hit_.source_id, kParriedStaggerMs);
      repel(enemy_);
    }
  }

  void riposte() {
    const std::optional<MeleeStats>& stats = get_special_def(UnitClass::Sentinel, SpecialSlot::C).melee_stats;
    const std::optional<Point> attacker = attacker_position();
    if (!stats || !attacker) return;
    state_.melee.start_swing({.source_id = target_,
                              .stats = *stats,
                              .x = body_.x,
                              .y = body_.y,
                              .angle = angle_to(target_position(), *attacker),
                              .weapon_type = kSpecialWeaponType});
  }

  void block() {
    const double chip = with_enemy_factor(block_chip(hit_.damage));
    state_.projections.apply_melee_damage(target_, chip);
    body_.ether = std::fmax(0.0, body_.ether - std::round(kBlockEtherShare * hit_.damage));
    const double stun_ms = press_blocked_charge().value_or(blockstun_ms(hit_));
    if (hit_.level()) state_.blocked_recovery.insert(hit_.source_id, *hit_.level());
    state_.parry.apply_blockstun(target_, stun_ms);
    state_.projections.apply_stagger(target_, stun_ms);
    push_target(block_push(hit_.level()));
    battle_.result.emit_damage_taken(target_, target_position(), chip);
    emit_block_effect(battle_, hit_, target_position());
  }

  // A charged swing pays even when it is blocked. Gives the blockstun of a guard break.
  std::optional<double> press_blocked_charge() {
    constexpr std::string_view kText = "GUARD BREAK";
    const std::optional<UnitClass> swinger = is_charged() ? class_of(battle_, hit_.source_id) : std::nullopt;
    if (swinger == UnitClass::Vampire) {
      emit_vampire_flash(battle_, hit_.source_id, kText, target_position(), 0.0);
      return kVampireGuardBreakMs;
    }
    if (swinger != UnitClass::Heiress) return std::nullopt;
    state_.projections.clear_stagger(hit_.source_id);
    grant_decree_buff(battle_, hit_.source_id, kDecreeMega);
    if (hit_.level() != ChainLevel::B) return std::nullopt;
    emit_heiress_flash(battle_, hit_.source_id, kText, target_position(), 0.0);
    return kHeiressGuardBreakMs;
  }

  void land() {
    note_pvp_attacker(battle_, target_, owner_);
    const Blow blow = weigh_blow();
    // A shadow takes the damage alone: the rest of the hit still happens.
    const bool absorbed = maid_shadow_absorbs(battle_, target_);
    if (!absorbed) wound(blow.damage);

    const bool armoured = state_.dictator_armor.value_or(target_, 0.0) > 0.0;
    if (hit_.swing) {
      if (!armoured) try_melee_launch(battle_, *hit_.swing, target_);
      credit_owner(absorbed ? 0.0 : blow.damage);
    }
    stun(blow, armoured);
    const double push = hit_.swing && !armoured ? hit_.swing->knockback_override.value_or(kKnockback) : 0.0;
    push_target(is_juggled(battle_, target_) ? push * kJuggledKnockback : push);

    if (by_player_) {
      regen_ether_scaled(battle_, owner_, kMeleeHitEther);
      gain_melee_meter(battle_, owner_);
    }
    reward_charged_heiress_hit(battle_, hit_);
    shorten_recovery(battle_, hit_);
    if (hit_.swing) feed_fighter_stun_bar(battle_, hit_.source_id, target_);
    emit_melee_hit(battle_, hit_, blow, target_position(), kUnitRadius);
    if (absorbed) return;
    battle_.result.emit_damage_taken(target_, target_position(), blow.damage);
    battle_.result.damage_numbers.back().source_id = hit_.swinger();
  }

  Blow weigh_blow() {
    Blow blow{.damage = hit_.damage};
    blow.scale(state_.projections.get_heat_vulnerability_multiplier(target_));
    if (hit_.source_id == owner_) apply_build_damage(battle_, owner_, blow);
    blow.damage = with_enemy_factor(blow.damage);
    apply_swing_bonuses(battle_, hit_, target_position(), blow);
    return blow;
  }

  void wound(double damage) {
    state_.projections.apply_melee_damage(target_, damage);
    if (const std::optional<double> burst = build_up_bleed(battle_, owner_, target_, body_.max_hp)) {
      state_.projections.apply_melee_damage(target_, *burst);
      battle_.result.emit_damage_taken(target_, target_position(), *burst);
      announce_bleed_burst(battle_, owner_, target_position());
    }
  }

  void credit_owner(double dealt) {
    credit_class_hit(battle_, owner_, dealt);
    if (dealt > 0.0 && is_class(battle_, owner_, UnitClass::Star)) state_.projections.heal_hp(owner_, dealt);
  }

  // Players combo one another; an enemy's hit is a flinch with a moment of mercy after it.
  void stun(const Blow& blow, bool armoured) {
    if (!by_player_) {
      if (armoured) return;
      state_.projections.apply_stagger(target_, kEnemyHitStaggerMs);
      state_.projections.apply_invuln(target_, kEnemyHitInvulnMs);
      return;
    }
    double stun_ms = blow.bonus_hitstun_ms + with_pending_stun(battle_, owner_, hitstun_ms(hit_.level()));
    if (is_charged() && hit_.level() == ChainLevel::A) stun_ms += kChargedJabHitstunMs;
    if (armoured || echo_suppresses_hitstun(battle_, hit_.source_id)) return;
    state_.projections.apply_stagger(target_,
                                     state_.combo.on_hit(target_, owner_, hit_.attack_id, stun_ms, battle_.now()));
  }

  Battle& battle_;
  GameSimulationState& state_;
  const Hit& hit_;
  ProjectionState& body_;
  const std::string& target_;
  const std::string owner_;  // the swinger, or the unit whose clone it is
  const bool by_player_;
  Fighter* const enemy_;  // the swinger, when it is an enemy fighter and its swing is still active
};

}  // namespace

void process_player_hit(Battle& battle, const Hit& hit, ProjectionState& body) {
  PlayerHit(battle, hit, body).resolve();
}

}  // namespace game::simulation
