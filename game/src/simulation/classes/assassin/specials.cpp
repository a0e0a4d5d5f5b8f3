// Her buttons: the knife, the held B and C, the taunt, and the card storm of her super.
#include <limits>

#include "game/src/simulation/classes/assassin/table.hpp"
#include "game/src/simulation/combat/verbs.hpp"
#include "game/src/simulation/specials/casting.hpp"
#include "game/src/simulation/specials/charging.hpp"
#include "game/src/simulation/specials/class_moves.hpp"
#include "game/src/simulation/specials/knife.hpp"
#include "game/src/simulation/specials/supers.hpp"

namespace game::simulation {
namespace {

using namespace card_table;

constexpr FlashStyle kThrowStyle{UnitClass::Assassin, SpecialType::Projectile};

constexpr double kTauntBegunMs = std::numeric_limits<double>::epsilon();  // above 0, yet no time at all
constexpr std::uint8_t kSuperTauntMagazines = 3;

constexpr double kSuperChips = 15000.0;
constexpr double kSuperRecoveryMs = 300.0;
constexpr double kSuperPoseMs = 520.0;
constexpr std::uint32_t kStormWaves = 4;
constexpr int kCardsPerWave = 6;
constexpr double kWaveIntervalMs = 55.0;
constexpr double kFanHalfWidth = 0.6;
constexpr double kOddWaveOffset = 0.12;
constexpr double kCardDamage = 12.0;
constexpr double kCardSpeed = 760.0;
constexpr double kCardRadius = 6.0;
constexpr double kCardLifeMs = 900.0;

const SpecialMoveDef& kunai_cast() { return get_special_def(UnitClass::Assassin, SpecialSlot::A); }

void cast_kunai(Battle& battle, std::string_view unit_id, Point origin, Point aim) {
  const SpecialMoveDef def = with_special_skills(battle, unit_id, kunai_cast());
  const bool cooling = battle.state.class_specials.get_cooldown(unit_id, SpecialSlot::A) > 0.0;
  if (cooling && !battle.state.super_buffs.contains(unit_id)) return;
  if (!assassin_spend_chips(battle, unit_id, def.ether_cost * kChipsPerEther)) return;

  commit_to_special(battle, unit_id);
  battle.state.class_specials.start_cooldown(unit_id, SpecialSlot::A, UnitClass::Assassin);
  const double angle = angle_to(origin, aim);
  throw_knife(battle, battle.state.assassin_knife, unit_id, def, origin, angle);
  emit_move_flash(battle, unit_id, kThrowStyle, {def.name, "A", origin, angle, def.recovery_ms});
}

void recall_kunai(Battle& battle, std::string_view unit_id) {
  const Point at = teleport_to_knife(battle, battle.state.assassin_knife, unit_id);
  commit_to_special(battle, unit_id);
  emit_move_flash(battle, unit_id, kThrowStyle, {kunai_cast().name, "A", at, 0.0, kunai_cast().recovery_ms});
  if (strike_at_knife(battle, unit_id, at)) {
    assassin_credit_hit(battle, unit_id, kKnifeStrikeDamage);
  } else if (!battle.state.super_buffs.contains(unit_id)) {
    battle.state.projections.apply_recovery(unit_id, kKnifeMissRecoveryMs);
  }
}

// Seen through to its end, the taunt locks her strip stage for good.
void continue_taunt(Battle& battle, std::string_view unit_id, AssassinPoker& table, const InputSnapshot& input) {
  const bool idle = !input.is_moving() && !input.super_activate && !input.shift_held && !input.special_slot;
  table.taunt_ms = idle ? table.taunt_ms + kTickMs : 0.0;
  if (table.taunt_ms < kAssassinTauntMs) return;
  table.taunt_ms = 0.0;
  table.strip_locked = true;
  table.strip_stage = AssassinPoker::kTopStripStage;
  table.banner_ms = kBannerMs;
  flash(battle, unit_id, "STRIP LEVEL X", "C");
}

void spend_super_on_taunt(Battle& battle, std::string_view unit_id, AssassinPoker& table) {
  battle.state.projections.set_super_meter(unit_id, 0.0);
  table.royal_armed = true;
  table.royal_super_mags = kSuperTauntMagazines;
  battle.state.unit_reload_remaining.erase(unit_id);
  battle.state.unit_ammo.erase(unit_id);
  battle.result.super_activations.push_back({std::string(unit_id), "assassin", "taunt"});
  battle.state.super_freeze_frames = kSuperFreezeFrames;
}

void begin_taunt(Battle& battle, std::string_view unit_id) {
  AssassinPoker* table = table_of(battle, unit_id);
  if (!table || table->strip_stage < AssassinPoker::kTopStripStage) return;
  if (super_ready(battle, unit_id)) {
    spend_super_on_taunt(battle, unit_id, *table);
  } else if (table->strip_locked) {
    return;
  }
  table->taunt_ms = kTauntBegunMs;
  table->banner_ms = kBannerMs;
  flash(battle, unit_id, "★ TAUNT ★", "C");
}

// Odd waves are narrower and shifted, to fill the gaps of the even ones.
void throw_card_wave(Battle& battle, std::string_view unit_id, const AssassinCardStorm& storm, Point from) {
  const double damage = battle.state.assassin_poker.value_or(unit_id, {}).stripped_damage(kCardDamage);
  const double offset = storm.waves_spawned % 2 == 1 ? kOddWaveOffset : 0.0;
  for (int card = 0; card < kCardsPerWave; ++card) {
    const double across = 2.0 * card / (kCardsPerWave - 1) - 1.0;
    const double angle = storm.base_angle + offset + across * (kFanHalfWidth - offset);
    spawn_round(battle, unit_id, {from, angle, kCardSpeed, damage, kCardRadius, "assassin_card", kCardLifeMs});
  }
}

void update_card_storms(Battle& battle) {
  if (battle.state.super_freeze_frames > 0) return;
  battle.state.assassin_card_storm.retain([&](const std::string& unit_id, AssassinCardStorm& storm) {
    const ProjectionState* body = living_body(battle, unit_id);
    if (!body) return false;
    storm.wave_timer_ms -= kTickMs;
    for (; storm.wave_timer_ms <= 0.0 && storm.waves_spawned < kStormWaves; ++storm.waves_spawned) {
      throw_card_wave(battle, unit_id, storm, position_of(*body));
      storm.wave_timer_ms += kWaveIntervalMs;
    }
    return storm.waves_spawned < kStormWaves;
  });
}

}  // namespace

void execute_assassin_special(Battle& battle, std::string_view unit_id, SpecialSlot slot, Point origin, Point aim) {
  GameSimulationState& state = battle.state;
  if (slot == SpecialSlot::B) {
    state.assassin_b_pending.find_or_insert(unit_id, {});
  } else if (slot == SpecialSlot::C) {
    AssassinCardPress press;
    if (const auto level = state.weapons.current_level(unit_id)) press.cancel_level = static_cast<std::uint8_t>(*level);
    state.assassin_card_pending.find_or_insert(unit_id, press);
  } else if (state.assassin_knife.contains(unit_id)) {
    recall_kunai(battle, unit_id);
  } else {
    cast_kunai(battle, unit_id, origin, aim);
  }
}

void hold_assassin_card_press(Battle& battle, std::string_view unit_id, const InputSnapshot& input) {
  OrderedMap<AssassinCardPress>& presses = battle.state.assassin_card_pending;
  AssassinCardPress* press = unbroken_press(battle, presses, unit_id);
  if (!press) return;
  if (!special_held(input)) {
    presses.erase(unit_id);
    return open_deflect(battle, unit_id);
  }
  press->held_ms += kTickMs;
  if (press->cancel_level) battle.state.weapons.touch_chain(unit_id, battle.now());
  if (press->held_ms >= kHoldMs) {
    presses.erase(unit_id);
    buy_strip_stage(battle, unit_id);
  }
}

void hold_assassin_wager_press(Battle& battle, std::string_view unit_id, const InputSnapshot& input) {
  AssassinCardPress* press = unbroken_press(battle, battle.state.assassin_b_pending, unit_id);
  if (!press) return;
  if (special_held(input)) {
    press->held_ms += kTickMs;
    return;
  }
  const double held_ms = press->held_ms;
  battle.state.assassin_b_pending.erase(unit_id);
  if (held_ms >= kHoldMs) {
    place_stake(battle, unit_id, held_ms);
  } else {
    arm_shot_buff(battle, unit_id);
  }
}

double get_assassin_strip_buy_progress(const Battle& battle, std::string_view unit_id) {
  const AssassinCardPress* press = battle.state.assassin_card_pending.find(unit_id);
  return press ? bounded(press->held_ms / kHoldMs, 0.0, 1.0) : 0.0;
}

void hold_assassin_taunt(Battle& battle, std::string_view unit_id, const InputSnapshot& input) {
  AssassinPoker* table = battle.state.assassin_poker.find(unit_id);
  if (table && table->taunt_ms > 0.0) {
    continue_taunt(battle, unit_id, *table, input);
  } else if (input.taunt) {
    begin_taunt(battle, unit_id);
  }
}

void activate_dead_mans_hand(Battle& battle, std::string_view unit_id, Point aim) {
  GameSimulationState& state = battle.state;
  state.projections.spend_super_meter(unit_id);
  const ProjectionState* body = find_body(battle, unit_id);
  if (!body) return;

  AssassinPoker& table = state.assassin_poker[unit_id];
  table.drawn = 0;
  table.chips += kSuperChips;
  drop_guard(battle, unit_id);
  end_chain(battle, unit_id);
  std::erase_if(state.melee.attacks, [&](const MeleeAttack& swing) { return swing.source_id == unit_id; });

  const double angle = angle_to(position_of(*body), aim);
  state.assassin_card_storm.insert(unit_id, {.base_angle = angle});
  state.projections.apply_recovery(unit_id, kSuperRecoveryMs);
  emit_move_flash(battle, unit_id, kThrowStyle, {"DEAD MAN'S HAND", "SUPER", position_of(*body), angle, kSuperPoseMs});
}

void update_assassins(Battle& battle) {
  update_knives(battle, battle.state.assassin_knife);
  update_tables(battle);
  update_card_storms(battle);
}

}  // namespace game::simulation
