// What can be bought during a campaign round, and a purchase under way.
#pragma once

#include "game/src/json/schema.hpp"

namespace game::types {

enum class ShopItemId : std::uint8_t { Breach, Garrison, Medkit, Ammo, Stim, Mags };
constexpr auto enum_names(ShopItemId) { return json::names("breach", "garrison", "medkit", "ammo", "stim", "mags"); }

struct ShopOffer {
  static constexpr std::string_view kTag = "shop";
  ShopItemId value = ShopItemId::Breach;

  bool operator==(const ShopOffer&) const = default;
};

struct SkillOffer {
  static constexpr std::string_view kTag = "skill";
  std::string value{};  // a skill node's id

  bool operator==(const SkillOffer&) const = default;
};

struct BuyOffer : json::Union<ShopOffer, SkillOffer> {
  using Union::Union;
  static constexpr json::UnionForm kForm{"BuyOffer", json::Tagging::OneMember};
};

// Taking damage or spending ether cancels the purchase.
struct PvpBuyChannel {
  BuyOffer item{};
  double elapsed_ms = 0.0;
  double last_hp = 0.0;  // at the last check, bonus hit points included
  double last_ether = 0.0;

  bool operator==(const PvpBuyChannel&) const = default;
  static void describe(auto& table) {
    table.record("PvpBuyChannel");
    table.required("item", &PvpBuyChannel::item);
    table.required("elapsedMs", &PvpBuyChannel::elapsed_ms);
    table.required("lastHp", &PvpBuyChannel::last_hp);
    table.required("lastEther", &PvpBuyChannel::last_ether);
  }
};

}  // namespace game::types
