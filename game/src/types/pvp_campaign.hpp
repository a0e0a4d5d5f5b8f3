// How a campaign round starts: the placed map, the teams, and what is carried over from the round before.
// Includes every other campaign record.
#pragma once

#include "game/src/json/schema.hpp"
#include "game/src/types/campaign_ids.hpp"
#include "game/src/types/campaign_objectives.hpp"
#include "game/src/types/campaign_rooms.hpp"
#include "game/src/types/campaign_shop.hpp"
#include "game/src/utils/ordered_map.hpp"

namespace game::types {

struct RoomCardDef {
  std::string id{};
  RoomCardType type = RoomCardType::Pve;
  std::string name{};
  std::uint32_t strength = 0;
  double base_cost = 0.0;

  bool operator==(const RoomCardDef&) const = default;
  static void describe(auto& table) {
    table.record("RoomCardDef");
    table.required("id", &RoomCardDef::id);
    table.required("type", &RoomCardDef::type);
    table.required("name", &RoomCardDef::name);
    table.required("strength", &RoomCardDef::strength);
    table.required("baseCost", &RoomCardDef::base_cost);
  }
};

struct GridSlot {
  GridPosition position{};
  std::optional<RoomCardDef> card{};
  std::string room_id{};

  bool operator==(const GridSlot&) const = default;
  static void describe(auto& table) {
    table.record("GridSlot");
    table.required("position", &GridSlot::position);
    table.optional_slot("card", &GridSlot::card);
    table.required("roomId", &GridSlot::room_id);
  }
};

struct PvpMapGrid {
  std::vector<GridSlot> team_a_slots{};
  std::vector<GridSlot> team_b_slots{};
  std::string neutral_room_id{};

  bool operator==(const PvpMapGrid&) const = default;
  static void describe(auto& table) {
    table.record("PvpMapGrid");
    table.required("teamASlots", &PvpMapGrid::team_a_slots);
    table.required("teamBSlots", &PvpMapGrid::team_b_slots);
    table.required("neutralRoomId", &PvpMapGrid::neutral_room_id);
  }
};

struct SpawnCenter {
  double x = 0.0;
  double y = 0.0;

  bool operator==(const SpawnCenter&) const = default;
  static void describe(auto& table) {
    table.record("SpawnCenter");
    table.required("x", &SpawnCenter::x);
    table.required("y", &SpawnCenter::y);
  }
};

struct SpawnCenters {
  SpawnCenter a{};
  SpawnCenter b{};

  const SpawnCenter& of(TeamId team) const { return team == TeamId::A ? a : b; }

  bool operator==(const SpawnCenters&) const = default;
  static void describe(auto& table) {
    table.record("SpawnCenters");
    table.required("A", &SpawnCenters::a);
    table.required("B", &SpawnCenters::b);
  }
};

struct AssassinCarry {
  double chips = 0.0;
  std::uint8_t tier = 0;
  std::uint8_t drawn = 0;
  std::uint8_t strip_stage = 0;

  bool operator==(const AssassinCarry&) const = default;
  static void describe(auto& table) {
    table.record("AssassinCarry");
    table.defaulted("chips", &AssassinCarry::chips);
    table.defaulted("tier", &AssassinCarry::tier);
    table.defaulted("drawn", &AssassinCarry::drawn);
    table.defaulted("stripStage", &AssassinCarry::strip_stage);
  }
};

// The meters that a unit keeps between rounds. A zero leaves the new round's value alone.
struct CarriedMeters {
  double super_meter = 0.0;
  std::uint32_t maid_shadow_halves = 0;
  double dictator_bloodlust = 0.0;
  double witch_overheat = 0.0;
  double vampire_meter = 0.0;
  double star_railgun_charge = 0.0;
  std::optional<AssassinCarry> assassin{};

  bool operator==(const CarriedMeters&) const = default;
  static void describe(auto& table) {
    table.record("CarriedMeters");
    table.defaulted("superMeter", &CarriedMeters::super_meter);
    table.defaulted("maidShadowHalves", &CarriedMeters::maid_shadow_halves);
    table.defaulted("dictatorBloodlust", &CarriedMeters::dictator_bloodlust);
    table.defaulted("witchOverheat", &CarriedMeters::witch_overheat);
    table.defaulted("vampireMeter", &CarriedMeters::vampire_meter);
    table.defaulted("starRailgunCharge", &CarriedMeters::star_railgun_charge);
    table.optional("assassin", &CarriedMeters::assassin, json::Omit::WhenNone);
  }
};

struct HeartsCarry {
  HeartsState hearts{};
  OrderedMap<PlayerBonus> bonus{};
  std::uint32_t round = 0;  // the round that starts, from 1

  bool operator==(const HeartsCarry&) const = default;
  static void describe(auto& table) {
    table.record("HeartsCarry");
    table.required("hearts", &HeartsCarry::hearts);
    table.required("bonus", &HeartsCarry::bonus);
    table.required("round", &HeartsCarry::round);
  }
};

struct PvpCampaignConfig {
  PvpMapGrid map_grid{};
  std::vector<RoomEffect> room_effects{};
  FogOfWarState fog_of_war{};
  std::vector<std::string> team_a_player_ids{};
  std::vector<std::string> team_b_player_ids{};
  DominationState domination{};
  EconomyState economy{};
  SpawnCenters spawn_centers{};
  OrderedMap<CarriedMeters> carried{};
  std::optional<HeartsCarry> carried_hearts{};
  std::optional<HuntState> carried_hunt{};

  bool operator==(const PvpCampaignConfig&) const = default;
  static void describe(auto& table) {
    table.record("PvpCampaignConfig");
    table.required("mapGrid", &PvpCampaignConfig::map_grid);
    table.required("roomEffects", &PvpCampaignConfig::room_effects);
    table.required("fogOfWar", &PvpCampaignConfig::fog_of_war);
    table.required("teamAPlayerIds", &PvpCampaignConfig::team_a_player_ids);
    table.required("teamBPlayerIds", &PvpCampaignConfig::team_b_player_ids);
    table.required("domination", &PvpCampaignConfig::domination);
    table.required("economy", &PvpCampaignConfig::economy);
    table.required("spawnCenters", &PvpCampaignConfig::spawn_centers);
    table.defaulted("carried", &PvpCampaignConfig::carried, json::Omit::WhenEmpty);
    table.optional("carriedHearts", &PvpCampaignConfig::carried_hearts, json::Omit::WhenNone);
    table.optional("carriedHunt", &PvpCampaignConfig::carried_hunt, json::Omit::WhenNone);
  }
};

}  // namespace game::types
