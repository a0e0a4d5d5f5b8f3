#include "game/src/simulation/classes/assassin/assassin.hpp"
#include "game/src/simulation/classes/dictator/dictator.hpp"
#include "game/src/simulation/classes/fighter/fighter.hpp"
#include "game/src/simulation/classes/heiress/heiress.hpp"
#include "game/src/simulation/classes/star/star.hpp"
#include "game/src/simulation/classes/vampire/vampire.hpp"
#include "game/src/simulation/classes/witch/witch.hpp"
#include "game/src/simulation/combat/gunfire.hpp"
#include "game/src/simulation/combat/loadout.hpp"
#include "game/src/simulation/combat/verbs.hpp"
#include "game/src/simulation/queries.hpp"
#include "protocol/src/builder/parts.hpp"

namespace protocol {
namespace {

namespace sim = game::simulation;
using sim::Battle;
using sim::UnitClass;

constexpr double kAllInTolerance = 1e-9;

std::optional<double> if_positive(double value) { return value > 0.0 ? std::optional(value) : std::nullopt; }

ServerFrameAssassin extract_assassin(const Battle& battle, const std::string& id, const sim::AssassinPoker& poker) {
  const double held_stake = get_assassin_stake_hold_amount(battle, id);
  ServerFrameAssassin table{.tier = poker.tier,
                            .drawn = poker.drawn,
                            .firing_mode = text_of(poker.firing_mode()),
                            .firing_mode_label = std::string(label_of(poker.firing_mode())),
                            .shot_buff = poker.shot_buff == sim::ShotBuff::None ? "" : text_of(poker.shot_buff),
                            .shot_buff_label = std::string(label_of(poker.shot_buff)),
                            .royal_armed = poker.royal_armed,
                            .strip_buy_progress = get_assassin_strip_buy_progress(battle, id),
                            .taunt_progress = sim::bounded(poker.taunt_ms / sim::kAssassinTauntMs, 0.0, 1.0),
                            .strip_locked = poker.strip_locked,
                            .chips = poker.chips,
                            .stake_amount = poker.stake_amount,
                            .stake_rounds_total = poker.stake_rounds_total,
                            .stake_rounds_left = sim::saturating_sub(poker.stake_rounds_total, poker.stake_rounds_hit),
                            .stake_hold_progress = get_assassin_stake_hold_progress(battle, id),
                            .stake_hold_amount = held_stake,
                            .stake_hold_all_in = poker.chips > 0.0 && held_stake >= poker.chips - kAllInTolerance,
                            .stake_hold_floor = get_assassin_stake_floor(battle, id).floor,
                            .deflect_ms = poker.deflect_ms,
                            .deflect_free = poker.deflect_free,
                            .strip_transform_ms = poker.strip_transform_ms,
                            .bust_ms = poker.bust_ms,
                            .last_payout = poker.last_payout,
                            .banner_ms = poker.banner_ms};
  const sim::Hand hand = poker.hand();
  for (std::size_t i = 0; i < hand.size(); ++i) {
    table.hand[i] = {hand[i].rank, hand[i].suit};
    table.card_drawn[i] = i < poker.drawn;
  }
  return table;
}

void add_class_gauges(ServerFrameUnit& unit, const Battle& battle, UnitClass unit_class) {
  const std::string& id = unit.id;
  switch (unit_class) {
    case UnitClass::Operator: {
      const sim::MaidShadows* shadows = battle.state.maid_shadows.find(id);
      unit.shadow_halves = battle.state.maid_shadow_halves.value_or(id, 0);
      unit.active_shadows = shadows ? shadows->count : 0;
      break;
    }
    case UnitClass::Fighter: unit.stance = text_of(get_fighter_stance(battle, id)); break;
    case UnitClass::Dictator:
      unit.stance = text_of(get_dictator_stance(battle, id));
      unit.bloodlust = get_dictator_bloodlust(battle, id);
      if (dictator_in_whip_form(battle, id)) unit.vampire_form = "whip";
      break;
    case UnitClass::Witch: unit.overheat = get_witch_overheat(battle, id); break;
    case UnitClass::Vampire:
      unit.vampire_form = is_vampire_true_form(battle, id) ? "true" : "girl";
      unit.form_meter = get_vampire_meter(battle, id);
      break;
    case UnitClass::Star: unit.railgun_charge = get_star_railgun_charge(battle, id); break;
    default: break;
  }
}

void add_gun(ServerFrameUnit& unit, const Battle& battle) {
  unit.scope_angle = get_sniper_scope_angle(battle, unit.id);
  unit.magazine_size = get_unit_magazine_size(battle, unit.id);
  if (!unit.magazine_size) return;
  unit.ammo = get_unit_ammo(battle, unit.id, *unit.magazine_size);
  unit.reload_remaining_ms = get_unit_reload_remaining_ms(battle, unit.id);
  if (battle.campaign_mode) unit.reserve_mags = get_unit_reserve_mags(battle, unit.id);
}

// These follow the unit's own state, whatever its class.
void add_running_moves(ServerFrameUnit& unit, const Battle& battle) {
  const std::string& id = unit.id;
  if (const std::uint8_t buffs = get_heiress_decree_buffs(battle, id)) unit.decree_buffs = buffs;
  unit.counter_ms = if_positive(get_heiress_counter_ms(battle, id));
  unit.uncrowning_ms = get_heiress_uncrowning_ms(battle, id);
  unit.uncrowning_swing_seq = get_heiress_uncrowning_swing_seq(battle, id);

  if (const sim::FighterInstall* install = battle.state.fighter_install.find(id)) {
    unit.mirror_ms = install->elapsed_ms;
    unit.mirror_swing_seq = install->swing_seq;
    if (install->mirror_formed()) unit.mirror = {install->mirror_x, install->mirror_y};
  }
  if (const sim::FighterStunBar* bar = battle.state.fighter_stun.find(id)) unit.stun_meter = if_positive(bar->points);
  if (!unit.vampire_form && battle.state.maid_form.contains(id)) unit.vampire_form = "form";
  if (const auto ball = get_vampire_baseball(battle, id)) {
    unit.baseball = {ball->position.x, ball->position.y, ball->ms_to_contact};
  }
  if (const sim::AssassinPoker* poker = battle.state.assassin_poker.find(id)) {
    unit.strip_stage = poker->strip_stage;
    unit.assassin = extract_assassin(battle, id, *poker);
  }
}

}  // namespace

ServerFrameUnit extract_unit(const Battle& battle, const sim::ProjectionState& body, double facing) {
  const std::string& id = body.tavrin_id;
  const sim::ProjectionSystem& bodies = battle.state.projections;
  const sim::ParrySystem& guards = battle.state.parry;
  const UnitClass unit_class = class_of(battle, id).value_or(UnitClass::Operator);
  ServerFrameUnit unit{.id = id,
                       .x = body.x,
                       .y = body.y,
                       .hp = body.hp,
                       .max_hp = body.max_hp,
                       .bonus_hp = body.bonus_hp,
                       .bonus_hp_max = body.bonus_hp_max,
                       .ether = body.ether,
                       .max_ether = body.max_ether,
                       .super_meter = body.super_meter,
                       .deployed = body.is_deployed,
                       .facing = facing,
                       .staggered = bodies.is_staggered(id) && !bodies.is_recovering(id),
                       .blocking = guards.is_blocking(id) && !guards.is_in_blockstun(id),
                       .parrying = guards.is_parrying(id),
                       .heat = bodies.get_heat(id),
                       .unit_class = text_of(unit_class),
                       .juggled = is_juggled(battle, id)};
  add_class_gauges(unit, battle, unit_class);
  add_gun(unit, battle);
  add_running_moves(unit, battle);
  return unit;
}

}  // namespace protocol
