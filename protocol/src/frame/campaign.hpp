// What a frame shows of a PvP campaign round beyond the units themselves.
#pragma once

#include "game/src/types/ai_order.hpp"
#include "game/src/types/pvp_campaign.hpp"
#include "protocol/src/wire.hpp"

namespace protocol {

struct HeartsInfo {
  double heart_a = 0.0;
  double heart_b = 0.0;
  double heart_max = 0.0;
  std::uint32_t seals_a = 0;  // still intact
  std::uint32_t seals_b = 0;
  std::uint32_t round = 0;
  bool heartbleeding = false;
  std::optional<double> clock_ms;  // left in the round; overtime at 0 or below
  std::vector<std::string> sealed_rooms_a;
  std::vector<std::string> sealed_rooms_b;

  bool operator==(const HeartsInfo&) const = default;
  static void describe(auto& table) {
    table.record("HeartsInfo");
    table.required("heartA", &HeartsInfo::heart_a);
    table.required("heartB", &HeartsInfo::heart_b);
    table.required("heartMax", &HeartsInfo::heart_max);
    table.required("sealsA", &HeartsInfo::seals_a);
    table.required("sealsB", &HeartsInfo::seals_b);
    table.required("round", &HeartsInfo::round);
    table.required("heartbleeding", &HeartsInfo::heartbleeding);
    table.optional("clockMs", &HeartsInfo::clock_ms, Omit::WhenNone);
    table.defaulted("sealedRoomsA", &HeartsInfo::sealed_rooms_a);
    table.defaulted("sealedRoomsB", &HeartsInfo::sealed_rooms_b);
  }
};

struct PlayerLives {
  std::string player_id;
  std::uint32_t lives = 0;

  bool operator==(const PlayerLives&) const = default;
  static void describe(auto& table) {
    table.record("PlayerLives");
    table.required("playerId", &PlayerLives::player_id);
    table.required("lives", &PlayerLives::lives);
  }
};

struct RespawnOption {
  std::string room_id;
  double cost = 0.0;  // team materials

  bool operator==(const RespawnOption&) const = default;
  static void describe(auto& table) {
    table.record("RespawnOption");
    table.required("roomId", &RespawnOption::room_id);
    table.required("cost", &RespawnOption::cost);
  }
};

// A player who is down and waiting to respawn.
struct RespawnInfo {
  std::string player_id;
  double seconds_left = 0.0;
  std::optional<std::string> room_id;  // the room chosen so far
  std::optional<std::vector<RespawnOption>> options;

  bool operator==(const RespawnInfo&) const = default;
  static void describe(auto& table) {
    table.record("RespawnInfo");
    table.required("playerId", &RespawnInfo::player_id);
    table.required("secondsLeft", &RespawnInfo::seconds_left);
    table.optional_slot("roomId", &RespawnInfo::room_id);
    table.optional("options", &RespawnInfo::options, Omit::WhenNone);
  }
};

// A pickup point whose item is ready.
struct ItemSpawnInfo {
  std::string room_id;
  double x = 0.0;
  double y = 0.0;

  bool operator==(const ItemSpawnInfo&) const = default;
  static void describe(auto& table) {
    table.record("ItemSpawnInfo");
    table.required("roomId", &ItemSpawnInfo::room_id);
    table.required("x", &ItemSpawnInfo::x);
    table.required("y", &ItemSpawnInfo::y);
  }
};

struct BuyChannelInfo {
  std::string player_id;
  std::string item;       // a shop item id, or "skill:" and a node id
  double progress = 0.0;  // 0 to 1
  double remaining_ms = 0.0;

  bool operator==(const BuyChannelInfo&) const = default;
  static void describe(auto& table) {
    table.record("BuyChannelInfo");
    table.required("playerId", &BuyChannelInfo::player_id);
    table.required("item", &BuyChannelInfo::item);
    table.required("progress", &BuyChannelInfo::progress);
    table.required("remainingMs", &BuyChannelInfo::remaining_ms);
  }
};

struct HuntInfo {
  std::optional<double> x;  // present while the pot lies on the ground
  std::optional<double> y;
  std::optional<std::string> carrier_id;
  double pot = 0.0;

  bool operator==(const HuntInfo&) const = default;
  static void describe(auto& table) {
    table.record("HuntInfo");
    table.optional("x", &HuntInfo::x, Omit::WhenNone);
    table.optional("y", &HuntInfo::y, Omit::WhenNone);
    table.optional("carrierId", &HuntInfo::carrier_id, Omit::WhenNone);
    table.required("pot", &HuntInfo::pot);
  }
};

struct RoomEffectInfo {
  std::string room_id;
  game::types::RoomCardType type{};
  bool active = false;
  std::optional<bool> locked;
  std::optional<double> timer_progress;  // present, like the seconds, while the countdown runs
  std::optional<double> seconds_left;

