// Kata throws shockwaves; gou hits harder and pays in blood and speed. Karakusa is her grab in both.
#include <algorithm>
#include <cmath>

#include "game/src/simulation/classes/fighter/fighter.hpp"
#include "game/src/simulation/combat/verbs.hpp"
#include "game/src/simulation/specials/charging.hpp"
#include "game/src/simulation/specials/class_moves.hpp"

namespace game::simulation {
namespace {

constexpr double kStanceCooldownMs = 500.0;
constexpr double kGouWalkFactor = 0.35;
constexpr double kInstallWalkFactor = 1.25;
constexpr double kMirrorLagMs = 120.0;

constexpr double kFirstGouToll = 3.0;
constexpr std::size_t kGouTollDoublings = 6;

constexpr std::string_view kIronResolve = "fighter_iron_resolve";
constexpr double kIronResolveSlowMs = 5000.0;
constexpr double kHpTolerance = 1e-9;

constexpr double kKarakusaWindupMs = 450.0;
constexpr double kKarakusaHeal = 25.0;
constexpr double kKarakusaReach = 40.0;  // when the move names none
constexpr double kKarakusaDamage = 20.0;
constexpr double kKarakusaStunMs = 1000.0;

struct Shockwave {
  const char* kind;
  double speed;
  double damage;
  double radius;
  double life_ms;
};
// By chain level.
constexpr Shockwave kShockwaves[] = {
    {"shockwave_a", 420.0, 4.0, 6.0, 800.0},
    {"shockwave_b", 360.0, 6.0, 9.0, 1000.0},
    {"shockwave_c", 300.0, 9.0, 13.0, 1300.0},
};

// Doubles with each swing of the chain: 3, 6, 12 and so on to 192.
void pay_gou_toll(Battle& battle, std::string_view unit_id) {
  const std::size_t earlier_swings = saturating_sub(battle.state.weapons.get_chain_history(unit_id).size(), 1);
  battle.state.projections.spend_hp(unit_id, kFirstGouToll * (1U << std::min(earlier_swings, kGouTollDoublings)));

  // Her own toll must not set Iron Resolve off.
  double* seen = battle.state.iron_resolve_hp_seen.find(unit_id);
  const ProjectionState* body = find_body(battle, unit_id);
  if (seen && body) *seen = body->hp + body->bonus_hp;
}

}  // namespace

void emit_fighter_flash(Battle& battle, std::string_view unit_id, std::string_view text, Point at) {
  emit_move_flash(battle, unit_id, {UnitClass::Fighter}, {.text = text, .at = at});
}

FighterStance get_fighter_stance(const Battle& battle, std::string_view unit_id) {
  return battle.state.fighter_stance.value_or(unit_id, FighterStance::Kata);
}

bool is_iron_charger(const Battle& battle, std::string_view unit_id) {
  return get_fighter_stance(battle, unit_id) == FighterStance::Gou && is_class(battle, unit_id, UnitClass::Fighter);
}

void handle_fighter_stance_key(Battle& battle, std::string_view unit_id, const InputSnapshot& input) {
  GameSimulationState& state = battle.state;
  const bool pressed = input.shift_held && !state.prev_shift_held.value_or(unit_id, false);
  state.prev_shift_held.insert(unit_id, input.shift_held);
  if (!pressed || state.stance_cooldowns.value_or(unit_id, 0.0) > 0.0) return;
  if (is_holding(battle, unit_id) || state.fighter_install.contains(unit_id)) return;

  const bool in_gou = get_fighter_stance(battle, unit_id) == FighterStance::Gou;
  state.fighter_stance.insert(unit_id, in_gou ? FighterStance::Kata : FighterStance::Gou);
  state.stance_cooldowns.insert(unit_id, kStanceCooldownMs);
  end_chain(battle, unit_id);
}

double fighter_walk_factor(const Battle& battle, std::string_view unit_id) {
  if (!is_class(battle, unit_id, UnitClass::Fighter)) return 1.0;
  if (battle.state.fighter_install.contains(unit_id)) return kInstallWalkFactor;
  return is_iron_charger(battle, unit_id) && !unit_has_skill(battle, unit_id, kIronResolve) ? kGouWalkFactor : 1.0;
}

void follow_fighter_swing(Battle& battle, std::string_view unit_id, ChainLevel level, double angle, double swing_ms) {
  if (!is_class(battle, unit_id, UnitClass::Fighter)) return;
  if (FighterInstall* install = battle.state.fighter_install.find(unit_id)) {
    battle.schedule(FighterMirrorSwing{std::string(unit_id), angle, level}, kMirrorLagMs);
    install->swing_seq = saturating_add(install->swing_seq, 1);
  } else if (get_fighter_stance(battle, unit_id) == FighterStance::Gou) {
    pay_gou_toll(battle, unit_id);
  } else {
    battle.schedule(FistShockwave{std::string(unit_id), angle, level}, 0.5 * swing_ms);
  }
}

void fire_timer(Battle& battle, const FistShockwave& wave) {
  const ProjectionState* body = deployed_body(battle, wave.unit_id);
  if (!body) return;
  const Shockwave& row = kShockwaves[static_cast<std::size_t>(wave.level)];
  spawn_round(battle, wave.unit_id,
              {position_of(*body), wave.angle, row.speed, row.damage, row.radius, row.kind, row.life_ms});
}

void begin_karakusa(Battle& battle, std::string_view unit_id, const SpecialMoveDef& def) {
  battle.state.projections.apply_recovery(unit_id, def.recovery_ms + kKarakusaWindupMs);
  battle.schedule(KarakusaResolve{std::string(unit_id)}, kKarakusaWindupMs);
}

// The server resolves the grab from the base move, so Silk Snare does not reach it.
void fire_timer(Battle& battle, const KarakusaResolve& grab) {
  const ProjectionState* body = deployed_body(battle, grab.unit_id);
  if (!body) return;
  const SpecialMoveDef& def = get_special_def(UnitClass::Fighter, SpecialSlot::C);
  const std::optional<Target> victim =
      nearest_grab_target(battle, grab.unit_id, position_of(*body), def.grab_range.value_or(kKarakusaReach));
  if (!can_be_grabbed(battle, victim)) return;

  hurt_target(battle, *victim, grab.unit_id, def.grab_damage.value_or(kKarakusaDamage));
  stagger_target(battle, *victim, def.grab_duration_ms.value_or(kKarakusaStunMs));
  battle.state.projections.heal_hp(grab.unit_id, kKarakusaHeal);
}

void update_stance_cooldowns(Battle& battle) {
  for (auto&& [unit_id, remaining_ms] : battle.state.stance_cooldowns) {
    if (remaining_ms > 0.0) remaining_ms = std::fmax(remaining_ms - kTickMs, 0.0);
  }
}

void update_iron_resolve(Battle& battle) {
  GameSimulationState& state = battle.state;
  count_down(state.iron_resolve_slow, kTickMs);
  for (const Tavrin& unit : battle.roster) {
    if (unit.unit_class != UnitClass::Fighter || !unit_has_skill(battle, unit.id, kIronResolve)) continue;
    const ProjectionState* body = deployed_body(battle, unit.id);
    if (!body) continue;

    const double health = body->hp + body->bonus_hp;
    const double* seen = state.iron_resolve_hp_seen.find(unit.id);
    const bool was_hurt = seen && *seen - state.heart_bleed_this_tick.value_or(unit.id, 0.0) - kHpTolerance > health;
    if (was_hurt && get_fighter_stance(battle, unit.id) == FighterStance::Gou)
      state.iron_resolve_slow.insert(unit.id, kIronResolveSlowMs);
    state.iron_resolve_hp_seen.insert(unit.id, health);
  }
}

}  // namespace game::simulation
