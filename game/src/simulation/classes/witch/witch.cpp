// Her heat gauge, her special presses and the order of her upkeep.
#include <cmath>
#include <string>

#include "game/src/simulation/classes/maid/rockets.hpp"
#include "game/src/simulation/classes/witch/internal.hpp"
#include "game/src/simulation/specials/casting.hpp"
#include "game/src/systems/special_moves.hpp"

namespace game::simulation {
namespace {

using namespace witch;

constexpr double kFullHeat = 100.0;
constexpr double kRedline = 75.0;
constexpr double kLockoutMs = 2500.0;
constexpr double kOverheatDamage = 45.0;
constexpr double kOverheatStaggerMs = 1200.0;
constexpr double kCooling = 0.128;  // per tick, as are the next two
constexpr double kLockedCooling = 0.96;
constexpr double kBleedBuildupDecay = 0.128;

void cool_down(Battle& battle) {
  battle.state.witch_overheat.retain([&](const std::string& id, WitchOverheat& heat) {
    if (!is_class(battle, id, UnitClass::Witch)) return true;
    const bool locked = heat.lock_ms > 0.0;
    if (locked) heat.lock_ms = std::fmax(heat.lock_ms - kTickMs, 0.0);
    heat.value = std::fmax(heat.value - (locked ? kLockedCooling : kCooling), 0.0);
    return heat.lock_ms > 0.0 || heat.value > 0.0;
  });
}

}  // namespace

double get_witch_overheat(const Battle& battle, std::string_view id) {
  return battle.state.witch_overheat.value_or(id, {}).value;
}

bool witch_locked_out(const Battle& battle, std::string_view id) {
  return battle.state.witch_overheat.value_or(id, {}).lock_ms > 0.0;
}

bool witch_in_redline(const Battle& battle, std::string_view id) {
  return is_class(battle, id, UnitClass::Witch) &&
         (get_witch_overheat(battle, id) > kRedline || battle.state.witch_redline_freeze.value_or(id, 0.0) > 0.0);
}

void emit_witch_flash(Battle& battle, std::string_view id, std::string_view text, Point at, double angle) {
  emit_move_flash(battle, id, kStyle, {.text = text, .at = at, .angle = angle});
}

void add_witch_overheat(Battle& battle, std::string_view id, double amount) {
  WitchOverheat& heat = battle.state.witch_overheat[id];
  if (heat.lock_ms > 0.0) return;
  heat.value = std::fmin(heat.value + amount, kFullHeat);
  if (heat.value < kFullHeat) return;

  heat.lock_ms = kLockoutMs;
  battle.state.projections.spend_hp(id, kOverheatDamage);
  battle.state.projections.apply_stagger(id, kOverheatStaggerMs);
  const Point at = proj_pos(battle, id);
  battle.result.emit_damage_dealt(std::string(id), at, kOverheatDamage);
  emit_witch_flash(battle, id, "OVERHEAT", at, 0.0);
}

void execute_witch_special(Battle& battle, std::string_view id, SpecialSlot slot, Point origin, Point aim) {
  if (WitchPanties* orbit = battle.state.witch_panties.find(id); orbit && slot == SpecialSlot::C) {
    return aim_panty_volley(battle, id, *orbit, origin, aim);
  }
  if (witch_locked_out(battle, id)) return;
  if (!gate_and_pay(battle, id, slot, get_special_def(UnitClass::Witch, slot).ether_cost)) return;
  commit_to_special(battle, id);
  battle.state.class_specials.start_cooldown(id, slot, UnitClass::Witch);
  const double angle = angle_to(origin, aim);
  switch (slot) {
    case SpecialSlot::A: return throw_hat(battle, id, origin, angle);
    case SpecialSlot::B: return blow_kiss(battle, id, origin, angle);
    case SpecialSlot::C: return start_panty_orbit(battle, id, origin, angle);
  }
}

void update_witch_specials(Battle& battle) {
  count_down(battle.state.witch_redline_freeze, kTickMs);
  cool_down(battle);
  count_down(battle.state.bleed_buildup, kBleedBuildupDecay);
  update_heat_bursts(battle);
  update_pulls(battle);
  detonate_maid_rockets(battle);
  update_hats_and_kisses(battle);
  update_panty_orbits(battle);
  update_panty_flashes(battle);
}

}  // namespace game::simulation
