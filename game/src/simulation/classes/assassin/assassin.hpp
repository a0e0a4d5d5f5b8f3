// The assassin: a knife, a rifle run by a card table, and chips where everyone else has ether.
// Operations named for her do nothing for a unit of another class, unless they say otherwise.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "game/src/simulation/battle.hpp"
#include "game/src/systems/assassin_poker.hpp"
#include "game/src/types/net_input.hpp"

namespace game::simulation {

inline constexpr double kAssassinTauntMs = 2600.0;

inline constexpr double kChipsPerEther = 100.0;

// Her table, or a fresh one when she has none yet; none for another class.
std::optional<AssassinPoker> get_assassin_poker(const Battle& battle, std::string_view unit_id);
void emit_assassin_table_flash_slot(Battle& battle, std::string_view unit_id, std::string_view text,
                                    std::string_view slot, Point at);

// These two open a table for any unit.
void assassin_credit_hit(Battle& battle, std::string_view unit_id, double damage);
bool assassin_spend_chips(Battle& battle, std::string_view unit_id, double amount);

// A throws the knife or recalls it; B and C open the held presses below.
void execute_assassin_special(Battle& battle, std::string_view unit_id, SpecialSlot slot, Point origin, Point aim);
// Her super, Dead Man's Hand: a purse of chips and a storm of cards.
void activate_dead_mans_hand(Battle& battle, std::string_view unit_id, Point aim);

// Steps of every input.
void aim_assassin_burst(Battle& battle, std::string_view unit_id, const InputSnapshot& input);
void hold_assassin_taunt(Battle& battle, std::string_view unit_id, const InputSnapshot& input);
// C: a tap deflects, a hold buys a strip stage.
void hold_assassin_card_press(Battle& battle, std::string_view unit_id, const InputSnapshot& input);
// B: a tap wagers on one buffed shot, a hold on the whole magazine.
void hold_assassin_wager_press(Battle& battle, std::string_view unit_id, const InputSnapshot& input);

// False blocks the shot.
bool assassin_pay_for_pull(Battle& battle, std::string_view unit_id);
// One pull of the barrett: the first round now, and the plan for the rest of the burst. False without a table.
bool pull_assassin_rifle(Battle& battle, std::string_view unit_id, Point origin, double angle, double weapon_damage);
// When a magazine has run dry: the royal mode spends a super magazine or a strip stage.
void assassin_check_royal_burnout(Battle& battle, std::string_view unit_id);
// After every chain swing: while she has super magazines the swing also fires the rifle, unpaid.
void assassin_gunblade_shot(Battle& battle, std::string_view unit_id, Point aim);

enum class RoundHit : std::uint8_t { Plain, Critical };

// After every hit by a round with an owner: settles wagers, draws cards and pays refunds.
void assassin_note_ranged_hit(Battle& battle, std::string_view owner_id, std::optional<std::string_view> kind,
                              RoundHit hit, double damage);
bool assassin_round_launches(const Battle& battle, std::string_view unit_id, std::string_view kind);
// A "_step" round hit: the shooter steps toward the victim and stretches its juggle.
void assassin_dead_mans_step(Battle& battle, std::string_view shooter_id, std::string_view victim_id);
// After every parry or deflection: pays out an open deflect window.
void assassin_note_deflect(Battle& battle, std::string_view unit_id);

// Upkeep, in this order: knives, tables, card storms.
void update_assassins(Battle& battle);

// For the HUD; all 0 for another class or without the held press.
struct StakeFloor {
  std::uint32_t pulls = 0;
  double floor = 0.0;
};
StakeFloor get_assassin_stake_floor(const Battle& battle, std::string_view unit_id);
double get_assassin_stake_hold_amount(const Battle& battle, std::string_view unit_id);
double get_assassin_stake_hold_progress(const Battle& battle, std::string_view unit_id);
double get_assassin_strip_buy_progress(const Battle& battle, std::string_view unit_id);

}  // namespace game::simulation