  bool operator==(const RoomEffectInfo&) const = default;
  static void describe(auto& table) {
    table.record("RoomEffectInfo");
    table.required("roomId", &RoomEffectInfo::room_id);
    table.required("type", &RoomEffectInfo::type);
    table.required("active", &RoomEffectInfo::active);
    table.optional("locked", &RoomEffectInfo::locked, Omit::WhenNone);
    table.optional("timerProgress", &RoomEffectInfo::timer_progress, Omit::WhenNone);
    table.optional("secondsLeft", &RoomEffectInfo::seconds_left, Omit::WhenNone);
  }
};

struct FlagInfo {
  game::types::TeamId team_id{};
  double x = 0.0;
  double y = 0.0;
  std::optional<std::string> carried_by;

  bool operator==(const FlagInfo&) const = default;
  static void describe(auto& table) {
    table.record("FlagInfo");
    table.required("teamId", &FlagInfo::team_id);
    table.required("x", &FlagInfo::x);
    table.required("y", &FlagInfo::y);
    table.optional_slot("carriedBy", &FlagInfo::carried_by);
  }
};

struct AiOrderInfo {
  std::string unit_id;
  game::types::AiOrder order{};
  bool commanded = false;  // given by a teammate, not chosen by the unit's own player

  bool operator==(const AiOrderInfo&) const = default;
  static void describe(auto& table) {
    table.record("AiOrderInfo");
    table.required("unitId", &AiOrderInfo::unit_id);
    table.required("order", &AiOrderInfo::order);
    table.defaulted("commanded", &AiOrderInfo::commanded);
  }
};

struct SuggestedPlayInfo {
  game::types::AiOrder order{};
  std::string reason;

  bool operator==(const SuggestedPlayInfo&) const = default;
  static void describe(auto& table) {
    table.record("SuggestedPlayInfo");
    table.required("order", &SuggestedPlayInfo::order);
    table.required("reason", &SuggestedPlayInfo::reason);
  }
};

// Only the server fills the visible rooms, the enemy presence and the flags.
struct PvpCampaignFrame {
  std::optional<game::types::DominationState> domination;
  std::optional<game::types::EconomyState> economy;
  std::optional<std::vector<RespawnInfo>> respawns;
  std::optional<std::vector<PlayerLives>> lives;
  std::optional<HeartsInfo> hearts;
  std::optional<std::vector<ItemSpawnInfo>> item_spawns;
  std::optional<std::vector<BuyChannelInfo>> buy_channels;
  std::optional<HuntInfo> hunt;
  std::vector<RoomEffectInfo> room_effects;
  std::vector<std::string> visible_rooms;
  std::vector<std::string> team_a_player_ids;
  std::vector<std::string> team_b_player_ids;
  std::vector<std::string> enemy_presence_rooms;
  std::optional<std::vector<FlagInfo>> flags;
  std::optional<std::vector<AiOrderInfo>> ai_orders;
  std::optional<std::vector<SuggestedPlayInfo>> suggested_plays;  // best first

  bool operator==(const PvpCampaignFrame&) const = default;
  static void describe(auto& table) {
    table.record("PvpCampaignFrame");
    table.optional("domination", &PvpCampaignFrame::domination, Omit::WhenNone);
    table.optional("economy", &PvpCampaignFrame::economy, Omit::WhenNone);
    table.optional("respawns", &PvpCampaignFrame::respawns, Omit::WhenNone);
    table.optional("lives", &PvpCampaignFrame::lives, Omit::WhenNone);
    table.optional("hearts", &PvpCampaignFrame::hearts, Omit::WhenNone);
    table.optional("itemSpawns", &PvpCampaignFrame::item_spawns, Omit::WhenNone);
    table.optional("buyChannels", &PvpCampaignFrame::buy_channels, Omit::WhenNone);
    table.optional("hunt", &PvpCampaignFrame::hunt, Omit::WhenNone);
    table.required("roomEffects", &PvpCampaignFrame::room_effects);
    table.required("visibleRooms", &PvpCampaignFrame::visible_rooms);
    table.defaulted("teamAPlayerIds", &PvpCampaignFrame::team_a_player_ids);
    table.defaulted("teamBPlayerIds", &PvpCampaignFrame::team_b_player_ids);
    table.defaulted("enemyPresenceRooms", &PvpCampaignFrame::enemy_presence_rooms);
    table.optional("flags", &PvpCampaignFrame::flags, Omit::WhenNone);
    table.optional("aiOrders", &PvpCampaignFrame::ai_orders, Omit::WhenNone);
    table.optional("suggestedPlays", &PvpCampaignFrame::suggested_plays, Omit::WhenNone);
  }
};

}  // namespace protocol
