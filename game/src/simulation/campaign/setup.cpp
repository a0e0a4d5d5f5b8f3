// Puts a battle into the shape that the first tick of a round expects.
#include "game/src/simulation/campaign/phases.hpp"

namespace game::simulation {
namespace campaign {
namespace {

constexpr double kCaptureGraceMs = 5000.0;
constexpr double kRoundMs = 90000.0;

std::vector<std::string> rooms_owned_by(const DominationState& domination, TeamId team) {
  std::vector<std::string> room_ids;
  for (const RoomControlState& room : domination.rooms) {
    if (room.owner == team) room_ids.push_back(room.room_id);
  }
  return room_ids;
}

// Hearts last a whole match: they are carried in, kept from the round before, or else made new.
void continue_match(PvpCampaignSimState& state, const PvpCampaignConfig& config) {
  if (const auto& carry = config.carried_hearts) {
    state.hearts = carry->hearts;
    state.carried_bonus_pending = carry->bonus;
    state.match_round = std::max(carry->round, 1U);
  } else {
    state.match_round = saturating_add(state.match_round, 1U);
  }
  state.round_clock_ms = state.match_round < kSuddenDeathRound ? std::optional(kRoundMs) : std::nullopt;
  state.hunt = config.carried_hunt.value_or(new_hunt());
  if (state.hearts) return;
  const auto players = std::max(static_cast<std::uint32_t>(config.team_a_player_ids.size()), 1U);
  state.hearts = create_hearts_state(rooms_owned_by(config.domination, TeamId::A),
                                     rooms_owned_by(config.domination, TeamId::B), players);
}

void restore_meters(Battle& battle, const std::string& id, const CarriedMeters& meters) {
  GameSimulationState& state = battle.state;
  if (meters.super_meter > 0.0) battle.campaign().carried_super_pending[id] = meters.super_meter;
  if (meters.maid_shadow_halves > 0) state.maid_shadow_halves[id] = meters.maid_shadow_halves;
  if (meters.dictator_bloodlust > 0.0) state.dictator_bloodlust[id] = meters.dictator_bloodlust;
  if (meters.witch_overheat > 0.0) state.witch_overheat[id].value = meters.witch_overheat;
  if (meters.vampire_meter > 0.0) state.vampire_form[id].meter = meters.vampire_meter;
  if (meters.star_railgun_charge > 0.0) state.star_railgun_charge[id] = meters.star_railgun_charge;
  if (const auto& carry = meters.assassin) {
    AssassinPoker& poker = state.assassin_poker[id];
    poker.chips = carry->chips;
    poker.tier = carry->tier;
    poker.drawn = carry->drawn;
    poker.strip_stage = carry->strip_stage;
  }
}

void seat_teams(Battle& battle, const PvpCampaignConfig& config) {
  for (const std::string& id : config.team_a_player_ids) battle.unit_teams.insert(id, TeamId::A);
  for (const std::string& id : config.team_b_player_ids) battle.unit_teams.insert(id, TeamId::B);
  battle.spawn_room_teams.clear();
  for (const TeamId team : {TeamId::A, TeamId::B}) {
    const Point spawn = position_of(config.spawn_centers.of(team));
    battle.team_spawn_centers.insert(team, spawn);
    if (const DungeonRoomDef* room = room_at(battle, spawn)) battle.spawn_room_teams.insert(room->id, team);
  }
}

}  // namespace
}  // namespace campaign

void set_pvp_players(Battle& battle, std::vector<std::string> player_ids) {
  battle.state.pvp_player_ids = std::move(player_ids);
  battle.state.pvp_player_places = {};
}

void set_pvp_campaign_mode(Battle& battle, PvpCampaignConfig config) {
  battle.campaign_mode = true;
  PvpCampaignSimState& state = battle.campaign();
  campaign::continue_match(state, config);
  campaign::seat_teams(battle, config);
  for (const auto& [id, meters] : config.carried) campaign::restore_meters(battle, id, meters);

  state.domination = std::move(config.domination);
  state.economy = config.economy;
  state.fog = std::move(config.fog_of_war);
  state.effects = std::move(config.room_effects);
  state.capture_grace_ms = campaign::kCaptureGraceMs;
  state.elimination_paid = false;
  state.lives.clear();
  state.last_attacker.clear();
  state.free_garrison_done.clear();
  state.garrison_team.clear();
}

std::vector<std::string> get_pvp_player_ids(const Battle& battle) { return battle.unit_teams.keys(); }

}  // namespace game::simulation
