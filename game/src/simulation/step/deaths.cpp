#include "game/src/simulation/campaign/campaign.hpp"
#include "game/src/simulation/combat/loadout.hpp"
#include "game/src/simulation/modes.hpp"
#include "game/src/simulation/queries.hpp"
#include "game/src/simulation/step/phases.hpp"
#include "game/src/systems/hunt.hpp"

namespace game::simulation {
namespace {

constexpr double kKillMaterials = 25.0;
constexpr double kCarrierKillMaterials = 50.0;
constexpr double kCarrierKillPot = 25.0;
constexpr double kRespawnMs = 5000.0;
constexpr double kWaveIntervalMs = 2000.0;
constexpr std::int32_t kRestartTicks = 180;

void reset_gun(Battle& battle, const std::string& id) {
  GameSimulationState& state = battle.state;
  state.unit_ammo.erase(id);
  state.unit_reload_remaining.erase(id);
  state.unit_trigger_idle_ms.erase(id);
  state.sniper_scope.erase(id);
  if (carries_gun(battle, id, RangedWeaponType::Sniper)) state.unit_fire_timers.erase(id);
}

void settle_campaign_kill(Battle& battle, const std::string& victim_id) {
  PvpCampaignSimState& campaign = battle.campaign();
  const std::optional<TeamId> team = battle.unit_teams.get(victim_id);
  if (!battle.campaign_mode || !campaign.economy || !team) return;

  const std::optional<std::string> killer_id = campaign.last_attacker.take(victim_id);
  HuntCarried* carried = campaign.hunt ? campaign.hunt->phase.as<HuntCarried>() : nullptr;
  const bool by_carrier = carried && killer_id == carried->carrier_id;
  campaign.economy->materials(opponent_of(*team)) += by_carrier ? kCarrierKillMaterials : kKillMaterials;
  if (by_carrier) carried->pot += kCarrierKillPot;
  if (carried && carried->carrier_id == victim_id)
    on_carrier_death(*campaign.hunt, killer_id, proj_pos(battle, victim_id));

  std::uint32_t& lives = campaign.lives.find_or_insert(victim_id, kLivesPerRound);
  lives = saturating_sub(lives, 1);
  if (lives > 0) campaign.respawn_timers.insert(victim_id, kRespawnMs);
}

void end_battle(Battle& battle, const BattleEndResult& result) {
  battle.state.battle_ended = true;
  battle.state.last_battle_result = result;
  battle.result.battle_result = result;
}

void check_last_player_standing(Battle& battle) {
  BattleEndResult result;
  for (const std::string& id : battle.state.pvp_player_ids) {
    if (!deployed_body(battle, id)) continue;
    if (result.won) return;
    result = {.won = true, .winner_id = id};
  }
  battle.state.restart_countdown = kRestartTicks;
  end_battle(battle, result);
}

void wait_for_next_wave(Battle& battle) {
  battle.state.wave_timer_ms += kTickMs;
  if (battle.state.wave_timer_ms < kWaveIntervalMs) return;
  battle.state.wave_timer_ms = 0.0;
  spawn_next_wave(battle);
}

}  // namespace

void bleed_and_bury(Battle& battle) {
  ProjectionSystem& units = battle.state.projections;
  battle.bleed_this_tick.clear();
  for (const BleedDrain& drain : units.drain_bleed(kTickMs)) battle.bleed_this_tick[drain.unit_id] += drain.amount;

  for (const std::string& id : units.update()) {
    reset_gun(battle, id);
    battle.result.deaths.push_back(id);
    settle_campaign_kill(battle, id);
  }
}

void check_battle_end(Battle& battle) {
  if (battle.campaign_mode) return;  // the campaign step ends its own rounds
  if (is_pvp(battle)) {
    check_last_player_standing(battle);
    return;
  }

  const OrderedMap<ProjectionState>& bodies = battle.state.projections.projections;
  const std::vector<Fighter>& fighters = battle.state.enemies.fighters;
  const bool all_down = !bodies.empty() && std::none_of(bodies.begin(), bodies.end(),
                                                        [](const auto& entry) { return entry.second.is_deployed; });
  const bool field_cleared =
      !battle.dungeon_mode && !fighters.empty() && std::ranges::none_of(fighters, &Fighter::active);
  if (field_cleared && !battle.state.pending_waves.empty()) {
    wait_for_next_wave(battle);
  } else if (field_cleared || all_down) {
    end_battle(battle, {.won = !all_down});
  }
}

}  // namespace game::simulation
