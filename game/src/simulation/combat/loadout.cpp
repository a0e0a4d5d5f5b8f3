#include "game/src/simulation/combat/loadout.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/src/simulation/classes/assassin/assassin.hpp"
#include "game/src/simulation/classes/dictator/dictator.hpp"
#include "game/src/simulation/classes/fighter/fighter.hpp"
#include "game/src/simulation/classes/heiress/heiress.hpp"
#include "game/src/simulation/classes/vampire/vampire.hpp"
#include "game/src/simulation/queries.hpp"
#include "game/src/utils/arithmetic.hpp"

namespace game::simulation {
namespace {

// The table weapon that stands in for the configured one, if the unit's state calls for it.
std::optional<MeleeWeaponType> swapped_melee_weapon(const Battle& battle, std::string_view unit_id,
                                                    MeleeWeaponType configured) {
  using enum MeleeWeaponType;
  if (configured == Knife && battle.state.super_buffs.contains(unit_id)) return Sword;
  if (configured == Fists && get_fighter_stance(battle, unit_id) == FighterStance::Gou) return IronFists;
  if (configured == Katana && dictator_in_whip_form(battle, unit_id)) return Whip;
  if (configured == Katana && get_dictator_stance(battle, unit_id) == DictatorStance::Sheathe) return SheatheKatana;
  if (configured == Claws && !is_vampire_true_form(battle, unit_id)) return Bat;
  return std::nullopt;
}

RangedWeaponDef assassin_gun(RangedWeaponDef gun, const AssassinPoker& table) {
  if (gun.type == RangedWeaponType::Pistol) {
    const ShotProfile profile = table.profile();
    gun = ranged_weapon(RangedWeaponType::Barrett);
    gun.damage = profile.damage;
    gun.fire_rate = profile.fire_interval_ms;
    gun.magazine_size = profile.magazine;
  }
  gun.damage = table.stripped_damage(gun.damage);
  gun.fire_rate = table.stripped_time(gun.fire_rate);
  return gun;
}

// The configured gun, or what a vampire's form swaps it for; an assassin's table may change it further.
struct GunInHand {
  const RangedWeaponDef* gun = nullptr;  // null without one
  bool table_applies = false;
};

GunInHand gun_in_hand(const Battle& battle, std::string_view unit_id) {
  const WeaponLoadout* loadout = get_unit_loadout(battle, unit_id);
  if (!loadout || !loadout->secondary) return {};
  const RangedWeaponDef& gun = *loadout->secondary;
  if (gun.type == RangedWeaponType::BloodDonut && !is_vampire_true_form(battle, unit_id)) {
    return {&ranged_weapon(RangedWeaponType::Uzi), false};
  }
  return {&gun, true};
}

void announce_bolt_ready(Battle& battle, std::string_view unit_id) {
  if (const ProjectionState* body = find_body(battle, unit_id)) {
    emit_heiress_flash(battle, unit_id, "Bolt Ready", position_of(*body), 0.0);
  }
}

void finish_reload(Battle& battle, std::string_view unit_id) {
  const std::optional<std::uint32_t> size = get_unit_magazine_size(battle, unit_id);
  if (!size) {
    battle.state.unit_ammo.erase(unit_id);
    return;
  }
  battle.state.unit_ammo.insert(unit_id, *size);
  if (carries_gun(battle, unit_id, RangedWeaponType::Sniper)) announce_bolt_ready(battle, unit_id);
}

}  // namespace

const WeaponLoadout* get_unit_loadout(const Battle& battle, std::string_view unit_id) {
  const BattleUnitConfig* config = battle.unit_configs.find(unit_id);
  return config && config->loadout ? &*config->loadout : nullptr;
}

bool carries_gun(const Battle& battle, std::string_view unit_id, RangedWeaponType type) {
  const WeaponLoadout* loadout = get_unit_loadout(battle, unit_id);
  return loadout && loadout->secondary && loadout->secondary->type == type;
}

const MeleeWeaponDef* effective_primary(const Battle& battle, std::string_view unit_id) {
  const WeaponLoadout* loadout = get_unit_loadout(battle, unit_id);
  if (!loadout) return nullptr;
  const std::optional<MeleeWeaponType> swapped = swapped_melee_weapon(battle, unit_id, loadout->primary.type);
  return swapped ? &melee_weapon(*swapped) : &loadout->primary;
}

std::optional<RangedWeaponDef> effective_secondary(const Battle& battle, std::string_view unit_id) {
  const GunInHand hand = gun_in_hand(battle, unit_id);
  if (!hand.gun) return std::nullopt;
  const std::optional<AssassinPoker> table = hand.table_applies ? get_assassin_poker(battle, unit_id) : std::nullopt;
  return table ? assassin_gun(*hand.gun, *table) : *hand.gun;
}

std::optional<std::uint32_t> get_unit_magazine_size(const Battle& battle, std::string_view unit_id) {
  const GunInHand hand = gun_in_hand(battle, unit_id);
  if (!hand.gun) return std::nullopt;
  // Only an assassin's table changes the magazine, so no other gun is copied to find it.
  const std::optional<AssassinPoker> table = hand.table_applies ? get_assassin_poker(battle, unit_id) : std::nullopt;
  const std::uint32_t magazine = table ? assassin_gun(*hand.gun, *table).magazine_size : hand.gun->magazine_size;
  if (magazine == 0) return std::nullopt;
  const double size = std::round(unit_build_stats(battle, unit_id).magazine_mult * magazine);
  return std::max(saturating_cast<std::uint32_t>(size), 1U);
}

std::optional<std::uint32_t> get_unit_ammo(const Battle& battle, std::string_view unit_id) {
  const std::optional<std::uint32_t> size = get_unit_magazine_size(battle, unit_id);
  if (!size) return std::nullopt;
  return get_unit_ammo(battle, unit_id, *size);
}

std::uint32_t get_unit_ammo(const Battle& battle, std::string_view unit_id, std::uint32_t magazine_size) {
  return battle.state.unit_ammo.value_or(unit_id, magazine_size);
}

std::optional<std::uint32_t> get_unit_reserve_mags(const Battle& battle, std::string_view unit_id) {
  if (!battle.campaign_mode) return std::nullopt;
  const std::optional<RangedWeaponDef> gun = effective_secondary(battle, unit_id);
  if (!gun || gun->magazine_size == 0) return std::nullopt;
  return battle.state.unit_reserve_mags.value_or(unit_id, default_reserve_mags(gun->type));
}

std::optional<double> get_unit_reload_remaining_ms(const Battle& battle, std::string_view unit_id) {
  return battle.state.unit_reload_remaining.get(unit_id);
}

void try_start_reload(Battle& battle, std::string_view unit_id, double reload_ms) {
  if (battle.campaign_mode) {
    const std::uint32_t reserve = get_unit_reserve_mags(battle, unit_id).value_or(0);
    if (reserve == 0) return;
    battle.state.unit_reserve_mags.insert(unit_id, reserve - 1);
  }
  battle.state.unit_reload_remaining.insert(unit_id, reload_ms);
}

void spend_rounds(Battle& battle, std::string_view unit_id, std::uint32_t rounds, double reload_ms) {
  const std::optional<std::uint32_t> ammo = get_unit_ammo(battle, unit_id);
  if (!ammo) return;
  battle.state.unit_ammo.insert(unit_id, saturating_sub(*ammo, rounds));
  if (*ammo > rounds) return;
  assassin_check_royal_burnout(battle, unit_id);
  try_start_reload(battle, unit_id, reload_ms);
}

void update_reloads(Battle& battle) {
  battle.state.unit_reload_remaining.retain([&](const std::string& unit_id, double& remaining_ms) {
    remaining_ms -= kTickMs;
    if (remaining_ms > 0.0) return true;
    finish_reload(battle, unit_id);
    return false;
  });
}

void update_bolt_timers(Battle& battle) {
  for (auto&& [unit_id, timer] : battle.state.unit_fire_timers) {
    if (!(timer > 0.0) || !deployed_body(battle, unit_id)) continue;
    if (!carries_gun(battle, unit_id, RangedWeaponType::Sniper) && !is_class(battle, unit_id, UnitClass::Assassin)) {
      continue;
    }
    timer = std::fmax(timer - kTickMs, 0.0);
    if (timer == 0.0 && !battle.state.unit_reload_remaining.contains(unit_id)) announce_bolt_ready(battle, unit_id);
  }
}

}  // namespace game::simulation
