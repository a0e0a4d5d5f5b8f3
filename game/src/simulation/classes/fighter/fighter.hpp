// The fighter class: her two stances, Karakusa, and the super that ends in the mirror install and its stun bar.
#pragma once

#include <string_view>

#include "game/src/simulation/battle.hpp"
#include "game/src/types/net_input.hpp"

namespace game::simulation {

// Of her swings, and her mirror's, while the install runs.
inline constexpr double kInstallDamageFactor = 1.3;
inline constexpr double kInstallRangeFactor = 0.8;

void emit_fighter_flash(Battle& battle, std::string_view unit_id, std::string_view text, Point at);

FighterStance get_fighter_stance(const Battle& battle, std::string_view unit_id);
// A fighter in gou, who charges her level C swing.
bool is_iron_charger(const Battle& battle, std::string_view unit_id);
// A fighter's ranged trigger: a fresh press switches stance.
void handle_fighter_stance_key(Battle& battle, std::string_view unit_id, const InputSnapshot& input);
// The install's or the iron stance's share of her walking speed; 1 for anyone else. Iron Resolve's slow comes on top.
double fighter_walk_factor(const Battle& battle, std::string_view unit_id);

// After a chain swing has started and the chain has advanced: the mirror's copy, gou's toll or kata's shockwave.
// Nothing for another class.
void follow_fighter_swing(Battle& battle, std::string_view unit_id, ChainLevel level, double angle, double swing_ms);
// After a melee hit on a unit: fills its stun bar when the attacker is an installed fighter or her mirror.
void feed_fighter_stun_bar(Battle& battle, std::string_view attacker_id, std::string_view victim_id);

// The wind-up of her grab, once the press is paid for.
void begin_karakusa(Battle& battle, std::string_view unit_id, const SpecialMoveDef& def);

// Her super: five rush strikes, and the install once the freeze is over.
void activate_fighter_rush(Battle& battle, std::string_view unit_id, Point aim);
void end_the_mirror(Battle& battle, std::string_view unit_id);

// Timer actions; each applies its own gate.
void fire_timer(Battle& battle, const FistShockwave& wave);
void fire_timer(Battle& battle, const KarakusaResolve& grab);
void fire_timer(Battle& battle, const RushStrike& strike);
void fire_timer(Battle& battle, const FighterMirrorStart& start);
void fire_timer(Battle& battle, const FighterMirrorSwing& swing);

// Upkeep.
void update_stance_cooldowns(Battle& battle);
// Counts the slow down, then starts it anew for each fighter who was hurt in gou.
void update_iron_resolve(Battle& battle);
// Moves the mirrors and drains the stun bars. Stands still during a super freeze.
void update_fighter_installs(Battle& battle);

}  // namespace game::simulation
