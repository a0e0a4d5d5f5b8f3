#include "game/src/simulation/input/commands.hpp"
#include "game/src/simulation/campaign/campaign.hpp"
#include "game/src/simulation/queries.hpp"

namespace game::simulation {
namespace {

// Aiming, taunting and switching units leave a purchase running.
bool is_idle(const InputSnapshot& input) {
  return !input.is_moving() && !input.attack_button && !input.special_slot && !input.space_pressed &&
         !input.space_held && !input.shift_held && !input.super_activate;
}

void interrupt_purchases(PvpCampaignSimState& campaign, std::span<const InputSnapshot> inputs) {
  for (const InputSnapshot& input : inputs) {
    if (!is_idle(input) && !campaign.respawn_timers.contains(input.player_id))
      campaign.buy_channels.erase(input.player_id);
  }
}

// A unit's order to itself never replaces one that a teammate gave it.
void give_order(Battle& battle, const std::string& player_id, const AiOrderCommand& command) {
  if (!battle.campaign_mode || !same_team(battle, player_id, command.target)) return;
  OrderedMap<AiOrderState>& orders = battle.campaign().ai_orders;
  const bool commanded = command.target != player_id;
  const AiOrderState* current = orders.find(command.target);
  if (!commanded && current && current->commanded) return;
  orders.insert(command.target, {command.order, commanded, battle.state.frame_number});
}

}  // namespace

void apply_commands(Battle& battle, std::span<const InputSnapshot> inputs) {
  interrupt_purchases(battle.campaign(), inputs);
  for (const InputSnapshot& input : inputs) {
    if (input.buy_item) buy_pvp_item(battle, input.player_id, *input.buy_item);
    if (input.buy_cancel) battle.campaign().buy_channels.erase(input.player_id);
    if (input.respawn_room) set_pvp_respawn_choice(battle, input.player_id, *input.respawn_room);
    if (input.order_cmd) give_order(battle, input.player_id, *input.order_cmd);
  }
}

}  // namespace game::simulation
