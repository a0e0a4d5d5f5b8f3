#include "game/src/simulation/campaign/campaign.hpp"

#include "game/src/simulation/campaign/ai_tactics.hpp"
#include "game/src/systems/hearts.hpp"
#include "game/src/systems/room_effect.hpp"
#include "protocol/src/builder/parts.hpp"

namespace protocol {
namespace {

namespace sim = game::simulation;
using sim::Battle;
using sim::TeamId;

constexpr std::string_view kAiPrefix = "ai-";

template <class T>
std::optional<std::vector<T>> unless_empty(std::vector<T> list) {
  return list.empty() ? std::nullopt : std::optional(std::move(list));
}

HeartsInfo extract_hearts(const Battle& battle, const sim::HeartsState& hearts) {
  const sim::PvpCampaignSimState& campaign = battle.campaign();
  HeartsInfo info{.heart_a = heart_hp(battle, TeamId::A),
                  .heart_b = heart_hp(battle, TeamId::B),
                  .heart_max = sim::heart_hp_max(hearts.players_per_team),
                  .seals_a = sim::seals_intact(hearts, TeamId::A),
                  .seals_b = sim::seals_intact(hearts, TeamId::B),
                  .round = campaign.match_round,
                  .heartbleeding = campaign.match_round >= sim::kSuddenDeathRound,
                  .clock_ms = campaign.round_clock_ms};
  for (const sim::Seal& seal : hearts.seals) {
    if (seal.intact) (seal.owner_team == TeamId::A ? info.sealed_rooms_a : info.sealed_rooms_b).push_back(seal.room_id);
  }
  return info;
}

HuntInfo extract_hunt(const sim::HuntState& hunt) {
  if (const auto* carried = hunt.phase.as<sim::HuntCarried>()) {
    return {.carrier_id = carried->carrier_id, .pot = carried->pot};
  }
  if (const auto* ground = hunt.phase.as<sim::HuntGround>()) {
    return {.x = ground->x, .y = ground->y, .pot = hunt.parked_pot};
  }
  return {.pot = hunt.parked_pot};
}

RoomEffectInfo extract_room_effect(const sim::RoomEffect& effect) {
  RoomEffectInfo info{
      .room_id = effect.room_id, .type = effect.card_type, .active = effect.active, .locked = effect.locked};
  if (effect.active && sim::is_fuse_lit(effect) && effect.elapsed_ms && effect.timer_ms > 0.0) {
    info.timer_progress = sim::bounded(*effect.elapsed_ms / *effect.timer_ms, 0.0, 1.0);
    info.seconds_left = std::fmax(*effect.timer_ms - *effect.elapsed_ms, 0.0) / 1000.0;
  }
  return info;
}

RespawnInfo extract_respawn(const sim::PvpRespawnInfo& respawn) {
  return {.player_id = respawn.unit_id,
          .seconds_left = respawn.seconds_left,
          .room_id = respawn.chosen_room,
          .options = converted(respawn.options, [](const sim::PvpRespawnOption& option) {
            return RespawnOption{option.room_id, option.cost};
          })};
}

// Scores and materials are shown in whole numbers.
void add_standings(PvpCampaignFrame& frame, const sim::PvpCampaignSimState& campaign) {
  frame.domination = campaign.domination;
  frame.economy = campaign.economy;
  for (const TeamId team : json::enum_values<TeamId>()) {
    if (frame.domination) frame.domination->score(team) = std::floor(frame.domination->score(team));
    if (frame.economy) frame.economy->materials(team) = std::floor(frame.economy->materials(team));
  }
}

void add_players(PvpCampaignFrame& frame, const Battle& battle) {
  frame.lives.emplace();
  for (const auto& [id, team] : battle.unit_teams) {
    (team == TeamId::A ? frame.team_a_player_ids : frame.team_b_player_ids).push_back(id);
    frame.lives->push_back({id, get_pvp_lives(battle, id)});
  }
  frame.respawns = converted(get_pvp_respawns(battle), extract_respawn);
  frame.buy_channels = unless_empty(converted(get_pvp_buy_channels(battle), [](const sim::PvpBuyProgress& channel) {
    return BuyChannelInfo{channel.unit_id, channel.item, channel.progress, channel.remaining_ms};
  }));
}

void add_orders(PvpCampaignFrame& frame, const Battle& battle, std::uint64_t tick) {
  frame.ai_orders = unless_empty(converted(battle.campaign().ai_orders, [](const auto& entry) {
    return AiOrderInfo{entry.first, entry.second.order, entry.second.commanded};
  }));

  const auto partner =
      std::ranges::find_if(frame.team_a_player_ids, [](const std::string& id) { return id.starts_with(kAiPrefix); });
  if (partner == frame.team_a_player_ids.end()) return;
  frame.suggested_plays =
      unless_empty(converted(suggest_plays(battle, *partner, tick), [](const sim::ScoredPlay& play) {
        return SuggestedPlayInfo{play.order, std::string(play.reason)};
      }));
}

}  // namespace

PvpCampaignFrame extract_campaign(const Battle& battle, std::uint64_t tick) {
  const sim::PvpCampaignSimState& campaign = battle.campaign();
  PvpCampaignFrame frame;
  add_standings(frame, campaign);
  add_players(frame, battle);
  add_orders(frame, battle, tick);
  if (campaign.hearts) frame.hearts = extract_hearts(battle, *campaign.hearts);
  if (campaign.hunt) frame.hunt = extract_hunt(*campaign.hunt);
  if (campaign.effects) frame.room_effects = converted(*campaign.effects, extract_room_effect);
  frame.item_spawns = converted(get_pvp_item_spawns(battle),
                                [](const sim::PvpActiveItem& item) { return ItemSpawnInfo{item.id, item.x, item.y}; });
  return frame;
}

}  // namespace protocol
