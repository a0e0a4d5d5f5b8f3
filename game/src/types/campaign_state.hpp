// What a PvP campaign round adds to the state of a battle. Maps are keyed by unit id unless they say otherwise.
#pragma once

#include "game/src/json/schema.hpp"
#include "game/src/types/ai_order.hpp"
#include "game/src/types/campaign_shop.hpp"
#include "game/src/types/pvp_campaign.hpp"
#include "game/src/types/skill_tree.hpp"
#include "game/src/utils/ordered_map.hpp"

namespace game::types {

struct PvpItemSpawn {
  double x = 0.0;
  double y = 0.0;
  bool active = false;
  double timer = 0.0;  // ms until a taken pickup returns

  bool operator==(const PvpItemSpawn&) const = default;
  static void describe(auto& table) {
    table.record("PvpItemSpawn");
    table.required("x", &PvpItemSpawn::x);
    table.required("y", &PvpItemSpawn::y);
    table.required("active", &PvpItemSpawn::active);
    table.required("timer", &PvpItemSpawn::timer);
  }
};

struct PvpCampaignSimState {
  std::optional<DominationState> domination;
  double capture_grace_ms = 0.0;
  std::optional<EconomyState> economy;
  std::optional<FogOfWarState> fog;
  std::optional<std::vector<RoomEffect>> effects;
  OrderedMap<std::string> unit_current_room;
  OrderedMap<double> respawn_timers;  // ms left
  OrderedMap<std::uint32_t> lives;    // absent means 3
  std::optional<HeartsState> hearts;
  std::uint32_t match_round = 0;
  std::optional<double> round_clock_ms;  // late rounds have no clock
  OrderedMap<double> carried_super_pending;
  OrderedMap<PlayerBonus> carried_bonus_pending;
  bool elimination_paid = false;
  OrderedMap<std::string> respawn_choice;         // room id
  OrderedMap<PvpItemSpawn> item_spawns;           // by spawn id
  OrderedMap<std::string> garrison_team;          // by fighter id: the letter of the team it guards for
  std::vector<std::string> free_garrison_done;    // room ids
  OrderedMap<std::string> active_enemy_room_ids;  // by fighter id
  std::vector<std::string> activated_rooms;
  OrderedMap<PvpBuyChannel> buy_channels;
  OrderedMap<double> medkit_hots;  // ms of healing left
  std::optional<HuntState> hunt;
  OrderedMap<std::string> last_attacker;  // by victim
  OrderedMap<SkillBuild> skill_builds;
  OrderedMap<AiOrderState> ai_orders;

  bool operator==(const PvpCampaignSimState&) const = default;
  static void describe(auto& table) {
    table.record("PvpCampaignSimState");
    table.optional_slot("domination", &PvpCampaignSimState::domination);
    table.required("captureGraceMs", &PvpCampaignSimState::capture_grace_ms);
    table.optional_slot("economy", &PvpCampaignSimState::economy);
    table.optional_slot("fog", &PvpCampaignSimState::fog);
    table.optional_slot("effects", &PvpCampaignSimState::effects);
    table.required("unitCurrentRoom", &PvpCampaignSimState::unit_current_room);
    table.required("respawnTimers", &PvpCampaignSimState::respawn_timers);
    table.defaulted("lives", &PvpCampaignSimState::lives);
    table.optional("hearts", &PvpCampaignSimState::hearts, json::Omit::WhenNone);
    table.defaulted("matchRound", &PvpCampaignSimState::match_round);
    table.optional("roundClockMs", &PvpCampaignSimState::round_clock_ms, json::Omit::WhenNone);
    table.defaulted("carriedSuperPending", &PvpCampaignSimState::carried_super_pending, json::Omit::WhenEmpty);
    table.defaulted("carriedBonusPending", &PvpCampaignSimState::carried_bonus_pending, json::Omit::WhenEmpty);
    table.defaulted("eliminationPaid", &PvpCampaignSimState::elimination_paid, json::Omit::WhenEmpty);
    table.required("respawnChoice", &PvpCampaignSimState::respawn_choice);
    table.required("itemSpawns", &PvpCampaignSimState::item_spawns);
    table.required("garrisonTeam", &PvpCampaignSimState::garrison_team);
    table.required("freeGarrisonDone", &PvpCampaignSimState::free_garrison_done);
    table.required("activeEnemyRoomIds", &PvpCampaignSimState::active_enemy_room_ids);
    table.required("activatedRooms", &PvpCampaignSimState::activated_rooms);
    table.defaulted("buyChannels", &PvpCampaignSimState::buy_channels, json::Omit::WhenEmpty);
    table.defaulted("medkitHots", &PvpCampaignSimState::medkit_hots, json::Omit::WhenEmpty);
    table.optional("hunt", &PvpCampaignSimState::hunt, json::Omit::WhenNone);
    table.defaulted("lastAttacker", &PvpCampaignSimState::last_attacker, json::Omit::WhenEmpty);
    table.defaulted("skillBuilds", &PvpCampaignSimState::skill_builds, json::Omit::WhenEmpty);
    table.defaulted("aiOrders", &PvpCampaignSimState::ai_orders, json::Omit::WhenEmpty);
  }
};

// Whether a garrison entry names this team. An entry that is no team's letter spares nobody.
constexpr bool is_team_letter(std::string_view entry, std::optional<TeamId> team) {
  return team && entry == json::name_of(*team);
}

inline bool guards_for(const PvpCampaignSimState& state, std::string_view fighter_id, std::optional<TeamId> team) {
  const std::string* entry = state.garrison_team.find(fighter_id);
  return entry && is_team_letter(*entry, team);
}

}  // namespace game::types
