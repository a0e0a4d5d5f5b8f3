// What the client sends to the game server.
#pragma once

#include "game/src/json/value.hpp"
#include "game/src/types/battle.hpp"
#include "game/src/types/net_input.hpp"
#include "protocol/src/wire.hpp"

namespace protocol {

namespace client_msg {

struct Input {
  static constexpr std::string_view kTag = "input";
  std::uint64_t frame = 0;  // the frame that the input is meant for
  std::optional<std::uint64_t> seq;
  std::string player_id;
  game::types::InputSnapshot input{};

  bool operator==(const Input&) const = default;
  static void describe(auto& table) {
    table.record("Input");
    table.required("frame", &Input::frame);
    table.optional("seq", &Input::seq, Omit::WhenNone);
    table.required("playerId", &Input::player_id);
    table.required("input", &Input::input);
  }
};

// Passed on unchanged to the players of the same game.
struct PhaseMsg {
  static constexpr std::string_view kTag = "phase_msg";
  json::Value data{};

  bool operator==(const PhaseMsg&) const = default;
  static void describe(auto& table) {
    table.record("PhaseMsg");
    table.required("data", &PhaseMsg::data);
  }
};

struct SetPaused {
  static constexpr std::string_view kTag = "set_paused";
  bool paused = false;

  bool operator==(const SetPaused&) const = default;
  static void describe(auto& table) {
    table.record("SetPaused");
    table.required("paused", &SetPaused::paused);
  }
};

struct StartBattle {
  static constexpr std::string_view kTag = "start_battle";
  game::types::BattleConfig config{};

  bool operator==(const StartBattle&) const = default;
  static void describe(auto& table) {
    table.record("StartBattle");
    table.required("config", &StartBattle::config);
  }
};

// A campaign round against players that the server drives.
struct StartCampaignBattle {
  static constexpr std::string_view kTag = "start_campaign_battle";
  std::optional<std::string> difficulty;
  std::optional<double> score_to_win;
  std::optional<std::string> ai_class;
  std::optional<std::vector<std::string>> ai_classes;
  std::optional<bool> is_2v2;
  std::optional<std::string> player_class;
  std::optional<bool> placement;
  std::optional<std::uint32_t> wins_needed;

  bool operator==(const StartCampaignBattle&) const = default;
  static void describe(auto& table) {
    table.record("StartCampaignBattle");
    table.optional("difficulty", &StartCampaignBattle::difficulty, Omit::WhenNone);
    table.optional("scoreToWin", &StartCampaignBattle::score_to_win, Omit::WhenNone);
    table.optional("aiClass", &StartCampaignBattle::ai_class, Omit::WhenNone);
    table.optional("aiClasses", &StartCampaignBattle::ai_classes, Omit::WhenNone);
    table.optional("is2v2", &StartCampaignBattle::is_2v2, Omit::WhenNone);
    table.optional("playerClass", &StartCampaignBattle::player_class, Omit::WhenNone);
    table.optional("placement", &StartCampaignBattle::placement, Omit::WhenNone);
    table.optional("winsNeeded", &StartCampaignBattle::wins_needed, Omit::WhenNone);
  }
};

struct InitPvpMatch {
  static constexpr std::string_view kTag = "init_pvp_match";
  std::optional<std::uint32_t> wins_needed;
  std::optional<bool> is_2v2;
  std::optional<double> score_to_win;
  std::optional<std::vector<std::string>> team_a;
  std::optional<std::vector<std::string>> team_b;

  bool operator==(const InitPvpMatch&) const = default;
  static void describe(auto& table) {
    table.record("InitPvpMatch");
    table.optional("winsNeeded", &InitPvpMatch::wins_needed, Omit::WhenNone);
    table.optional("is2v2", &InitPvpMatch::is_2v2, Omit::WhenNone);
    table.optional("scoreToWin", &InitPvpMatch::score_to_win, Omit::WhenNone);
    table.optional("teamA", &InitPvpMatch::team_a, Omit::WhenNone);
    table.optional("teamB", &InitPvpMatch::team_b, Omit::WhenNone);
  }
};

struct PlaceCard {
  static constexpr std::string_view kTag = "place_card";
  std::string card_id;
  game::types::GridPosition position{};

  bool operator==(const PlaceCard&) const = default;
  static void describe(auto& table) {
    table.record("PlaceCard");
    table.required("cardId", &PlaceCard::card_id);
    table.required("position", &PlaceCard::position);
  }
};

struct PlacementReady {
  static constexpr std::string_view kTag = "placement_ready";
  bool operator==(const PlacementReady&) const = default;
};

struct BuyItem {
  static constexpr std::string_view kTag = "buy_item";
  std::string item_id;

