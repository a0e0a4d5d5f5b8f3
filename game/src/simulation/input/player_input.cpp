#include "game/src/simulation/input/player_input.hpp"
#include "game/src/simulation/classes/assassin/assassin.hpp"
#include "game/src/simulation/classes/dictator/dictator.hpp"
#include "game/src/simulation/classes/fighter/fighter.hpp"
#include "game/src/simulation/classes/heiress/heiress.hpp"
#include "game/src/simulation/classes/maid/maid.hpp"
#include "game/src/simulation/classes/star/star.hpp"
#include "game/src/simulation/classes/vampire/vampire.hpp"
#include "game/src/simulation/combat/swings.hpp"
#include "game/src/simulation/input/holds.hpp"
#include "game/src/simulation/input/trigger.hpp"
#include "game/src/simulation/input/walking.hpp"
#include "game/src/simulation/queries.hpp"
#include "game/src/simulation/specials/dispatch.hpp"
#include "game/src/simulation/specials/supers.hpp"

namespace game::simulation {
namespace {

constexpr double kPressBufferMs = 180.0;
constexpr double kVampireBufferWindowMs = 90.0;  // she retries a press only in the buffer's second half

ChainLevel level_of_button(std::uint8_t button) {
  return button == kAttackButtonC ? ChainLevel::C : button == kAttackButtonB ? ChainLevel::B : ChainLevel::A;
}

void switch_active_unit(Battle& battle, const std::string& id) {
  std::vector<std::string_view> deployed;
  for (const Tavrin& unit : battle.roster) {
    if (deployed_body(battle, unit.id)) deployed.push_back(unit.id);
  }
  if (battle.roster.size() < 2 || deployed.empty()) return;
  auto next = std::ranges::find(deployed, id);
  if (next == deployed.end() || ++next == deployed.end()) next = deployed.begin();
  battle.state.projections.set_active(*next);
}

// Blocking starts in the combat step, once the parry window has closed.
void apply_guard_key(Battle& battle, const InputSnapshot& input) {
  const std::string& id = input.player_id;
  ParrySystem& parry = battle.state.parry;
  battle.state.player_space_held.insert(id, input.space_held);
  if (input.space_pressed && !parry.is_blocking(id) && !parry.is_in_blockstun(id) &&
      !battle.state.projections.is_staggered(id)) {
    parry.activate_parry(id);
  }
  if ((!input.space_held || input.space_released) && parry.is_blocking(id)) parry.stop_blocking(id);
}

void replay_buffered_press(Battle& battle, const std::string& id) {
  const std::optional<BufferedPress> press = battle.state.melee_press_buffer.get(id);
  if (!press) return;
  const auto [level, aim_x, aim_y, expires_at] = *press;
  if (battle.now() > expires_at) {
    battle.state.melee_press_buffer.erase(id);
    return;
  }
  if (is_class(battle, id, UnitClass::Vampire) && battle.now() < expires_at - kVampireBufferWindowMs) return;

  battle.replaying_buffered_press = true;
  const bool started = execute_chain_swing(battle, id, level, {aim_x, aim_y});
  battle.replaying_buffered_press = false;
  if (started) battle.state.melee_press_buffer.erase(id);
}

bool charges_swing(const Battle& battle, const std::string& id, ChainLevel level) {
  return is_class(battle, id, UnitClass::Witch) || is_class(battle, id, UnitClass::Heiress) ||
         (level == ChainLevel::C && is_iron_charger(battle, id)) || is_vampire_charge_level(battle, id, level);
}

void press_melee(Battle& battle, const std::string& id, ChainLevel level, Point aim) {
  if (battle.state.vampire_baseball.contains(id)) {
    vampire_baseball_swing(battle, id, aim);
  } else if (is_class(battle, id, UnitClass::Heiress) && heiress_throws_sabers(battle, id)) {
    heiress_super_begin_charge(battle, id, level);
  } else if (charges_swing(battle, id, level)) {
    start_charge_swing(battle, id, level, aim);
  } else if (!execute_chain_swing(battle, id, level, aim) && !battle.state.melee.is_swinging(id)) {
    battle.state.melee_press_buffer.insert(id, {level, aim.x, aim.y, battle.now() + kPressBufferMs});
  }
}

// With space held, an attack button casts the special of its letter.
void press_attack_button(Battle& battle, const InputSnapshot& input) {
  const std::string& id = input.player_id;
  const ChainLevel level = level_of_button(*input.attack_button);
  if (!input.space_held || battle.state.vampire_baseball.contains(id)) {
    press_melee(battle, id, level, input.aim());
  } else if (level == ChainLevel::C && is_class(battle, id, UnitClass::Dictator) &&
             !dictator_in_whip_form(battle, id)) {
    battle.state.dictator_c_pending.insert(id, 0.0);
  } else {
    begin_special_press(battle, id, static_cast<SpecialSlot>(level), input.aim());
  }
}

void apply_attack_presses(Battle& battle, const InputSnapshot& input) {
  const std::string& id = input.player_id;
  const AssassinPoker* table = battle.state.assassin_poker.find(id);
  const bool taunting = input.taunt || (table && table->taunt_ms > 0.0);
  if (!taunting && input.attack_button) press_attack_button(battle, input);
  if (!taunting && !input.attack_button) replay_buffered_press(battle, id);

  if (!input.special_slot) return;
  if (input.space_held) {
    begin_special_press(battle, id, *input.special_slot, input.aim());
  } else if (!input.attack_button) {
    press_melee(battle, id, static_cast<ChainLevel>(*input.special_slot), input.aim());
  }
}

void press_super(Battle& battle, const InputSnapshot& input) {
  const std::string& id = input.player_id;
  const GameSimulationState& state = battle.state;
  const std::optional<UnitClass> unit_class = class_of(battle, id);
  const bool with_space = input.space_pressed || input.space_held;

  if (with_space && unit_class == UnitClass::Operator) {
    toggle_maid_form(battle, id);
  } else if (with_space && unit_class == UnitClass::Vampire) {
    toggle_vampire_form(battle, id);
  } else if (state.vampire_baseball.contains(id)) {
    vampire_baseball_swing(battle, id, input.aim());
  } else if (state.heiress_uncrowning.contains(id)) {
    cancel_heiress_uncrowning(battle, id);
  } else if (state.fighter_install.contains(id)) {
    end_the_mirror(battle, id);
  } else if (super_ready(battle, id)) {
    if (unit_class) activate_super(battle, id, *unit_class, input.aim());
  } else if (!try_spend_bloodlust_repress(battle, id, "S", input.aim()) &&
             skill_tree::socket_usable(get_unit_skill_build(battle, id), SocketId::ShadowBank)) {
    try_summon_shadow(battle, id);
  }
}

}  // namespace

bool is_steered(const Battle& battle, std::string_view unit_id) {
  return deployed_body(battle, unit_id) &&
         (is_pvp_player(battle, unit_id) || battle.state.projections.active_id == unit_id);
}

void process_player_input(Battle& battle, const InputSnapshot& input) {
  const std::string& id = input.player_id;
  if (!is_steered(battle, id) || try_tech_roll(battle, input)) return;

  track_star_move_dir(battle, id, input);
  aim_assassin_burst(battle, id, input);
  aim_heiress_eye_beam(battle, id, input.aim());
  advance_holds(battle, input);
  if (input.tab_pressed && !is_pvp_player(battle, id)) switch_active_unit(battle, id);
  apply_guard_key(battle, input);
  apply_attack_presses(battle, input);
  if (input.super_activate) press_super(battle, input);
  apply_trigger(battle, input);
  walk(battle, input);
}

}  // namespace game::simulation
