// The campaign's two objectives beside room control: the teams' hearts and the hunt.
#pragma once

#include "game/src/json/schema.hpp"
#include "game/src/types/campaign_ids.hpp"

namespace game::types {

struct Seal {
  std::string room_id{};
  TeamId owner_team = TeamId::A;
  bool intact = true;

  static constexpr bool kNamesItselfWhenTooLong = true;
  bool operator==(const Seal&) const = default;
  static void describe(auto& table) {
    table.record("Seal");
    table.required("roomId", &Seal::room_id);
    table.required("ownerTeam", &Seal::owner_team);
    table.required("intact", &Seal::intact);
  }
};

struct HeartsState {
  std::vector<Seal> seals{};
  double floor_a = 0.0;
  double floor_b = 0.0;
  std::uint32_t players_per_team = 0;

  double& floor(TeamId team) { return team == TeamId::A ? floor_a : floor_b; }
  double floor(TeamId team) const { return team == TeamId::A ? floor_a : floor_b; }

  static constexpr bool kNamesItselfWhenTooLong = true;
  bool operator==(const HeartsState&) const = default;
  static void describe(auto& table) {
    table.record("HeartsState");
    table.required("seals", &HeartsState::seals);
    table.required("floorA", &HeartsState::floor_a);
    table.required("floorB", &HeartsState::floor_b);
    table.required("playersPerTeam", &HeartsState::players_per_team);
  }
};

// A player's bonus hit points.
struct PlayerBonus {
  double hp = 0.0;
  double max_hp = 0.0;

  static constexpr bool kNamesItselfWhenTooLong = true;
  bool operator==(const PlayerBonus&) const = default;
  static void describe(auto& table) {
    table.record("PlayerBonus");
    table.required("hp", &PlayerBonus::hp);
    table.required("maxHp", &PlayerBonus::max_hp);
  }
};

// The pot is yet to be put down.
struct HuntPending {
  static constexpr std::string_view kTag = "pending";
  double remaining_ms = 0.0;

  bool operator==(const HuntPending&) const = default;
  static void describe(auto& table) {
    table.record("HuntPending");
    table.required("remaining_ms", &HuntPending::remaining_ms);
  }
};

struct HuntGround {
  static constexpr std::string_view kTag = "ground";
  double x = 0.0;
  double y = 0.0;

  bool operator==(const HuntGround&) const = default;
  static void describe(auto& table) {
    table.record("HuntGround");
    table.required("x", &HuntGround::x);
    table.required("y", &HuntGround::y);
  }
};

struct HuntCarried {
  static constexpr std::string_view kTag = "carried";
  std::string carrier_id{};
  double pot = 0.0;

  bool operator==(const HuntCarried&) const = default;
  static void describe(auto& table) {
    table.record("HuntCarried");
    table.required("carrier_id", &HuntCarried::carrier_id);
    table.required("pot", &HuntCarried::pot);
  }
};

struct HuntPhase : json::Union<HuntPending, HuntGround, HuntCarried> {
  using Union::Union;
  static constexpr json::UnionForm kForm{"HuntPhase", json::Tagging::OneMember};
};

struct HuntState {
  HuntPhase phase{};
  double parked_pot = 0.0;

  bool operator==(const HuntState&) const = default;
  static void describe(auto& table) {
    table.record("HuntState");
    table.required("phase", &HuntState::phase);
    table.defaulted("parkedPot", &HuntState::parked_pot, json::Omit::WhenEmpty);
  }
};

}  // namespace game::types