  bool operator==(const BuyItem&) const = default;
  static void describe(auto& table) {
    table.record("BuyItem");
    table.required("itemId", &BuyItem::item_id);
  }
};

struct BuyCancel {
  static constexpr std::string_view kTag = "buy_cancel";
  bool operator==(const BuyCancel&) const = default;
};

struct RespawnChoice {
  static constexpr std::string_view kTag = "respawn_choice";
  std::string room_id;

  bool operator==(const RespawnChoice&) const = default;
  static void describe(auto& table) {
    table.record("RespawnChoice");
    table.required("roomId", &RespawnChoice::room_id);
  }
};

struct BuyPsyche {
  static constexpr std::string_view kTag = "buy_psyche";
  std::string psyche_id;

  bool operator==(const BuyPsyche&) const = default;
  static void describe(auto& table) {
    table.record("BuyPsyche");
    table.required("psycheId", &BuyPsyche::psyche_id);
  }
};

struct PickSkills {
  static constexpr std::string_view kTag = "pick_skills";
  std::vector<std::string> skill_ids;

  bool operator==(const PickSkills&) const = default;
  static void describe(auto& table) {
    table.record("PickSkills");
    table.required("skillIds", &PickSkills::skill_ids);
  }
};

struct GetSkillState {
  static constexpr std::string_view kTag = "get_skill_state";
  bool operator==(const GetSkillState&) const = default;
};

struct BuySkillNode {
  static constexpr std::string_view kTag = "buy_skill_node";
  std::string node_id;

  bool operator==(const BuySkillNode&) const = default;
  static void describe(auto& table) {
    table.record("BuySkillNode");
    table.required("nodeId", &BuySkillNode::node_id);
  }
};

struct SlotAugment {
  static constexpr std::string_view kTag = "slot_augment";
  game::types::SocketId socket{};
  std::optional<std::string> augment_id;  // none empties the socket

  bool operator==(const SlotAugment&) const = default;
  static void describe(auto& table) {
    table.record("SlotAugment");
    table.required("socket", &SlotAugment::socket);
    table.optional("augmentId", &SlotAugment::augment_id, Omit::WhenNone);
  }
};

struct GrantSkillpoints {
  static constexpr std::string_view kTag = "grant_skillpoints";
  std::uint32_t points = 0;
  std::vector<std::string> augment_ids;

  bool operator==(const GrantSkillpoints&) const = default;
  static void describe(auto& table) {
    table.record("GrantSkillpoints");
    table.required("points", &GrantSkillpoints::points);
    table.defaulted("augmentIds", &GrantSkillpoints::augment_ids, Omit::WhenEmpty);
  }
};

struct ResetSkills {
  static constexpr std::string_view kTag = "reset_skills";
  bool operator==(const ResetSkills&) const = default;
};

struct Ping {
  static constexpr std::string_view kTag = "ping";
  std::optional<double> t;  // ms since the connection started

  bool operator==(const Ping&) const = default;
  static void describe(auto& table) {
    table.record("Ping");
    table.optional("t", &Ping::t, Omit::WhenNone);
  }
};

struct CreateGame {
  static constexpr std::string_view kTag = "create_game";
  std::optional<std::string> code;
  std::optional<std::uint32_t> max_players;

  bool operator==(const CreateGame&) const = default;
  static void describe(auto& table) {
    table.record("CreateGame");
    table.optional("code", &CreateGame::code, Omit::WhenNone);
    table.optional("maxPlayers", &CreateGame::max_players, Omit::WhenNone);
  }
};

struct JoinGame {
  static constexpr std::string_view kTag = "join_game";
  std::string code;

  bool operator==(const JoinGame&) const = default;
  static void describe(auto& table) {
    table.record("JoinGame");
    table.required("code", &JoinGame::code);
  }
};

struct RequestState {
  static constexpr std::string_view kTag = "request_state";
  bool operator==(const RequestState&) const = default;
};

}  // namespace client_msg

struct ClientMessage
    : json::Union<client_msg::Input, client_msg::PhaseMsg, client_msg::SetPaused, client_msg::StartBattle,
                  client_msg::StartCampaignBattle, client_msg::InitPvpMatch, client_msg::PlaceCard,
                  client_msg::PlacementReady, client_msg::BuyItem, client_msg::BuyCancel, client_msg::RespawnChoice,
                  client_msg::BuyPsyche, client_msg::PickSkills, client_msg::GetSkillState, client_msg::BuySkillNode,
                  client_msg::SlotAugment, client_msg::GrantSkillpoints, client_msg::ResetSkills, client_msg::Ping,
                  client_msg::CreateGame, client_msg::JoinGame, client_msg::RequestState> {
  using Union::Union;
  static constexpr json::UnionForm kForm{"ClientMessage"};
};

std::string to_json(const ClientMessage& message);
template <>
Decoded<ClientMessage> from_json(std::string_view text);

}  // namespace protocol
