// The live state of a campaign's rooms: card effects, control, fog, and the materials that they earn.
#pragma once

#include "game/src/json/schema.hpp"
#include "game/src/types/campaign_ids.hpp"

namespace game::types {

enum class RoomEffectTrigger : std::uint8_t { OnEntry, Aura, Timed };
constexpr auto enum_names(RoomEffectTrigger) { return json::names("on_entry", "aura", "timed"); }

// What one placed card does to its room.
struct RoomEffect {
  std::string room_id{};
  RoomCardType card_type = RoomCardType::Pve;
  std::uint32_t strength = 0;
  RoomEffectTrigger trigger = RoomEffectTrigger::OnEntry;  // descriptive: the card type alone decides what happens
  bool active = true;
  std::vector<std::string> entry_processed{};  // units that have set it off, and the marks "__started" and "__boss"
  std::optional<double> timer_ms{};            // a self-destruct's fuse
  std::optional<double> elapsed_ms{};
  std::optional<std::string> paired_room_id{};  // where a teleport leads
  std::optional<bool> locked{};
  std::optional<std::uint32_t> enemies_remaining{};
  std::optional<bool> picked_up{};

  bool operator==(const RoomEffect&) const = default;
  static void describe(auto& table) {
    table.record("RoomEffect");
    table.required("roomId", &RoomEffect::room_id);
    table.required("cardType", &RoomEffect::card_type);
    table.required("strength", &RoomEffect::strength);
    table.required("trigger", &RoomEffect::trigger);
    table.required("active", &RoomEffect::active);
    table.required("entryProcessed", &RoomEffect::entry_processed);
    table.optional("timerMs", &RoomEffect::timer_ms, json::Omit::WhenNone);
    table.optional("elapsedMs", &RoomEffect::elapsed_ms, json::Omit::WhenNone);
    table.optional("pairedRoomId", &RoomEffect::paired_room_id, json::Omit::WhenNone);
    table.optional("locked", &RoomEffect::locked, json::Omit::WhenNone);
    table.optional("enemiesRemaining", &RoomEffect::enemies_remaining, json::Omit::WhenNone);
    table.optional("pickedUp", &RoomEffect::picked_up, json::Omit::WhenNone);
  }
};

struct RoomControlState {
  std::string room_id{};
  std::optional<TeamId> owner{};
  bool contested = false;  // both teams are in the room
  double points_per_sec = 0.0;
  double capture_progress = 0.0;  // 0 to 1
  std::optional<TeamId> capturing_team{};
  bool garrisoned = false;  // guarded, so it cannot be captured

  bool operator==(const RoomControlState&) const = default;
  static void describe(auto& table) {
    table.record("RoomControlState");
    table.required("roomId", &RoomControlState::room_id);
    table.optional_slot("owner", &RoomControlState::owner);
    table.required("contested", &RoomControlState::contested);
    table.required("pointsPerSec", &RoomControlState::points_per_sec);
    table.required("captureProgress", &RoomControlState::capture_progress);
    table.optional_slot("capturingTeam", &RoomControlState::capturing_team);
    table.required("garrisoned", &RoomControlState::garrisoned);
  }
};

struct DominationState {
  std::vector<RoomControlState> rooms{};
  double team_a_score = 0.0;
  double team_b_score = 0.0;
  double score_to_win = 0.0;

  double& score(TeamId team) { return team == TeamId::A ? team_a_score : team_b_score; }
  double score(TeamId team) const { return team == TeamId::A ? team_a_score : team_b_score; }

  bool operator==(const DominationState&) const = default;
  static void describe(auto& table) {
    table.record("DominationState");
    table.required("rooms", &DominationState::rooms);
    table.required("teamAScore", &DominationState::team_a_score);
    table.required("teamBScore", &DominationState::team_b_score);
    table.required("scoreToWin", &DominationState::score_to_win);
  }
};

struct FogOfWarState {
  std::vector<std::string> team_a_visible{};  // room ids, in the order revealed
  std::vector<std::string> team_b_visible{};

  std::vector<std::string>& visible(TeamId team) { return team == TeamId::A ? team_a_visible : team_b_visible; }
  const std::vector<std::string>& visible(TeamId team) const {
    return team == TeamId::A ? team_a_visible : team_b_visible;
  }

  bool operator==(const FogOfWarState&) const = default;
  static void describe(auto& table) {
    table.record("FogOfWarState");
    table.required("teamAVisible", &FogOfWarState::team_a_visible);
    table.required("teamBVisible", &FogOfWarState::team_b_visible);
  }
};

struct EconomyState {
  double team_a_materials = 0.0;
  double team_b_materials = 0.0;

  double& materials(TeamId team) { return team == TeamId::A ? team_a_materials : team_b_materials; }
  double materials(TeamId team) const { return team == TeamId::A ? team_a_materials : team_b_materials; }

  bool operator==(const EconomyState&) const = default;
  static void describe(auto& table) {
    table.record("EconomyState");
    table.required("teamAMaterials", &EconomyState::team_a_materials);
    table.required("teamBMaterials", &EconomyState::team_b_materials);
  }
};

}  // namespace game::types
