// What the game server sends to the client.
#pragma once

#include "game/src/json/value.hpp"
#include "game/src/types/battle.hpp"
#include "game/src/types/net_input.hpp"
#include "protocol/src/frame.hpp"
#include "protocol/src/wire.hpp"

namespace protocol {

struct TeamWins {
  std::uint32_t a = 0;
  std::uint32_t b = 0;

  bool operator==(const TeamWins&) const = default;
  static void describe(auto& table) {
    table.record("TeamWins");
    table.required("A", &TeamWins::a);
    table.required("B", &TeamWins::b);
  }
};

enum class NextRoundPhase : std::uint8_t { MatchOver, Placement, Battle };
constexpr auto enum_names(NextRoundPhase) { return json::names("match_over", "placement", "battle"); }

namespace server_msg {

struct Pong {
  static constexpr std::string_view kTag = "pong";
  std::optional<double> t;  // the ping's own

  static void describe(auto& table) {
    table.record("Pong");
    table.optional("t", &Pong::t, Omit::WhenNone);
  }
};

struct Frame {
  static constexpr std::string_view kTag = "frame";
  ServerFrame data{};

  static void describe(auto& table) {
    table.record("Frame");
    table.required("data", &Frame::data);
  }
};

struct Relay {
  static constexpr std::string_view kTag = "relay";
  std::string from;
  std::int64_t frame = 0;
  game::types::InputSnapshot input{};
  std::optional<std::uint64_t> round;

  static void describe(auto& table) {
    table.record("Relay");
    table.required("from", &Relay::from, kLongestId);
    table.required("frame", &Relay::frame);
    table.required("input", &Relay::input);
    table.optional("round", &Relay::round, Omit::WhenNone);
  }
};

// The inputs that take the state of `frame` to that of the next.
struct Tick {
  static constexpr std::string_view kTag = "tick";
  std::uint64_t frame = 0;
  game::utils::OrderedMap<game::types::InputSnapshot> inputs;  // by player id

  static void describe(auto& table) {
    table.record("Tick");
    table.required("frame", &Tick::frame);
    table.required("inputs", &Tick::inputs, kLongestId);
  }
};

struct StateSync {
  static constexpr std::string_view kTag = "state_sync";
  std::uint64_t frame = 0;
  SharedState state;

  static void describe(auto& table) {
    table.record("StateSync");
    table.required("frame", &StateSync::frame);
    table.required("state", &StateSync::state);
  }
};

// Prediction needs the state, the player order and the configuration.
struct BattleStart {
  static constexpr std::string_view kTag = "battle_start";
  std::optional<ServerFrame> server_frame;
  std::optional<std::uint64_t> frame;
  std::optional<SharedState> state;
  std::optional<std::vector<std::string>> player_order;
  std::optional<game::types::BattleConfig> config;

  static void describe(auto& table) {
    table.record("BattleStart");
    table.optional("serverFrame", &BattleStart::server_frame, Omit::WhenNone);
    table.optional("frame", &BattleStart::frame, Omit::WhenNone);
    table.optional("state", &BattleStart::state, Omit::WhenNone);
    table.optional("playerOrder", &BattleStart::player_order, kLongestId, Omit::WhenNone);
    table.optional("config", &BattleStart::config, Omit::WhenNone);
  }
};

struct BattleEnd {
  static constexpr std::string_view kTag = "battle_end";
  game::types::BattleEndResult result{};

  static void describe(auto& table) {
    table.record("BattleEnd");
    table.required("result", &BattleEnd::result);
  }
};

struct RoundEnd {
  static constexpr std::string_view kTag = "round_end";
  std::optional<std::string> round_winner_id;  // a player id, or a team letter when there are team wins
  std::optional<game::utils::OrderedMap<std::uint32_t>> match_wins;
  std::optional<TeamWins> team_wins;
  std::uint32_t current_round = 0;
  std::optional<std::string> match_winner;
  std::optional<NextRoundPhase> next;

  static void describe(auto& table) {
    table.record("RoundEnd");
    table.optional("roundWinnerId", &RoundEnd::round_winner_id, kLongestId, Omit::WhenNone);
    table.optional("matchWins", &RoundEnd::match_wins, kLongestId, Omit::WhenNone);
    table.optional("teamWins", &RoundEnd::team_wins, Omit::WhenNone);
    table.required("currentRound", &RoundEnd::current_round);
    table.optional_slot("matchWinner", &RoundEnd::match_winner, kLongestId);
    table.optional("next", &RoundEnd::next, Omit::WhenNone);
  }
};

struct DisconnectVictory {
  static constexpr std::string_view kTag = "disconnect_victory";
  std::optional<std::string> winner_id;
  std::string disconnected_id;

  static void describe(auto& table) {
    table.record("DisconnectVictory");
    table.optional("winnerId", &DisconnectVictory::winner_id, kLongestId, Omit::WhenNone);
    table.required("disconnectedId", &DisconnectVictory::disconnected_id, kLongestId);
  }
};

struct PhaseMsg {
  static constexpr std::string_view kTag = "phase_msg";
  json::Value data{};

  static void describe(auto& table) {
    table.record("PhaseMsg");
    table.required("data", &PhaseMsg::data);
  }
};

struct GameCreated {
  static constexpr std::string_view kTag = "game_created";
  std::string code;
  std::uint32_t max_players = 0;

