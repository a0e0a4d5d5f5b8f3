// The heiress: beams, a counter stance, decrees that her hits earn and her shots spend, and The Uncrowning.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "game/src/types/class_special.hpp"
#include "game/src/types/class_state/heiress.hpp"
#include "game/src/types/class_state/shared.hpp"
#include "game/src/types/geometry.hpp"
#include "game/src/types/net_input.hpp"
#include "game/src/types/timer_action.hpp"

namespace game::simulation {

struct Battle;

double get_heiress_counter_ms(const Battle& battle, std::string_view id);
std::uint8_t get_heiress_decree_buffs(const Battle& battle, std::string_view id);
std::optional<double> get_heiress_uncrowning_ms(const Battle& battle, std::string_view id);
std::optional<std::uint32_t> get_heiress_uncrowning_swing_seq(const Battle& battle, std::string_view id);
// True once The Uncrowning is past its opening pose: her swings and specials are then thrown sabers.
bool heiress_throws_sabers(const Battle& battle, std::string_view id);
// The share of a saber's reach from which a hit is a Critical Edge.
double heiress_critical_edge_range_frac(const Battle& battle, std::string_view id);
void emit_heiress_flash(Battle& battle, std::string_view id, std::string_view text, Point at, double angle);

// Adds kDecree bits. Nothing for any other class.
void grant_decree_buff(Battle& battle, std::string_view id, std::uint8_t decrees);
void heiress_critical_edge_refill(Battle& battle, std::string_view id);
// For every hit of a player-side round; only thrown sabers count. Leaves the list of rounds as it is.
void heiress_note_projectile_hit(Battle& battle, const FriendlyProjectile& round);

void execute_heiress_special(Battle& battle, std::string_view id, SpecialSlot slot, Point origin, Point aim);
// The super. Its meter drains while it runs.
void activate_heiress_super(Battle& battle, std::string_view id);
void cancel_heiress_uncrowning(Battle& battle, std::string_view id);
void heiress_super_begin_charge(Battle& battle, std::string_view id, ChainLevel level);
// One input's worth of a saber being charged.
void advance_heiress_super_charge(Battle& battle, std::string_view id, const InputSnapshot& input);
// Turns her eye beam, if she has one.
void aim_heiress_eye_beam(Battle& battle, std::string_view id, Point aim);

// Timer actions; each applies its own gate.
void fire_timer(Battle& battle, const HeiressLaserFire& laser);
void fire_timer(Battle& battle, const HeiressLaserSnipeEcho& echo);
void fire_timer(Battle& battle, const HeiressVolleyFire& volley);
void fire_timer(Battle& battle, const HeiressUncrowningVolley& volley);
void fire_timer(Battle& battle, const HeiressUncrowningStart& start);

// The upkeep, in order: counter windows, Critical Edge counts and, outside a super freeze, eye beams and Uncrownings.
void update_heiress_specials(Battle& battle);

}  // namespace game::simulation
