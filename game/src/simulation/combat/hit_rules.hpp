// The rules that a melee hit follows whether it lands on an enemy fighter or on a unit.
// Specials that strike share some of them.
#pragma once

#include <optional>
#include <string_view>

#include "game/src/simulation/battle.hpp"

namespace game::simulation {

inline constexpr double kJuggledKnockback = 0.25;
inline constexpr double kMeleeHitEther = 8.0;
inline constexpr double kParriedStaggerMs = 1200.0;
inline constexpr double kParriedPush = 20.0;
inline constexpr double kParryEther = 15.0;
inline constexpr double kParryMeter = 8.0;
inline constexpr double kBlockstunMs = 200.0;  // before the move's block advantage
inline constexpr double kVampiricHeal = 5.0;
inline constexpr double kEtherBladeDamage = 8.0;

// A hit with a copy of its swing. A hit in a swing's last tick has none: it deals its bare damage and little else.
struct Hit : MeleeHitResult {
  std::optional<MeleeAttack> swing;

  std::optional<ChainLevel> level() const { return swing ? swing->chain_level : std::nullopt; }
  std::optional<std::string> swinger() const { return swing ? std::optional(source_id) : std::nullopt; }
};

void process_fighter_hit(Battle& battle, const Hit& hit, Fighter& fighter);
void process_player_hit(Battle& battle, const Hit& hit, ProjectionState& body);

// A hit's worth as the modifiers build it up.
struct Blow {
  double damage = 0.0;
  double bonus_hitstun_ms = 0.0;
  bool critical = false;

  void scale(double factor);  // and round
};

void apply_build_damage(const Battle& battle, std::string_view unit_id, Blow& blow);
// A super strike on a juggled target, then the critical edge of a saber, whip or greatsword at its far reach.
void apply_swing_bonuses(Battle& battle, const Hit& hit, Point target, Blow& blow);

double hitstun_ms(std::optional<ChainLevel> level);
// Uses up the stun that a special left on the unit's next hit, and gives it where it outlasts `least_ms`.
double with_pending_stun(Battle& battle, std::string_view unit_id, double least_ms);

// Counts a chainsaw's hit; on every fourth, gives the damage of the burst.
std::optional<double> build_up_bleed(Battle& battle, std::string_view attacker_id, std::string_view target_id,
                                     double target_max_hp);
// Marks the number just shown as the burst's, and names it.
void announce_bleed_burst(Battle& battle, std::string_view attacker_id, Point at);

// The vampire's combo, the assassin's chips and the star's railgun charge.
void credit_class_hit(Battle& battle, std::string_view attacker_id, double damage);
// Genei Jin and the agent's super run on the meter, so neither hits nor parries fill it meanwhile.
bool is_super_draining(const Battle& battle, std::string_view unit_id);
// More for a longer chain, and more still for a varied one.
void gain_melee_meter(Battle& battle, std::string_view attacker_id);
void reward_charged_heiress_hit(Battle& battle, const Hit& hit);
void shorten_recovery(Battle& battle, const Hit& hit);

// Shows the hit on the target's near side, and lets the dictator drink from it.
void emit_melee_hit(Battle& battle, const Hit& hit, const Blow& blow, Point target, double target_radius);

// A heavy fighter remembers its hits, and shoves back when they come too fast.
void log_chain_hit(const Battle& battle, std::string_view attacker_id, Fighter& fighter);

double block_chip(double damage);
double blockstun_ms(const Hit& hit);
double block_push(std::optional<ChainLevel> level);
void emit_block_effect(Battle& battle, const Hit& hit, Point blocker);

}  // namespace game::simulation
