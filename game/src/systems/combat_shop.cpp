#include "game/src/systems/combat_shop.hpp"

#include "game/src/systems/skill_tree.hpp"

namespace game::systems {
namespace {

constexpr std::string_view kSkillPrefix = "skill:";

const SkillNodeDef* node_of(const BuyOffer& offer) {
  const auto* skill = offer.as<SkillOffer>();
  return skill ? skill_tree::get_node(skill->value) : nullptr;
}

}  // namespace

std::optional<BuyOffer> parse_buy_item(std::string_view text) {
  if (const auto item = json::enum_from_name<ShopItemId>(text)) return ShopOffer{*item};
  if (!text.starts_with(kSkillPrefix)) return std::nullopt;
  text.remove_prefix(kSkillPrefix.size());
  if (!skill_tree::get_node(text)) return std::nullopt;
  return SkillOffer{std::string(text)};
}

std::string offer_text(const BuyOffer& offer) {
  if (const auto* shop = offer.as<ShopOffer>()) return std::string(json::name_of(shop->value));
  return std::string(kSkillPrefix) + std::get<SkillOffer>(offer.variant()).value;
}

double offer_price(const BuyOffer& offer) {
  if (const auto* shop = offer.as<ShopOffer>()) return shop_item(shop->value).price;
  const SkillNodeDef* node = node_of(offer);
  return node ? node->cost * kMaterialsPerSkillPoint : 0.0;
}

double offer_channel_ms(const BuyOffer& offer) {
  if (const auto* shop = offer.as<ShopOffer>()) return shop_item(shop->value).channel_ms;
  const SkillNodeDef* node = node_of(offer);
  return node ? kTierChannelMs[std::clamp<std::size_t>(node->cost, 1, kTierChannelMs.size()) - 1] : 0.0;
}

}  // namespace game::systems
