// The campaign shop's catalogue, and the price and channel time of anything that can be bought.
#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "game/src/types/campaign_shop.hpp"

namespace game::systems {

struct ShopItem {
  ShopItemId id = ShopItemId::Breach;
  std::string_view name{};
  std::string_view hotkey{};
  std::string_view description{};
  std::uint8_t tier = 0;    // 0 to 2
  double price = 0.0;       // materials
  double channel_ms = 0.0;  // how long the buyer must hold still
};

inline constexpr std::array kTierPrices{275.0, 550.0, 1100.0};
inline constexpr std::array kTierChannelMs{750.0, 1250.0, 2000.0};
inline constexpr double kMaterialsPerSkillPoint = 275.0;

constexpr ShopItem make_shop_item(ShopItemId id, std::string_view name, std::uint8_t tier, std::string_view hotkey,
                                  std::string_view description) {
  return {id, name, hotkey, description, tier, kTierPrices[tier], kTierChannelMs[tier]};
}

// In the order of `ShopItemId`.
inline constexpr std::array kShopItems{
    make_shop_item(ShopItemId::Breach, "Breach Charge", 1, "1", "Wipe the garrison in your room"),
    make_shop_item(ShopItemId::Garrison, "Garrison", 2, "2", "Deploy guards to defend your zone"),
    make_shop_item(ShopItemId::Medkit, "Medkit", 1, "3", "Restore 40 HP over 2s"),
    make_shop_item(ShopItemId::Ammo, "Ether Cell", 0, "4", "Refill Ether (MP)"),
    make_shop_item(ShopItemId::Stim, "Combat Stim", 0, "5", "Brief shield (invuln)"),
    make_shop_item(ShopItemId::Mags, "Ammo Crate", 0, "6", "Refill reserve magazines"),
};
static_assert(std::ranges::equal(kShopItems, json::enum_values<ShopItemId>(), {}, &ShopItem::id),
              "all ShopItemIds are in SHOP_ITEMS");

constexpr const ShopItem& shop_item(ShopItemId id) { return kShopItems[static_cast<std::size_t>(id)]; }

// An item's id, or "skill:" and the id of an existing node.
std::optional<BuyOffer> parse_buy_item(std::string_view text);
// The text that `parse_buy_item` accepts.
std::string offer_text(const BuyOffer& offer);
// Both are 0 for a node that does not exist.
double offer_price(const BuyOffer& offer);
double offer_channel_ms(const BuyOffer& offer);

}  // namespace game::systems
