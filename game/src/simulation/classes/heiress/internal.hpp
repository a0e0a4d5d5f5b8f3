// What the heiress's files share among themselves.
#pragma once

#include "game/src/simulation/classes/heiress/heiress.hpp"
#include "game/src/simulation/specials/class_moves.hpp"
#include "game/src/systems/special_moves.hpp"

namespace game::simulation::heiress {

inline constexpr FlashStyle kStyle{UnitClass::Heiress, SpecialType::Melee};
inline constexpr std::string_view kSaberKind = "heiress_saber_toss";
inline constexpr std::string_view kVolleyMarkKind = "volley_mark";

inline const SpecialMoveDef& move_of(SpecialSlot slot) { return get_special_def(UnitClass::Heiress, slot); }

void judgment_gaze(Battle& battle, std::string_view id, Point origin, Point aim);
void piercing_shot(Battle& battle, std::string_view id, Point origin, Point aim);
void update_eye_beams(Battle& battle);

// Marks a volley from the arena's edge whenever one is due.
void run_volley_clock(Battle& battle, std::string_view id, HeiressUncrowning& uncrowning);

// A special pressed during The Uncrowning.
void toss_special_sabers(Battle& battle, std::string_view id, SpecialSlot slot, Point origin, Point aim);
void update_uncrownings(Battle& battle);

}  // namespace game::simulation::heiress
