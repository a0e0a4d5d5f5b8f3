// The campaign's armoury: a header that is always there, and while it is open a row for each item.
#include "client/src/scenes/battle/hud/parts.hpp"
#include "game/src/systems/combat_shop.hpp"

namespace client::scenes::battle::hud {
namespace {

constexpr Color kPanel = shade(235);  // the combo counter and the kill feed lie under it

enum class Stock : std::uint8_t { Unavailable, Buyable };

void draw_item(const View& view, std::size_t index, Stock stock) {
  constexpr double kPressFlashMs = 250.0;
  const game::systems::ShopItem& item = game::systems::kShopItems[index];
  const protocol::BuyChannelInfo* channel = buy_channel_of(view.frame, view.player_id());
  const bool is_channelling = channel && channel->item == game::json::name_of(item.id);
  const bool is_active = is_channelling || view.now() - view.scene.shop.press_at[index] < kPressFlashMs;
  const bool is_buyable = stock == Stock::Buyable;

  const Rect box{950, 268 + 44 * index, 320, 40};
  const Color title = is_active ? kGood : is_buyable ? kTextBright : rgb(119, 119, 119);
  draw_box(box, kPanel, is_active ? kGood : is_buyable ? kBorder : rgb(68, 56, 56));
  draw_text(fmt::format("[{}] {}", item.hotkey, item.name), {958, box.y + 5}, 14, title);
  draw_text_ending_at(fmt::format("{:.0f}  hold {:.1f}s", item.price, item.channel_ms / 1000), {1258, box.y + 5}, 14,
                      is_buyable ? kAccent : title);
  if (is_channelling) {
    draw_bar({958, box.y + 25, 304, 10}, channel->progress, rgb(34, 34, 34), kGood);
  } else {
    draw_text(item.description, {958, box.y + 23}, 12, kTextDim);
  }
}

}  // namespace

void draw_shop(const View& view) {
  const BattleScene& scene = view.scene;
  const std::optional<double> materials = team_materials(view.frame, scene.team);
  const std::string purse = materials ? fmt::format("{:.0f}", *materials) : "?";
  fill_rect({950, 220, 320, 24}, kPanel);
  draw_text(scene.shop.open ? fmt::format("ARMOURY   {} mats   [B] close", purse)
                            : fmt::format("[B] ARMOURY   {} mats   [T] TREE", purse),
            {958, 225}, 14, kAccent);
  if (!scene.shop.open) return;

  const auto lock = shop_lock_reason(view.frame, view.arena, view.player_id(), scene.team);
  fill_rect({950, 246, 320, 18}, kPanel);
  draw_text(lock.value_or("HOLD a number key to buy - moving or getting hit cancels"), {958, 249}, 11,
            lock ? kBad : kTextDim);
  for (std::size_t i = 0; i < game::systems::kShopItems.size(); ++i) {
    const bool is_buyable = !lock && can_afford(view.frame, scene.team, game::systems::kShopItems[i].price);
    draw_item(view, i, is_buyable ? Stock::Buyable : Stock::Unavailable);
  }
}

}  // namespace client::scenes::battle::hud
