// A game server without its sockets and clock: games, classic and practice battles, campaigns with their placement
// phase, and skill trees. It does as little as the client's flows need. Players whose ids begin "ai-" stand still.
#pragma once

#include <functional>
#include <map>
#include <set>

#include "client/tests/support/hosted_battle.hpp"

namespace client::test {

class GameServer {
 public:
  using Send = std::function<void(const std::string& player, const std::string& text)>;

  struct Campaign {
    std::vector<std::string> team_a;
    std::vector<std::string> team_b;
    bool has_placement = true;
    std::map<std::string, double> budgets;  // by player, during a placement
    std::set<std::string> ready;
  };

  struct Game {
    std::uint32_t max_players = 2;
    std::vector<std::string> players;
    std::map<std::string, std::size_t> characters;  // roster indices
    std::optional<Campaign> campaign;
    std::optional<HostedBattle> battle;
    bool paused = false;
    bool round_over = false;
    std::uint32_t round = 1;
    std::uint32_t wins_needed = 2;
    std::map<std::string, std::uint32_t> wins;  // by player, or by team letter in a campaign
  };

  explicit GameServer(Send send, BattleRules rules = {}) : send_(std::move(send)), rules_(rules) {}

  void receive(const std::string& player, std::string_view text);
  void disconnect(const std::string& player);
  // Advances every battle that runs by one tick.
  void tick();

  // Null while the player is in none.
  Game* game_of(const std::string& player);
  // Ends the running round of the player's game. `winner` is a player, or a team letter in a campaign.
  void end_round(const std::string& player, const std::string& winner);
  // Every message that the player has sent but inputs and pings, in order.
  const std::vector<protocol::ClientMessage>& requests_of(const std::string& player) { return requests_[player]; }
  void forget_requests() { requests_.clear(); }

 private:
  struct Skills {
    std::uint32_t points = 0;
    game::types::SkillBuild build;
  };

  void reply(const std::string& player, const protocol::ServerMessage& message) const;
  void broadcast(const Game& game, const protocol::ServerMessage& message) const;
  void start_battle(Game& game, game::types::BattleConfig config);
  void start_campaign_round(Game& game);
  void start_campaign_battle(Game& game);
  void finish_round(Game& game, const game::types::BattleEndResult& result);
  Skills& skills_of(const std::string& player);
  void send_skills(const std::string& player, std::optional<std::string> error = std::nullopt);

  void handle(const std::string& player, const protocol::client_msg::Ping& ping);
  void handle(const std::string& player, const protocol::client_msg::CreateGame& create);
  void handle(const std::string& player, const protocol::client_msg::JoinGame& join);
  void handle(const std::string& player, const protocol::client_msg::GetSkillState&);
  void handle(const std::string& player, const protocol::client_msg::GrantSkillpoints& grant);
  void handle(const std::string& player, const protocol::client_msg::BuySkillNode& buy);
  void handle(const std::string& player, const protocol::client_msg::SlotAugment& slot);
  void handle(const std::string& player, const protocol::client_msg::ResetSkills&);
  void handle(const std::string& player, const auto& message);

  void play(Game& game, const std::string& player, const protocol::client_msg::PhaseMsg& phase);
  void play(Game& game, const std::string& player, const protocol::client_msg::StartBattle& start);
  void play(Game& game, const std::string& player, const protocol::client_msg::Input& input);
  void play(Game& game, const std::string& player, const protocol::client_msg::SetPaused& pause);
  void play(Game& game, const std::string& player, const protocol::client_msg::RequestState&);
  void play(Game& game, const std::string& player, const protocol::client_msg::InitPvpMatch& match);
  void play(Game& game, const std::string& player, const protocol::client_msg::StartCampaignBattle& start);
  void play(Game& game, const std::string& player, const protocol::client_msg::PlaceCard& place);
  void play(Game& game, const std::string& player, const protocol::client_msg::PickSkills& pick);
  void play(Game& game, const std::string& player, const protocol::client_msg::PlacementReady&);
  void play(Game&, const std::string&, const auto&) {}

  Send send_;
  BattleRules rules_;
  std::map<std::string, Game> games_;  // by code
  std::map<std::string, Skills> skills_;
  std::map<std::string, std::vector<protocol::ClientMessage>> requests_;
};

}  // namespace client::test
