#include <string>
#include <variant>

#include "game/src/simulation/classes/assassin/assassin.hpp"
#include "game/src/simulation/combat/loadout.hpp"
#include "game/src/simulation/combat/swings.hpp"
#include "game/src/simulation/combat/verbs.hpp"

namespace game::simulation {
namespace {

constexpr double kFanRoundRadius = 3.0;

void throw_ender(Battle& battle, std::string_view unit_id, const EnderFan& fan, Point origin, double angle) {
  const double gaps = fan.count - 1;
  for (std::uint32_t i = 0; i < fan.count; ++i) {
    spawn_round(battle, unit_id,
                {.at = origin,
                 .angle = angle + (i - gaps / 2.0) * (2.0 * fan.spread) / gaps,
                 .speed = fan.speed,
                 .damage = fan.damage,
                 .radius = kFanRoundRadius});
  }
  battle.state.projections.apply_recovery(unit_id, fan.recovery_ms);
}

void throw_ender(Battle& battle, std::string_view unit_id, const EnderBlast& blast, Point origin, double /*angle*/) {
  for (const Target& target : collect_targets(battle, unit_id, Teammates::Hit)) {
    if (!(distance(origin, target.at) <= blast.radius)) continue;
    hurt_target(battle, target, unit_id, blast.damage);
    battle.result.damage_numbers.back().source_id = unit_id;
  }
  battle.result.emit_explosion(origin, blast.radius);
  battle.state.projections.spend_hp(unit_id, blast.self_hp_cost);
  battle.state.projections.apply_recovery(unit_id, blast.recovery_ms);
}

void throw_ender(Battle& battle, std::string_view unit_id, const MeleeStats& strike, Point origin, double angle) {
  battle.state.melee.start_swing({.source_id = std::string(unit_id),
                                  .stats = strike,
                                  .x = origin.x,
                                  .y = origin.y,
                                  .angle = angle,
                                  .swing_direction = get_swing_direction(battle, unit_id, std::nullopt, angle)});
  battle.state.projections.set_melee_cooldown(unit_id, strike.cooldown);
}

}  // namespace

void execute_combo_ender(Battle& battle, std::string_view unit_id, Point origin, Point aim) {
  if (battle.state.melee.is_swinging(unit_id) || battle.state.projections.is_recovering(unit_id)) return;
  const std::optional<RangedWeaponDef> gun = effective_secondary(battle, unit_id);
  if (!gun) return;

  const ComboEnderDef& ender = get_combo_ender(gun->type);
  const bool paid = is_class(battle, unit_id, UnitClass::Assassin)
                        ? assassin_spend_chips(battle, unit_id, ender.cost * kChipsPerEther)
                        : pay_weapon_cost(battle, unit_id, ender.cost);
  if (!paid) return;

  std::visit([&](const auto& effect) { throw_ender(battle, unit_id, effect, origin, angle_to(origin, aim)); },
             ender.effect);
  if (!unit_has_build_modifier(battle, unit_id, Modifier::ChainTrigger)) end_chain(battle, unit_id);
}

}  // namespace game::simulation
