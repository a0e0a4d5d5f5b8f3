// The weapons a unit wields at this moment, and its magazines and reloads.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "game/src/simulation/battle.hpp"

namespace game::simulation {

// As configured; null without one.
const WeaponLoadout* get_unit_loadout(const Battle& battle, std::string_view unit_id);
// Whether the configured gun is of this type.
bool carries_gun(const Battle& battle, std::string_view unit_id, RangedWeaponType type);

// The configured weapons after the swaps of stances, forms and supers.
const MeleeWeaponDef* effective_primary(const Battle& battle, std::string_view unit_id);
std::optional<RangedWeaponDef> effective_secondary(const Battle& battle, std::string_view unit_id);

// All three give none for a unit without a magazine. Reserves are counted only in a campaign.
std::optional<std::uint32_t> get_unit_magazine_size(const Battle& battle, std::string_view unit_id);
std::optional<std::uint32_t> get_unit_ammo(const Battle& battle, std::string_view unit_id);
// For a unit whose magazine size is known already.
std::uint32_t get_unit_ammo(const Battle& battle, std::string_view unit_id, std::uint32_t magazine_size);
std::optional<std::uint32_t> get_unit_reserve_mags(const Battle& battle, std::string_view unit_id);
std::optional<double> get_unit_reload_remaining_ms(const Battle& battle, std::string_view unit_id);

// Replaces a running reload. In a campaign it takes a reserve magazine, and does nothing without one.
void try_start_reload(Battle& battle, std::string_view unit_id, double reload_ms);

// Takes fired rounds out of the magazine, if there is one, and starts the reload when that empties it.
void spend_rounds(Battle& battle, std::string_view unit_id, std::uint32_t rounds, double reload_ms);

// Upkeep: running reloads, then the fire timers of snipers and assassins.
void update_reloads(Battle& battle);
void update_bolt_timers(Battle& battle);

}  // namespace game::simulation
