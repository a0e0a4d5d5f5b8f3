// The four ways a round ends: a dead heart, elimination, the score and the clock.
#include "game/src/simulation/campaign/phases.hpp"

namespace game::simulation::campaign {
namespace {

constexpr double kEliminationBonus = 600.0;
constexpr double kOvertimeAboveProgress = 0.5;

void end_round(Battle& battle, std::optional<TeamId> winner) {
  BattleEndResult outcome{.won = winner.has_value()};
  if (winner) outcome.winner_id = json::name_of(*winner);
  battle.state.battle_ended = true;
  battle.state.last_battle_result = outcome;
  battle.result.battle_result = std::move(outcome);
}

bool a_heart_has_died(const Battle& battle) {
  return battle.campaign().hearts && (heart_hp(battle, TeamId::A) <= 0.0 || heart_hp(battle, TeamId::B) <= 0.0);
}

std::optional<TeamId> eliminated_team(const Battle& battle) {
  for (const TeamId team : {TeamId::A, TeamId::B}) {
    const auto keeps_team_in = [&](const auto& member) {
      return member.second == team && get_pvp_lives(battle, member.first) > 0;
    };
    if (std::none_of(battle.unit_teams.begin(), battle.unit_teams.end(), keeps_team_in)) return team;
  }
  return std::nullopt;
}

void win_by_elimination(Battle& battle, TeamId winner) {
  PvpCampaignSimState& state = battle.campaign();
  if (!std::exchange(state.elimination_paid, true)) state.economy->materials(winner) += kEliminationBonus;
  end_round(battle, winner);
}

bool a_seal_is_about_to_fall(const PvpCampaignSimState& state) {
  if (!state.hearts) return false;
  return std::ranges::any_of(state.domination->rooms, [&](const RoomControlState& room) {
    return room.capture_progress > kOvertimeAboveProgress &&
           std::ranges::any_of(state.hearts->seals,
                               [&](const Seal& seal) { return seal.intact && seal.room_id == room.room_id; });
  });
}

std::optional<TeamId> leading_team(const DominationState& domination) {
  if (domination.team_a_score > domination.team_b_score) return TeamId::A;
  if (domination.team_b_score > domination.team_a_score) return TeamId::B;
  return std::nullopt;
}

void run_round_clock(Battle& battle) {
  PvpCampaignSimState& state = battle.campaign();
  if (battle.state.battle_ended || !state.round_clock_ms) return;
  *state.round_clock_ms -= kTickMs;
  if (*state.round_clock_ms > 0.0) return;
  if (a_seal_is_about_to_fall(state)) {
    state.round_clock_ms = 0.0;
  } else {
    end_round(battle, leading_team(*state.domination));
  }
}

}  // namespace

void end_round_if_decided(Battle& battle, std::optional<TeamId> domination_winner) {
  if (a_heart_has_died(battle)) {
    end_round(battle, dead_heart_team(battle).transform(opponent_of));
    battle.result.match_over = true;
  } else if (const auto eliminated = eliminated_team(battle)) {
    win_by_elimination(battle, opponent_of(*eliminated));
  } else if (domination_winner) {
    end_round(battle, domination_winner);
  } else {
    run_round_clock(battle);
  }
}

}  // namespace game::simulation::campaign
