// What a script can ask of the application and its scenes, apart from steering the unit. See docs/scripts.md.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/src/campaign_run.hpp"
#include "client/src/room.hpp"
#include "protocol/src/client.hpp"

namespace client {

// The roster's keys, in its order.
enum class CharacterKey : std::uint8_t { Maid, Assassin, Fighter, Dictator, Witch, Vampire, Heiress, Star, Agent };
constexpr auto enum_names(CharacterKey) {
  return game::json::names("maid", "assassin", "fighter", "dictator", "witch", "vampire", "heiress", "star", "agent");
}

enum class CampaignKind : std::uint8_t { Single, Run };
constexpr auto enum_names(CampaignKind) { return game::json::names("single", "run"); }

// What is absent is taken from the lobby's chips.
struct CampaignOptions {
  std::optional<Difficulty> difficulty;
  std::optional<std::string> ai_class;
  std::optional<double> score_to_win;
  std::optional<bool> is_2v2;

  static void describe(auto& table) {
    table.record("CampaignOptions");
    table.optional("difficulty", &CampaignOptions::difficulty);
    table.optional("ai_class", &CampaignOptions::ai_class);
    table.optional("score_to_win", &CampaignOptions::score_to_win);
    table.optional("is_2v2", &CampaignOptions::is_2v2);
  }
};

namespace action {

struct Quit {
  static constexpr std::string_view kTag = "quit";
};

struct SelectCharacter {
  static constexpr std::string_view kTag = "select_character";
  CharacterKey character = CharacterKey::Maid;

  static void describe(auto& table) {
    table.record("SelectCharacter");
    table.required("character", &SelectCharacter::character);
  }
};

struct PracticeStart {
  static constexpr std::string_view kTag = "practice_start";
};

struct StartCampaign {
  static constexpr std::string_view kTag = "start_campaign";
  bool is_2v2 = false;
  std::optional<std::uint32_t> wins_needed;
  std::optional<double> score_to_win;

  static void describe(auto& table) {
    table.record("StartCampaign");
    table.defaulted("is_2v2", &StartCampaign::is_2v2);
    table.optional("wins_needed", &StartCampaign::wins_needed);
    table.optional("score_to_win", &StartCampaign::score_to_win);
  }
};

struct CreateRoom {
  static constexpr std::string_view kTag = "create_room";
  std::optional<std::uint32_t> max_players;
  std::optional<RoomMode> mode;

  static void describe(auto& table) {
    table.record("CreateRoom");
    table.optional("max_players", &CreateRoom::max_players);
    table.optional("mode", &CreateRoom::mode);
  }
};

struct JoinFirstRoom {
  static constexpr std::string_view kTag = "join_first_room";
};

struct JoinByCode {
  static constexpr std::string_view kTag = "join_by_code";
  std::string code;

  static void describe(auto& table) {
    table.record("JoinByCode");
    table.required("code", &JoinByCode::code);
  }
};

struct PracticeOnlineStart {
  static constexpr std::string_view kTag = "practice_online_start";
};

struct OpenSettings {
  static constexpr std::string_view kTag = "open_settings";
};

struct CampaignBattle {
  static constexpr std::string_view kTag = "campaign_battle";
  CampaignOptions options;

  static void describe(auto& table) {
    table.record("CampaignBattle");
    table.embedded(&CampaignBattle::options);
  }
};

struct CampaignRunStart {
  static constexpr std::string_view kTag = "campaign_run";
  CampaignOptions options;
  std::optional<std::uint32_t> rounds;
  std::optional<bool> placement;

  static void describe(auto& table) {
    table.record("CampaignRunStart");
    table.embedded(&CampaignRunStart::options);
    table.optional("rounds", &CampaignRunStart::rounds);
    table.optional("placement", &CampaignRunStart::placement);
  }
};

struct CampaignSelect {
  static constexpr std::string_view kTag = "campaign_select";
  CampaignKind kind = CampaignKind::Single;

  static void describe(auto& table) {
    table.record("CampaignSelect");
    table.required("kind", &CampaignSelect::kind);
  }
};

struct CampaignNextRound {
  static constexpr std::string_view kTag = "campaign_next_round";
};

struct SkillGrant {
  static constexpr std::string_view kTag = "skill_grant";
  std::uint32_t points = 0;
  std::optional<std::vector<std::string>> augment_ids;

  static void describe(auto& table) {
    table.record("SkillGrant");
    table.required("points", &SkillGrant::points);
    table.optional("augment_ids", &SkillGrant::augment_ids);
  }
};

struct SkillBuy {
  static constexpr std::string_view kTag = "skill_buy";
  std::string node_id;

  static void describe(auto& table) {
    table.record("SkillBuy");
    table.required("node_id", &SkillBuy::node_id);
  }
};

struct SkillSlot {
  static constexpr std::string_view kTag = "skill_slot";
  game::types::SocketId socket{};
  std::optional<std::string> augment_id;

  static void describe(auto& table) {
    table.record("SkillSlot");
    table.required("socket", &SkillSlot::socket);
    table.optional("augment_id", &SkillSlot::augment_id);
  }
};

struct SkillReset {
  static constexpr std::string_view kTag = "skill_reset";
};

struct Ready {
  static constexpr std::string_view kTag = "ready";
};

struct PlaceCardsAuto {
  static constexpr std::string_view kTag = "place_cards_auto";
};

struct PlacementReady {
  static constexpr std::string_view kTag = "placement_ready";
};

struct OpenSkillTree {
  static constexpr std::string_view kTag = "open_skill_tree";
};

struct ExitToLobby {
  static constexpr std::string_view kTag = "exit_to_lobby";
};

struct PracticeReset {
  static constexpr std::string_view kTag = "practice_reset";
};

struct PracticeFillMeters {
  static constexpr std::string_view kTag = "practice_fill_meters";
};

struct VampireGirlForm {
  static constexpr std::string_view kTag = "vampire_girl_form";
};

struct SetDummyMode {
  static constexpr std::string_view kTag = "set_dummy_mode";
  game::types::DummyMode mode{};

  static void describe(auto& table) {
    table.record("SetDummyMode");
    table.required("mode", &SetDummyMode::mode);
  }
};

}  // namespace action

struct AppAction
    : game::json::Union<action::Quit, action::SelectCharacter, action::PracticeStart, action::StartCampaign,
                        action::CreateRoom, action::JoinFirstRoom, action::JoinByCode, action::PracticeOnlineStart,
                        action::OpenSettings, action::CampaignBattle, action::CampaignRunStart, action::CampaignSelect,
                        action::CampaignNextRound, action::SkillGrant, action::SkillBuy, action::SkillSlot,
                        action::SkillReset, action::Ready, action::PlaceCardsAuto, action::PlacementReady,
                        action::OpenSkillTree, action::ExitToLobby, action::PracticeReset, action::PracticeFillMeters,
                        action::VampireGirlForm, action::SetDummyMode> {
  using Union::Union;
  static constexpr game::json::UnionForm kForm{"AppAction"};

  // What a skill action sends to the game server; none for the other kinds.
  std::optional<protocol::ClientMessage> skill_message() const;
};

}  // namespace client
