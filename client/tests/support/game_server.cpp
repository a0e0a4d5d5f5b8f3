#include "client/tests/support/game_server.hpp"

#include <gtest/gtest.h>

#include "client/src/battle_configs.hpp"
#include "client/src/characters.hpp"
#include "client/tests/support/campaign_config.hpp"
#include "game/src/systems/skill_tree.hpp"

namespace client::test {
namespace {

namespace request = protocol::client_msg;
namespace answer = protocol::server_msg;
namespace skill_tree = game::systems::skill_tree;
using game::types::GridPosition;
using game::types::RoomCardDef;
using game::types::RoomCardType;
using game::types::TeamId;

constexpr double kPlacementBudget = 200.0;
constexpr double kCardCost = 20.0;

std::vector<RoomCardDef> placement_hand() {
  return {{"card-1", RoomCardType::Heal, "Infirmary", 1, kCardCost},
          {"card-2", RoomCardType::Pve, "Guard Post", 2, kCardCost},
          {"card-3", RoomCardType::Resource, "Ether Well", 1, kCardCost},
          {"card-4", RoomCardType::Weapon, "Armoury", 3, kCardCost}};
}

std::vector<GridPosition> cells_of(TeamId team) {
  const std::uint32_t column = team == TeamId::A ? 0 : 2;
  return {{0, column}, {1, column}, {2, column}};
}

TeamId team_of(const GameServer::Campaign& campaign, const std::string& player) {
  return std::ranges::count(campaign.team_a, player) ? TeamId::A : TeamId::B;
}

// Players go to the teams in turn, and the computer takes the seats that are left.
GameServer::Campaign seat_teams(const std::vector<std::string>& players, std::optional<bool> is_2v2) {
  GameServer::Campaign campaign;
  for (std::size_t seat = 0; seat < (is_2v2.value_or(false) ? 4U : 2U); ++seat) {
    (seat % 2 == 0 ? campaign.team_a : campaign.team_b)
        .push_back(seat < players.size() ? players[seat] : "ai-" + std::to_string(seat));
  }
  return campaign;
}

}  // namespace

void GameServer::handle(const std::string& player, const auto& message) {
  if (Game* game = game_of(player)) play(*game, player, message);
}

void GameServer::receive(const std::string& player, std::string_view text) {
  const auto message = protocol::from_json<protocol::ClientMessage>(text);
  ASSERT_TRUE(message) << message.error().message << " in " << text;
  if (!message->is<request::Input>() && !message->is<request::Ping>()) requests_[player].push_back(*message);
  std::visit([&](const auto& kind) { handle(player, kind); }, message->variant());
}

void GameServer::disconnect(const std::string& player) {
  Game* game = game_of(player);
  if (!game) return;
  std::erase(game->players, player);
  if (game->battle && !game->players.empty()) broadcast(*game, answer::DisconnectVictory{game->players[0], player});
  game->battle.reset();
  std::erase_if(games_, [](const auto& entry) { return entry.second.players.empty(); });
}

void GameServer::tick() {
  for (auto& [code, game] : games_) {
    if (!game.battle || game.paused) continue;
    for (const protocol::ServerMessage& message : game.battle->tick()) broadcast(game, message);
    if (const auto result = game.battle->state().last_battle_result; result && !game.round_over) {
      finish_round(game, *result);
    }
  }
}

GameServer::Game* GameServer::game_of(const std::string& player) {
  for (auto& [code, game] : games_) {
    if (std::ranges::count(game.players, player)) return &game;
  }
  return nullptr;
}

void GameServer::end_round(const std::string& player, const std::string& winner) {
  Game* game = game_of(player);
  ASSERT_TRUE(game && game->battle) << player << " is in no battle";
  game::types::GameSimulationState& state = game->battle->battle().state;
  state.battle_ended = true;
  state.last_battle_result = {true, winner};
  broadcast(*game, game->battle->sync_message());
  finish_round(*game, *state.last_battle_result);
}

void GameServer::reply(const std::string& player, const protocol::ServerMessage& message) const {
  send_(player, protocol::to_json(message));
}

void GameServer::broadcast(const Game& game, const protocol::ServerMessage& message) const {
  const std::string text = protocol::to_json(message);
  for (const std::string& player : game.players) send_(player, text);
}

void GameServer::start_battle(Game& game, game::types::BattleConfig config) {
  game.battle.emplace(std::move(config), rules_);
  game.paused = game.round_over = false;
  broadcast(game, game.battle->start_message());
}

void GameServer::start_campaign_round(Game& game) {
  Campaign& campaign = *game.campaign;
  if (!campaign.has_placement) return start_campaign_battle(game);

  game.battle.reset();
  campaign.ready.clear();
  for (const std::string& player : game.players) {
    const TeamId team = team_of(campaign, player);
    campaign.budgets[player] = kPlacementBudget;
    reply(player, answer::PlacementStart{.hand = placement_hand(),
                                         .budget = kPlacementBudget,
                                         .team = team,
                                         .cells = cells_of(team),
                                         .enemy_cells = cells_of(team == TeamId::A ? TeamId::B : TeamId::A),
                                         .team_a_player_ids = campaign.team_a,
                                         .team_b_player_ids = campaign.team_b});
  }
}

void GameServer::start_campaign_battle(Game& game) {
  const auto units_of = [&](const std::vector<std::string>& team) {
    std::vector<game::types::BattleUnitConfig> units;
    for (const std::string& id : team) units.push_back(make_unit_for_char(id, id, game.characters[id]));
    return units;
  };
  start_battle(game, make_campaign_config(units_of(game.campaign->team_a), units_of(game.campaign->team_b)));
}

void GameServer::finish_round(Game& game, const game::types::BattleEndResult& result) {
  game.round_over = true;
  broadcast(game, answer::BattleEnd{result});

  answer::RoundEnd end{.round_winner_id = result.winner_id, .current_round = ++game.round};
  if (result.winner_id && ++game.wins[*result.winner_id] >= game.wins_needed) end.match_winner = result.winner_id;
  if (game.campaign) {
    end.team_wins = {game.wins["A"], game.wins["B"]};
  } else {
    end.match_wins.emplace();
    for (const std::string& player : game.players) end.match_wins->insert(player, game.wins[player]);
  }
  broadcast(game, end);
  if (game.campaign && !end.match_winner) start_campaign_round(game);
}

GameServer::Skills& GameServer::skills_of(const std::string& player) {
  return skills_.try_emplace(player, Skills{0, skill_tree::default_build()}).first->second;
}

void GameServer::send_skills(const std::string& player, std::optional<std::string> error) {
  const Skills& skills = skills_of(player);
  reply(player, answer::SkillState{player, skills.points, skills.build, std::move(error)});
}

void GameServer::handle(const std::string& player, const request::Ping& ping) { reply(player, answer::Pong{ping.t}); }

void GameServer::handle(const std::string& player, const request::CreateGame& create) {
  const std::string code = create.code.value_or(player);
  disconnect(player);
  if (games_.contains(code)) return reply(player, answer::Error{"Game already exists"});
  const Game& game = games_[code] = {.max_players = create.max_players.value_or(2), .players = {player}};
  reply(player, answer::GameCreated{code, game.max_players});
}

void GameServer::handle(const std::string& player, const request::JoinGame& join) {
  const auto found = games_.find(join.code);
  if (found == games_.end()) return reply(player, answer::Error{"Game not found"});
  Game& game = found->second;
  if (game.players.size() >= game.max_players) return reply(player, answer::Error{"Game is full"});
  game.players.push_back(player);
  broadcast(game,
            answer::GameJoined{join.code, static_cast<std::uint32_t>(game.players.size()), game.max_players, player});
}

void GameServer::handle(const std::string& player, const request::GetSkillState&) { send_skills(player); }

void GameServer::handle(const std::string& player, const request::GrantSkillpoints& grant) {
  Skills& skills = skills_of(player);
  skills.points += grant.points;
  std::ranges::copy(grant.augment_ids, std::back_inserter(skills.build.owned_augments));
  send_skills(player);
}

void GameServer::handle(const std::string& player, const request::BuySkillNode& buy) {
  Skills& skills = skills_of(player);
  const auto cost =
      skill_tree::can_buy_node(skills.build, buy.node_id, skills.points, game::types::UnitClass::Operator);
  if (!cost) return send_skills(player, "Cannot buy " + buy.node_id);
  skills.points -= *cost;
  skills.build.purchased_nodes.push_back(buy.node_id);
  send_skills(player);
}

void GameServer::handle(const std::string& player, const request::SlotAugment& slot) {
  skills_of(player).build.slotted[slot.socket] = slot.augment_id;
  send_skills(player);
}

void GameServer::handle(const std::string& player, const request::ResetSkills&) {
  skills_.erase(player);
  send_skills(player);
}

void GameServer::play(Game& game, const std::string& player, const request::PhaseMsg& phase) {
  const game::json::Value::json_pointer picked_class("/data/unitClass");
  if (phase.data.contains(picked_class)) {
    game.characters[player] = characters::index_for_class(phase.data[picked_class].get<std::string>());
  }
  for (const std::string& other : game.players) {
    if (other != player) reply(other, answer::PhaseMsg{phase.data});
  }
}

// Both players of a classic battle ask for it. Alone, a player may start over at any time.
void GameServer::play(Game& game, const std::string&, const request::StartBattle& start) {
  if (!game.battle || game.round_over || game.players.size() == 1) start_battle(game, start.config);
}

void GameServer::play(Game& game, const std::string& player, const request::Input& input) {
  if (game.battle) game.battle->receive(player, input);
}

void GameServer::play(Game& game, const std::string&, const request::SetPaused& pause) {
  game.paused = pause.paused && game.players.size() == 1;
}

void GameServer::play(Game& game, const std::string& player, const request::RequestState&) {
  if (game.battle) reply(player, game.battle->sync_message());
}

void GameServer::play(Game& game, const std::string&, const request::InitPvpMatch& match) {
  if (game.campaign) return;
  game.campaign = seat_teams(game.players, match.is_2v2);
  game.wins_needed = match.wins_needed.value_or(game.wins_needed);
  start_campaign_round(game);
}

void GameServer::play(Game& game, const std::string& player, const request::StartCampaignBattle& start) {
  game.campaign = seat_teams({player}, start.is_2v2);
  game.campaign->has_placement = start.placement.value_or(false);
  game.characters[player] = characters::index_for_class(start.player_class.value_or(""));
  game.characters[game.campaign->team_b.front()] = characters::index_for_class(start.ai_class.value_or(""));
  game.wins_needed = start.wins_needed.value_or(game.wins_needed);
  game.wins.clear();
  start_campaign_round(game);
}

void GameServer::play(Game& game, const std::string& player, const request::PlaceCard& place) {
  if (!game.campaign) return reply(player, answer::Error{"No placement is running"});
  const TeamId team = team_of(*game.campaign, player);
  const bool in_corner = place.position.row != 1 && place.position.col != 1;
  const double budget = game.campaign->budgets[player] -= kCardCost * (in_corner ? 1.5 : 0.75);
  reply(player, answer::CardPlaced{place.card_id, place.position, team, budget});
  for (const std::string& other : game.players) {
    if (team_of(*game.campaign, other) != team) reply(other, answer::OpponentPlaced{place.position, team});
  }
}

void GameServer::play(Game& game, const std::string& player, const request::PickSkills& pick) {
  broadcast(game, answer::SkillsPicked{player, pick.skill_ids});
}

void GameServer::play(Game& game, const std::string& player, const request::PlacementReady&) {
  if (!game.campaign || game.battle) return;
  game.campaign->ready.insert(player);
  broadcast(game, answer::PlacementReady{player, team_of(*game.campaign, player)});
  if (game.campaign->ready.size() == game.players.size()) start_campaign_battle(game);
}

}  // namespace client::test