  static void describe(auto& table) {
    table.record("GameCreated");
    table.required("code", &GameCreated::code, kLongestId);
    table.required("maxPlayers", &GameCreated::max_players);
  }
};

struct GameJoined {
  static constexpr std::string_view kTag = "game_joined";
  std::string code;
  std::uint32_t player_count = 0;
  std::uint32_t max_players = 0;
  std::optional<std::string> joined_player_id;

  static void describe(auto& table) {
    table.record("GameJoined");
    table.required("code", &GameJoined::code, kLongestId);
    table.required("playerCount", &GameJoined::player_count);
    table.required("maxPlayers", &GameJoined::max_players);
    table.optional("joinedPlayerId", &GameJoined::joined_player_id, kLongestId, Omit::WhenNone);
  }
};

struct Error {
  static constexpr std::string_view kTag = "error";
  std::string message;

  static void describe(auto& table) {
    table.record("Error");
    table.required("message", &Error::message);
  }
};

struct PlacementStart {
  static constexpr std::string_view kTag = "placement_start";
  std::vector<game::types::RoomCardDef> hand;
  double budget = 0.0;
  game::types::TeamId team{};
  std::vector<game::types::GridPosition> cells;
  std::vector<game::types::GridPosition> enemy_cells;
  std::vector<std::string> team_a_player_ids;
  std::vector<std::string> team_b_player_ids;
  std::vector<std::string> psyches;
  std::vector<std::string> skills;  // picked so far
  std::optional<double> time_limit_ms;

  static void describe(auto& table) {
    table.record("PlacementStart");
    table.required("hand", &PlacementStart::hand);
    table.required("budget", &PlacementStart::budget);
    table.required("team", &PlacementStart::team);
    table.required("cells", &PlacementStart::cells);
    table.required("enemyCells", &PlacementStart::enemy_cells);
    table.required("teamAPlayerIds", &PlacementStart::team_a_player_ids, kLongestId);
    table.required("teamBPlayerIds", &PlacementStart::team_b_player_ids, kLongestId);
    table.required("psyches", &PlacementStart::psyches);
    table.defaulted("skills", &PlacementStart::skills);
    table.optional("timeLimitMs", &PlacementStart::time_limit_ms, Omit::WhenNone);
  }
};

struct PlacementReady {
  static constexpr std::string_view kTag = "placement_ready";
  std::string player_id;
  game::types::TeamId team{};

  static void describe(auto& table) {
    table.record("PlacementReady");
    table.required("playerId", &PlacementReady::player_id, kLongestId);
    table.required("team", &PlacementReady::team);
  }
};

// Confirms a card that the local player placed.
struct CardPlaced {
  static constexpr std::string_view kTag = "card_placed";
  std::string card_id;
  game::types::GridPosition position{};
  game::types::TeamId team{};
  double remaining_budget = 0.0;

  static void describe(auto& table) {
    table.record("CardPlaced");
    table.required("cardId", &CardPlaced::card_id);
    table.required("position", &CardPlaced::position);
    table.required("team", &CardPlaced::team);
    table.required("remainingBudget", &CardPlaced::remaining_budget);
  }
};

struct OpponentPlaced {
  static constexpr std::string_view kTag = "opponent_placed";
  game::types::GridPosition position{};
  game::types::TeamId team{};

  static void describe(auto& table) {
    table.record("OpponentPlaced");
    table.required("position", &OpponentPlaced::position);
    table.required("team", &OpponentPlaced::team);
  }
};

struct PsycheBought {
  static constexpr std::string_view kTag = "psyche_bought";
  std::string psyche_id;
  std::vector<std::string> owned;
  double budget = 0.0;

  static void describe(auto& table) {
    table.record("PsycheBought");
    table.required("psycheId", &PsycheBought::psyche_id);
    table.required("owned", &PsycheBought::owned);
    table.required("budget", &PsycheBought::budget);
  }
};

struct SkillsPicked {
  static constexpr std::string_view kTag = "skills_picked";
  std::string player_id;
  std::vector<std::string> skill_ids;

  static void describe(auto& table) {
    table.record("SkillsPicked");
    table.required("playerId", &SkillsPicked::player_id, kLongestId);
    table.required("skillIds", &SkillsPicked::skill_ids);
  }
};

struct SkillState {
  static constexpr std::string_view kTag = "skill_state";
  std::string player_id;
  std::uint32_t points = 0;  // unspent
  game::types::SkillBuild build{};
  std::optional<std::string> error;  // about the last request

  static void describe(auto& table) {
    table.record("SkillState");
    table.required("playerId", &SkillState::player_id, kLongestId);
    table.required("points", &SkillState::points);
    table.required("build", &SkillState::build);
    table.optional("error", &SkillState::error, Omit::WhenNone);
  }
};

}  // namespace server_msg

struct ServerMessage
    : json::Union<server_msg::Pong, server_msg::Frame, server_msg::Relay, server_msg::Tick, server_msg::StateSync,
                  server_msg::BattleStart, server_msg::BattleEnd, server_msg::RoundEnd, server_msg::DisconnectVictory,
                  server_msg::PhaseMsg, server_msg::GameCreated, server_msg::GameJoined, server_msg::Error,
                  server_msg::PlacementStart, server_msg::PlacementReady, server_msg::CardPlaced,
                  server_msg::OpponentPlaced, server_msg::PsycheBought, server_msg::SkillsPicked,
                  server_msg::SkillState> {
  using Union::Union;
  static constexpr json::UnionForm kForm{"ServerMessage"};
};

std::string to_json(const ServerMessage& message);
template <>
Decoded<ServerMessage> from_json(std::string_view text);

}  // namespace protocol
