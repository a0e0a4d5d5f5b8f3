// Orders that players give to their computer-controlled teammates.
#pragma once

#include "game/src/json/schema.hpp"

namespace game::types {

namespace order {

struct Follow {
  static constexpr std::string_view kTag = "follow";
  bool operator==(const Follow&) const = default;
};

struct Push {
  static constexpr std::string_view kTag = "push";
  std::string zone{};

  bool operator==(const Push&) const = default;
  static void describe(auto& table) {
    table.record("Push");
    table.required("zone", &Push::zone);
  }
};

struct Defend {
  static constexpr std::string_view kTag = "defend";
  std::string zone{};

  bool operator==(const Defend&) const = default;
  static void describe(auto& table) {
    table.record("Defend");
    table.required("zone", &Defend::zone);
  }
};

struct Attack {
  static constexpr std::string_view kTag = "attack";
  std::string target{};

  bool operator==(const Attack&) const = default;
  static void describe(auto& table) {
    table.record("Attack");
    table.required("target", &Attack::target);
  }
};

struct Retreat {
  static constexpr std::string_view kTag = "retreat";
  bool operator==(const Retreat&) const = default;
};

struct Split {
  static constexpr std::string_view kTag = "split";
  bool operator==(const Split&) const = default;
};

struct Stall {
  static constexpr std::string_view kTag = "stall";
  bool operator==(const Stall&) const = default;
};

}  // namespace order

struct AiOrder : json::Union<order::Follow, order::Push, order::Defend, order::Attack, order::Retreat, order::Split,
                             order::Stall> {
  using Union::Union;
  static constexpr json::UnionForm kForm{"AiOrder", json::Tagging::TypeOrIndex};
};

struct AiOrderCommand {
  std::string target{};  // the unit that is to carry the order out
  AiOrder order{};

  bool operator==(const AiOrderCommand&) const = default;
  static void describe(auto& table) {
    table.record("AiOrderCommand");
    table.required("target", &AiOrderCommand::target);
    table.required("order", &AiOrderCommand::order);
  }
};

// The order that a unit is following.
struct AiOrderState {
  AiOrder order{};
  bool commanded = false;  // given by a teammate, not by the unit itself
  std::uint64_t issued_frame = 0;

  bool operator==(const AiOrderState&) const = default;
  static void describe(auto& table) {
    table.record("AiOrderState");
    table.required("order", &AiOrderState::order);
    table.defaulted("commanded", &AiOrderState::commanded, json::Omit::WhenEmpty);
    table.required("issuedFrame", &AiOrderState::issued_frame);
  }
};

}  // namespace game::types
