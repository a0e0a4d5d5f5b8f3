// The shop, the respawn picker and orders to a computer teammate.
#include "client/src/lists.hpp"
#include "client/src/scenes/battle/layout.hpp"
#include "client/src/scenes/battle/update.hpp"
#include "game/src/systems/combat_shop.hpp"

namespace client::scenes::battle {
namespace {

using game::systems::kShopItems;
using game::types::AiOrder;
namespace order = game::types::order;

constexpr std::uint8_t kFollowDigit = 4;  // the digits below it pick a suggested play
constexpr std::uint8_t kAttackDigit = 5;
constexpr std::uint8_t kRetreatDigit = 6;

static_assert(std::tuple_size_v<decltype(ShopOverlay::press_at)> == kShopItems.size());

void buy_shop_item(const FrameUpdate& update, std::uint8_t digit) {
  auto& [scene, shared, input, dt, frame, arena] = update;
  const std::size_t index = digit - 1U;
  if (index >= kShopItems.size() || shop_lock_reason(frame, arena, shared.player_id, scene.team)) return;
  if (!can_afford(frame, scene.team, kShopItems[index].price)) return;
  release_tree_hold(scene);
  request_purchase(scene, std::string(game::json::name_of(kShopItems[index].id)));
  scene.shop.hold_digit = digit;
  scene.shop.press_at[index] = shared.now;
}

void handle_shop(const FrameUpdate& update) {
  auto& [scene, shared, input, dt, frame, arena] = update;
  if (scene.shop.hold_digit && input.digit_held != scene.shop.hold_digit) {
    scene.shop.hold_digit.reset();
    scene.outgoing.buy_cancel = true;
  }
  if (frame.battle_ended) return;
  if (input.shop) {
    scene.shop.open = !scene.shop.open;
    if (scene.shop.open) close_skill_tree(scene);
  }
  if (scene.shop.open && input.digit_pressed) buy_shop_item(update, *input.digit_pressed);
}

void handle_respawn_picker(const FrameUpdate& update) {
  auto& [scene, shared, input, dt, frame, arena] = update;
  const protocol::RespawnInfo* waiting = respawn_of(frame, shared.player_id);
  std::optional<std::string>& choice = scene.respawn.choice;
  scene.respawn.open = waiting != nullptr;
  if (!waiting || choice == waiting->room_id ||
      !find_by(items_of(waiting->options), &protocol::RespawnOption::room_id, choice)) {
    choice.reset();
  }
  if (!waiting || !input.left_pressed) return;
  for (const RespawnCell& cell : respawn_cells(*waiting, arena)) {
    if (input.clicked(cell.box)) choice = scene.outgoing.respawn_room = cell.option->room_id;
  }
}

const ServerFrameUnit* nearest_enemy(const ServerFrame& frame, std::string_view player_id, TeamId team) {
  const ServerFrameUnit* own = deployed_unit(frame, player_id);
  if (!own) return nullptr;
  const auto distance_to = [&](const ServerFrameUnit& unit) {
    return (position_of(unit) - position_of(*own)).length();
  };
  const ServerFrameUnit* nearest = nullptr;
  for (const ServerFrameUnit& unit : frame.units) {
    if (!unit.deployed || unit_team(frame, unit.id) != opponent_of(team)) continue;
    if (!nearest || distance_to(unit) < distance_to(*nearest)) nearest = &unit;
  }
  return nearest;
}

std::optional<AiOrder> order_for_digit(const ServerFrame& frame, std::string_view player_id, TeamId team,
                                       std::uint8_t digit) {
  if (digit == kFollowDigit) return order::Follow{};
  if (digit == kRetreatDigit) return order::Retreat{};
  if (digit == kAttackDigit) {
    const ServerFrameUnit* enemy = nearest_enemy(frame, player_id, team);
    return enemy ? std::optional<AiOrder>(order::Attack{enemy->id}) : std::nullopt;
  }
  const auto plays = items_of(frame.pvp_campaign->suggested_plays);
  return digit - 1U < plays.size() ? std::optional(plays[digit - 1U].order) : std::nullopt;
}

void handle_orders(const FrameUpdate& update) {
  auto& [scene, shared, input, dt, frame, arena] = update;
  if (frame.battle_ended || scene.shop.open || !input.digit_pressed || !frame.pvp_campaign || !scene.team) return;
  const std::string* teammate = computer_teammate(frame, shared.player_id);
  if (!teammate) return;
  if (auto chosen = order_for_digit(frame, shared.player_id, *scene.team, *input.digit_pressed)) {
    scene.outgoing.order = game::types::AiOrderCommand{*teammate, std::move(*chosen)};
  }
}

}  // namespace

void request_purchase(BattleScene& scene, std::string item) {
  scene.outgoing.buy_item = std::move(item);
  scene.outgoing.buy_cancel = false;  // sent together, the cancel of an earlier hold would end this one
}

void handle_campaign_controls(const FrameUpdate& update) {
  handle_shop(update);
  handle_respawn_picker(update);
  handle_orders(update);
}

}  // namespace client::scenes::battle
