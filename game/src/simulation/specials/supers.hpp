// The super meter's price and income, and the activation of every class's super.
#pragma once

#include <cstdint>

#include "game/src/simulation/battle.hpp"
#include "game/src/systems/skill_tree.hpp"

namespace game::simulation {

inline constexpr std::uint32_t kSuperFreezeFrames = 72;
inline constexpr double kSuperFreezeMs = kSuperFreezeFrames * kTickMs;

enum class MeterSource : std::uint8_t { Hit, Parry };

// What the augment in the unit's super socket changes; nothing without one.
AugmentMods super_augment_mods(const Battle& battle, std::string_view unit_id);
double super_meter_required(const Battle& battle, std::string_view unit_id);
// The unit's build has a super and its meter covers it.
bool super_ready(const Battle& battle, std::string_view unit_id);

// Scaled by the unit's build. Nothing is gained during the Uncrowning or the fighter's install.
void gain_super_meter(Battle& battle, std::string_view unit_id, double amount, MeterSource source);

// Announces the super, freezes the battle and runs the class's branch. The caller has checked `super_ready`.
void activate_super(Battle& battle, std::string_view unit_id, UnitClass unit_class, Point aim);

}  // namespace game::simulation
