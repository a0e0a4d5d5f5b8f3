// What the vampire's files share among themselves.
#pragma once

#include "game/src/simulation/classes/vampire/vampire.hpp"
#include "game/src/simulation/combat/swings.hpp"
#include "game/src/simulation/specials/class_moves.hpp"
#include "game/src/systems/special_moves.hpp"

namespace game::simulation::vampire {

inline constexpr FlashStyle kStyle{UnitClass::Vampire, SpecialType::Melee};
// How far in front of her a pulled victim ends up.
inline constexpr double kPullDistance = 30.0;

inline const SpecialMoveDef& true_form_move(SpecialSlot slot) { return get_special_def(UnitClass::Vampire, slot); }
inline const SpecialMoveDef& current_move(const Battle& battle, std::string_view id, SpecialSlot slot) {
  return is_vampire_true_form(battle, id) ? true_form_move(slot) : vampire_girl_special(slot);
}

// What any class gives up to cast, and her rush string.
void commit(Battle& battle, std::string_view id);
// Starts a swing where she stands and recovers through its animation.
void swing(Battle& battle, std::string_view id, const MoveSwing& move, std::string_view text, std::string_view anim,
           double recovery_ms);
// Makes her newest special a launcher that hits from this share of its swing on.
void launch_after(Battle& battle, std::string_view id, double progress);

bool can_blood_cancel(const Battle& battle, std::string_view id);
// Blood Cancel in true form; in girl form Rage with a full meter, else the meter charge.
void form_special(Battle& battle, std::string_view id, Point aim);
void advance_meter_charge(Battle& battle, std::string_view id, const InputSnapshot& input);
void update_forms(Battle& battle);

void rush_swing(Battle& battle, std::string_view id, Charge charge, double angle);
void advance_rush_string(Battle& battle, std::string_view id, double angle);

void update_slams(Battle& battle);

// The stance opens once any super freeze is over.
void schedule_home_run(Battle& battle, std::string_view id, Point aim);
void update_home_run_stances(Battle& battle);

void start_crimson_chains(Battle& battle, std::string_view id);
void update_crimson_chains(Battle& battle);

}  // namespace game::simulation::vampire
