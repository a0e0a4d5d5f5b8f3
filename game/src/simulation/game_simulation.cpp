#include "game/src/simulation/game_simulation.hpp"
#include "game/src/simulation/classes/maid/maid.hpp"
#include "game/src/simulation/combat/verbs.hpp"
#include "game/src/simulation/input/commands.hpp"
#include "game/src/simulation/input/player_input.hpp"
#include "game/src/simulation/input/walking.hpp"
#include "game/src/simulation/queries.hpp"
#include "game/src/simulation/step/combat_step.hpp"
#include "game/src/simulation/timers.hpp"

namespace game::simulation {
namespace {

constexpr std::uint32_t kPreRoundWalkTicks = 188;  // the countdown's last ticks, in which players may walk

constexpr double kSemtexFuseMs = 1200.0;
constexpr double kSemtexDefaultRadius = 50.0;
constexpr double kSemtexDamage = 30.0;
constexpr double kSemtexStunMs = 500.0;

std::optional<std::string> first_touched(const Battle& battle, const FriendlyProjectile& charge) {
  for (Target& target : collect_targets(battle, charge.source_id.value_or(""), Teammates::Hit)) {
    const double reach = charge.radius + (target.is_unit() ? kUnitRadius : kFighterRadius);
    if (distance(position_of(charge), target.at) <= reach) return std::move(target.id);
  }
  return std::nullopt;
}

// Runs before the freeze gates: a charge in flight still sticks while the battle stands still.
void attach_sticky_charges(Battle& battle) {
  std::vector<FriendlyProjectile>& rounds = battle.state.friendly_projectiles;
  for (std::size_t i = 0; i < rounds.size(); ++i) {
    FriendlyProjectile& charge = rounds[i];
    if (!charge.is_semtex.value_or(false) || !charge.active || charge.stuck_to_id) continue;
    charge.stuck_to_id = first_touched(battle, charge);
    if (!charge.stuck_to_id) continue;
    charge.vx = 0.0;
    charge.vy = 0.0;
    battle.schedule(SemtexDetonate{.projectile_index = i,
                                   .unit_id = charge.source_id.value_or(""),
                                   .x = charge.x,
                                   .y = charge.y,
                                   .aoe_radius = charge.aoe_radius.value_or(kSemtexDefaultRadius),
                                   .projectile_damage = kSemtexDamage,
                                   .stun_duration = kSemtexStunMs},
                    kSemtexFuseMs);
  }
}

void count_down_to_restart(Battle& battle) {
  GameSimulationState& state = battle.state;
  battle.result.battle_result = state.last_battle_result;
  if (state.restart_countdown > 0 && --state.restart_countdown == 0) state.should_restart = true;
}

void count_down_to_round(Battle& battle, std::span<const InputSnapshot> inputs) {
  if (battle.state.pre_round_countdown-- > kPreRoundWalkTicks) return;
  for (const InputSnapshot& input : inputs) walk_before_round(battle, input);
}

void play(Battle& battle, std::span<const InputSnapshot> inputs) {
  note_maid_hp_seen(battle);
  for (const InputSnapshot& input : inputs) process_player_input(battle, input);
  update_combat(battle);
}

// Only the first `count` ids count; the rest keep their memory for the next tick.
void note_active_fighters(const Battle& battle, std::vector<std::string>& ids, std::size_t& count) {
  count = 0;
  for (const Fighter& fighter : battle.state.enemies.fighters) {
    if (!fighter.active) continue;
    if (count < ids.size()) {
      ids[count].assign(fighter.id);
    } else {
      ids.push_back(fighter.id);
    }
    ++count;
  }
}

// The arena's grid of fixed obstacles answers for as long as this lives: the fixed obstacles change only between ticks.
class GridInUse {
 public:
  explicit GridInUse(ArenaSystem& arena) : arena_(arena) { arena_.use_grid(); }
  ~GridInUse() { arena_.stop_grid(); }
  GridInUse(const GridInUse&) = delete;
  GridInUse& operator=(const GridInUse&) = delete;

 private:
  ArenaSystem& arena_;
};

void report_fallen_fighters(Battle& battle, std::span<const std::string> active_before) {
  for (const std::string& id : active_before) {
    if (!active_fighter(battle, id)) battle.result.deaths.push_back(id);
  }
}

}  // namespace

void GameSimulation::tick(std::span<const InputSnapshot> inputs) {
  GameSimulationState& state = battle_.state;
  const GridInUse grid(state.arena);
  const IndexesInUse indexes(battle_);
  battle_.result = {};
  std::size_t active_before = 0;
  note_active_fighters(battle_, active_before_, active_before);
  state.sim_time_ms += kTickMs;
  state.frame_number = saturating_add(state.frame_number, 1);

  run_due_timers(battle_);
  attach_sticky_charges(battle_);

  if (state.battle_ended) {
    count_down_to_restart(battle_);
  } else if (state.super_freeze_frames != 0) {
    --state.super_freeze_frames;
  } else {
    apply_commands(battle_, inputs);
    if (state.pre_round_countdown != 0) {
      count_down_to_round(battle_, inputs);
    } else {
      play(battle_, inputs);
    }
  }

  report_fallen_fighters(battle_, std::span(active_before_).first(active_before));
}

}  // namespace game::simulation
