// The steps of the card table that the assassin's own files share.
#pragma once

#include <string_view>

#include "game/src/simulation/classes/assassin/assassin.hpp"

namespace game::simulation::card_table {

inline constexpr double kBannerMs = 2000.0;

// Her table, opened if need be; null for another class.
AssassinPoker* table_of(Battle& battle, std::string_view unit_id);
// At her body; nothing once she has none. `slot` names the animation that goes with it.
void flash(Battle& battle, std::string_view unit_id, std::string_view text, std::string_view slot = {});

// Whether the bank holds that much, give or take a rounding error.
inline bool covers(const AssassinPoker& table, double cost) { return cost <= table.chips + 1e-9; }
// All or nothing.
bool take_chips(AssassinPoker& table, double cost);

// True when the card completed the hand.
bool draw_card(AssassinPoker& table);
void announce_new_tier(Battle& battle, std::string_view unit_id, const AssassinPoker& table);
// A card granted by a skill, shown under its name.
void draw_from_skill(Battle& battle, std::string_view unit_id, std::string_view skill_name);

// Cuts the loaded rounds to the mode's magazine, unless a wager stands on them.
void clamp_ammo_to_mode(Battle& battle, std::string_view unit_id);

// A tap and a hold of B.
void arm_shot_buff(Battle& battle, std::string_view unit_id);
void place_stake(Battle& battle, std::string_view unit_id, double held_ms);
// A tap and a hold of C.
void open_deflect(Battle& battle, std::string_view unit_id);
void buy_strip_stage(Battle& battle, std::string_view unit_id);
inline constexpr double kHoldMs = 350.0;  // a press that lasts this long is no tap

// The kind of an unbuffed, unstaked round in the table's mode.
std::string plain_round_kind(const AssassinPoker& table);
void spawn_assassin_round(Battle& battle, std::string_view unit_id, Point from, double angle, double damage);

// A staked round hit. One that vanishes without a hit is found by `settle_lost_rounds`.
void note_staked_hit(Battle& battle, std::string_view unit_id, AssassinPoker& table, RoundHit hit);
void settle_lost_rounds(Battle& battle, std::string_view unit_id, AssassinPoker& table);

// Upkeep.
void update_tables(Battle& battle);

}  // namespace game::simulation::card_table
