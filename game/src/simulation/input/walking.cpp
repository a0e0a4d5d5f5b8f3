#include "game/src/simulation/input/walking.hpp"
#include "game/src/simulation/classes/dictator/dictator.hpp"
#include "game/src/simulation/classes/fighter/fighter.hpp"
#include "game/src/simulation/classes/maid/maid.hpp"
#include "game/src/simulation/classes/witch/witch.hpp"
#include "game/src/simulation/combat/verbs.hpp"
#include "game/src/simulation/input/player_input.hpp"
#include "game/src/simulation/queries.hpp"

namespace game::simulation {
namespace {

constexpr double kTechInvulnMs = 180.0;
constexpr double kShortestDirection = 0.000001;
constexpr double kRecoilSlowMs = 260.0;

void move_unit(Battle& battle, const std::string& id, MoveInput direction, double dt_ms, double speed) {
  const Point to = battle.state.arena.apply_movement(proj_pos(battle, id), direction, dt_ms, speed);
  battle.state.projections.move_projection(id, to.x, to.y);
}

bool is_rooted(const Battle& battle, const std::string& id) {
  const GameSimulationState& state = battle.state;
  const double* form_root_until = state.maid_form_root_until.find(id);
  const AssassinPoker* table = state.assassin_poker.find(id);
  return state.projections.is_staggered(id) || state.melee.is_swinging(id) ||
         (state.melee.is_in_recovery(id) && !maid_form_casting(battle, id)) ||
         (form_root_until && *form_root_until > battle.now()) || state.class_specials.is_in_special_movement(id) ||
         state.parry.is_blocking(id) || state.parry.is_parrying(id) || state.witch_pending_button.contains(id) ||
         (table && table->rooted_ms > 0.0);
}

// The order of the factors decides how the product rounds.
double walk_factor(const Battle& battle, const std::string& id) {
  const GameSimulationState& state = battle.state;
  const CompiledStats build = unit_build_stats(battle, id);
  const AssassinPoker* table = state.assassin_poker.find(id);
  const AkRecoilState* recoil = state.ak_recoil.find(id);

  double factor = state.super_buffs.contains(id) ? 1.25 : 1.0;
  if (witch_in_redline(battle, id)) factor *= 1.24;
  factor *= build.move_speed_mult;
  if (build.a_ready_speed_bonus > 0.0 && state.class_specials.get_cooldown(id, SpecialSlot::A) <= 0.0) {
    factor *= 1.0 + build.a_ready_speed_bonus;
  }
  if (maid_smg_sprinting(battle, id)) factor *= 1.9;
  if (maid_form_casting(battle, id)) factor *= 0.45;
  if (state.vampire_chain_slow.value_or(id, 0.0) > 0.0) factor *= 0.25;
  factor *= fighter_walk_factor(battle, id);
  if (state.iron_resolve_slow.value_or(id, 0.0) > 0.0) factor *= 0.3;
  if (is_class(battle, id, UnitClass::Dictator)) {
    factor *= 0.8;
    if (dictator_in_whip_form(battle, id)) factor *= 1.55;
  }
  if (table && table->strip_stage != 0) factor *= table->strip_stage < AssassinPoker::kTopStripStage ? 1.1 : 1.32;
  if (recoil && battle.now() - recoil->last_fire_ms < kRecoilSlowMs) factor *= 0.45;
  if (state.sniper_scope.contains(id)) factor *= 0.5;
  return factor;
}

// Without a held direction: away from the first other living unit, or else south.
MoveInput tech_direction(const Battle& battle, const InputSnapshot& input) {
  if (input.is_moving()) return {input.move_x, input.move_y};
  const Point own = proj_pos(battle, input.player_id);
  for (const auto& [id, other] : battle.state.projections.projections) {
    if (id == input.player_id || !living_body(battle, id)) continue;
    const double away = distance(position_of(other), own);
    if (away > kShortestDirection) return {(own.x - other.x) / away, (own.y - other.y) / away};
    break;
  }
  return {0.0, 1.0};
}

}  // namespace

void walk(Battle& battle, const InputSnapshot& input) {
  const std::string& id = input.player_id;
  if (!input.is_moving() || input.space_held || is_rooted(battle, id)) return;
  end_chain(battle, id);
  move_unit(battle, id, {input.move_x, input.move_y}, kTickMs, kDefaultMoveSpeed * walk_factor(battle, id));
}

void walk_before_round(Battle& battle, const InputSnapshot& input) {
  const std::string& id = input.player_id;
  if (!is_steered(battle, id) || !input.is_moving() || battle.state.projections.is_recovering(id)) return;
  move_unit(battle, id, {input.move_x, input.move_y}, kTickMs, kDefaultMoveSpeed);
}

bool try_tech_roll(Battle& battle, const InputSnapshot& input) {
  const std::string& id = input.player_id;
  if (!input.space_pressed || !battle.state.combo.tech_windows.erase(id)) return false;

  const MoveInput wanted = tech_direction(battle, input);
  const double length = std::fmax(length_of(wanted.dx, wanted.dy), kShortestDirection);
  const MoveInput direction{wanted.dx / length, wanted.dy / length};
  constexpr double kOneSecondMs = 1000.0;
  move_unit(battle, id, direction, kOneSecondMs, kTechDistance);

  battle.state.projections.apply_invuln(id, kTechInvulnMs);
  battle.state.projections.apply_recovery(id, kTechRecoveryMs);
  const Point landed = proj_pos(battle, id);
  battle.result.combo_techs.push_back({id, landed.x, landed.y, std::atan2(direction.dy, direction.dx)});
  return true;
}

}  // namespace game::simulation
