// The hearts in battle: seals that break, the bleed of late rounds, and whose heart is dead.
#include "game/src/simulation/campaign/phases.hpp"

namespace game::simulation {
namespace campaign {
namespace {

constexpr double kBleedPercentPerSecond = 3.0;  // of one seal
constexpr int kBleedPasses = 4;
constexpr double kNegligibleBleed = 1e-9;

// Visits the team's bodies, on the field or not, in the order of the team list.
void for_each_member(auto& battle, TeamId team, auto visit) {
  for (const auto& [unit_id, unit_team] : battle.unit_teams) {
    auto* body = unit_team == team ? find_body(battle, unit_id) : nullptr;
    if (body) visit(*body);
  }
}

std::size_t team_size(const Battle& battle, TeamId team) {
  return static_cast<std::size_t>(std::count_if(battle.unit_teams.begin(), battle.unit_teams.end(),
                                                [&](const auto& entry) { return entry.second == team; }));
}

// False when no intact seal passes the test.
bool release_first_seal(Battle& battle, auto test) {
  HeartsState& hearts = *battle.campaign().hearts;
  const auto seal = std::ranges::find_if(hearts.seals, [&](const Seal& each) { return each.intact && test(each); });
  if (seal == hearts.seals.end()) return false;
  const double share = break_seal(hearts, *seal, team_size(battle, seal->owner_team));
  for_each_member(battle, seal->owner_team,
                  [&](const ProjectionState& body) { battle.state.projections.grant_bonus_hp(body.tavrin_id, share); });
  return true;
}

// Each holder gives in proportion to what it holds. Returns how much was taken.
double drain_bonus(Battle& battle, TeamId team, double wanted) {
  double held = 0.0;
  for_each_member(battle, team, [&](const ProjectionState& body) { held += std::fmax(body.bonus_hp, 0.0); });
  const double taken = std::fmin(held, wanted);
  for_each_member(battle, team, [&](ProjectionState& body) {
    if (!(body.bonus_hp > 0.0)) return;
    const double share = body.bonus_hp / held * taken;
    body.bonus_hp = std::fmax(body.bonus_hp - share, 0.0);
    battle.state.heart_bleed_this_tick[body.tavrin_id] += share;
  });
  return taken;
}

// When the players hold nothing, the team's next seal breaks to feed the bleed.
void apply_heart_bleed(Battle& battle, TeamId team, double remaining) {
  for (int pass = 0; pass < kBleedPasses && remaining > kNegligibleBleed; ++pass) {
    const double taken = drain_bonus(battle, team, remaining);
    remaining -= taken;
    if (taken > 0.0) continue;
    const bool released = release_first_seal(battle, [&](const Seal& seal) { return seal.owner_team == team; });
    if (!released || team_size(battle, team) == 0) return;
  }
}

double secure_rooms(const PvpCampaignSimState& state, TeamId team) {
  return static_cast<double>(std::ranges::count_if(
      state.domination->rooms, [&](const RoomControlState& room) { return is_secure_for(room, team); }));
}

}  // namespace

void break_seal_at(Battle& battle, std::string_view room_id, TeamId captor) {
  if (!battle.campaign().hearts) return;
  release_first_seal(battle, [&](const Seal& seal) { return seal.room_id == room_id && seal.owner_team != captor; });
}

void bleed_hearts(Battle& battle) {
  battle.state.heart_bleed_this_tick.clear();
  const PvpCampaignSimState& state = battle.campaign();
  if (state.match_round < kSuddenDeathRound || !state.hearts) return;
  const double amount = seal_value(*state.hearts) * kBleedPercentPerSecond / 100.0 * kTickMs / 1000.0;
  apply_heart_bleed(battle, TeamId::A, amount);
  apply_heart_bleed(battle, TeamId::B, amount);
}

std::optional<TeamId> dead_heart_team(const Battle& battle) {
  const PvpCampaignSimState& state = battle.campaign();
  // Later members break the ties of earlier ones.
  const auto standing = [&](TeamId team) {
    return std::array{heart_hp(battle, team), secure_rooms(state, team), state.economy->materials(team)};
  };
  if (standing(TeamId::A) < standing(TeamId::B)) return TeamId::A;
  if (standing(TeamId::B) < standing(TeamId::A)) return TeamId::B;
  return std::nullopt;
}

}  // namespace campaign

double heart_hp(const Battle& battle, TeamId team) {
  const std::optional<HeartsState>& hearts = battle.campaign().hearts;
  if (!hearts) return 0.0;
  double held = 0.0;
  campaign::for_each_member(battle, team, [&](const ProjectionState& body) { held += body.bonus_hp; });
  return held + hearts->floor(team);
}

}  // namespace game::simulation
