// Buy channels: opening one, keeping it going, and paying for what it delivers.
#include <limits>

#include "game/src/simulation/campaign/phases.hpp"
#include "game/src/simulation/combat/loadout.hpp"
#include "game/src/simulation/deployment.hpp"
#include "game/src/systems/skill_tree.hpp"
#include "game/src/systems/weapon_tables.hpp"

namespace game::simulation {
namespace campaign {
namespace {

constexpr double kLossTolerance = 1e-9;
constexpr double kBreachDamage = 99999.0;
constexpr double kMedkitMs = 2000.0;
constexpr double kEtherRefill = 9999.0;
constexpr double kStimInvulnMs = 1500.0;
constexpr double kStimHeal = 15.0;

bool is_waiting_to_respawn(const Battle& battle, std::string_view unit_id) {
  return battle.campaign().respawn_timers.contains(unit_id);
}

// The unit's build with the node added, when its tree allows that. Materials are the limit here, not skill points.
std::optional<SkillBuild> build_with_node(const Battle& battle, std::string_view unit_id, const std::string& node_id) {
  const BattleUnitConfig* config = battle.unit_configs.find(unit_id);
  const UnitClass unit_class =
      config ? config->unit_class : battle.state.projections.get_unit_class(unit_id).value_or(UnitClass::Operator);
  const SkillBuild* current = get_unit_skill_build(battle, unit_id);
  SkillBuild build = current ? *current : skill_tree::default_build();
  if (!skill_tree::can_buy_node(build, node_id, std::numeric_limits<std::uint32_t>::max(), unit_class))
    return std::nullopt;
  build.purchased_nodes.push_back(node_id);
  return build;
}

bool stands_on_own_ground(const Battle& battle, const ProjectionState& body, TeamId team) {
  if (!body.is_deployed) return false;
  if (const std::string* room_id = battle.campaign().unit_current_room.find(body.tavrin_id))
    return room_owner(battle, *room_id) == team;
  const DungeonRoomDef* room = room_at(battle, position_of(body));
  return room && room_owner(battle, room->id) == team;
}

// Kills the guards of both teams. False when there was nobody to kill.
bool breach(Battle& battle, const std::string& room_id) {
  bool killed = false;
  for (const auto& [guard_id, guarded_room] : battle.campaign().active_enemy_room_ids) {
    if (guarded_room == room_id) killed |= battle.state.enemies.damage_fighter(guard_id, kBreachDamage);
  }
  const DungeonRoomDef* room = find_room(battle, room_id);
  if (killed && room) battle.state.pending_breach_blasts.push_back(blast_over(*room));
  return killed;
}

bool garrison(Battle& battle, const std::string& room_id, TeamId team) {
  const PvpCampaignSimState& state = battle.campaign();
  const bool already_held =
      std::any_of(state.active_enemy_room_ids.begin(), state.active_enemy_room_ids.end(),
                  [&](const auto& guard) { return guard.second == room_id && guards_for(state, guard.first, team); });
  if (already_held || room_owner(battle, room_id) != team) return false;
  deploy_garrison(battle, room_id, team);
  return true;
}

// A unit without an entry has a full reserve.
bool refill_magazines(Battle& battle, std::string_view unit_id) {
  const auto weapon = effective_secondary(battle, unit_id);
  const auto reserve = battle.state.unit_reserve_mags.get(unit_id);
  if (!get_unit_magazine_size(battle, unit_id) || !weapon || !reserve || *reserve >= default_reserve_mags(weapon->type))
    return false;
  return battle.state.unit_reserve_mags.erase(unit_id);
}

// False when the item would do nothing, in which case it is not paid for.
bool deliver_item(Battle& battle, const std::string& unit_id, TeamId team, ShopItemId item) {
  const std::optional<std::string> room_id = battle.campaign().unit_current_room.get(unit_id);
  ProjectionSystem& bodies = battle.state.projections;
  switch (item) {
    case ShopItemId::Breach: return room_id && breach(battle, *room_id);
    case ShopItemId::Garrison: return room_id && garrison(battle, *room_id, team);
    case ShopItemId::Mags: return refill_magazines(battle, unit_id);
    case ShopItemId::Medkit: battle.campaign().medkit_hots.insert(unit_id, kMedkitMs); break;
    case ShopItemId::Ammo: bodies.regen_ether(unit_id, kEtherRefill); break;
    case ShopItemId::Stim:
      bodies.apply_invuln(unit_id, kStimInvulnMs);
      bodies.heal_hp(unit_id, kStimHeal);
      break;
  }
  return true;
}

bool deliver(Battle& battle, const std::string& unit_id, TeamId team, const BuyOffer& offer) {
  if (const auto* shop = offer.as<ShopOffer>()) return deliver_item(battle, unit_id, team, shop->value);
  std::optional<SkillBuild> build = build_with_node(battle, unit_id, std::get<SkillOffer>(offer.variant()).value);
  if (!build) return false;
  set_unit_skill_build(battle, unit_id, std::move(build));
  return true;
}

void complete_purchase(Battle& battle, const std::string& unit_id, const BuyOffer& offer) {
  const auto team = battle.unit_teams.get(unit_id);
  if (!team) return;
  double& materials = battle.campaign().economy->materials(*team);
  const double price = offer_price(offer);
  if (materials < price || !deliver(battle, unit_id, *team, offer)) return;
  materials -= price;
  const Point at = proj_pos(battle, unit_id);
  battle.state.pending_purchase_flashes.push_back({at.x, at.y});
}

// The heart's bleed is the one loss that a buyer is forgiven.
bool is_interrupted(const Battle& battle, const ProjectionState& body, const PvpBuyChannel& channel) {
  const double bled = battle.state.heart_bleed_this_tick.value_or(body.tavrin_id, 0.0);
  return !body.is_deployed || channel.last_hp - bled - kLossTolerance > body.hp + body.bonus_hp ||
         channel.last_ether - kLossTolerance > body.ether;
}

}  // namespace

void advance_buy_channels(Battle& battle) {
  battle.campaign().buy_channels.retain([&](const std::string& unit_id, PvpBuyChannel& channel) {
    const ProjectionState* body = find_body(battle, unit_id);
    if (!body || (!is_waiting_to_respawn(battle, unit_id) && is_interrupted(battle, *body, channel))) return false;
    channel.last_hp = body->hp + body->bonus_hp;
    channel.last_ether = body->ether;
    channel.elapsed_ms += kTickMs;
    if (channel.elapsed_ms < offer_channel_ms(channel.item)) return true;
    complete_purchase(battle, unit_id, channel.item);
    return false;
  });
}

}  // namespace campaign

bool buy_pvp_item(Battle& battle, std::string_view unit_id, std::string_view item) {
  PvpCampaignSimState& state = battle.campaign();
  const auto team = battle.unit_teams.get(unit_id);
  const auto offer = parse_buy_item(item);
  const ProjectionState* body = find_body(battle, unit_id);
  if (!battle.campaign_mode || !state.economy || !team || !offer || !body) return false;
  if (const auto* skill = offer->as<SkillOffer>(); skill && !campaign::build_with_node(battle, unit_id, skill->value))
    return false;
  if (!campaign::is_waiting_to_respawn(battle, unit_id) && !campaign::stands_on_own_ground(battle, *body, *team))
    return false;
  if (state.economy->materials(*team) < offer_price(*offer)) return false;

  const PvpBuyChannel* running = state.buy_channels.find(unit_id);
  if (!running || running->item != *offer) {
    state.buy_channels.insert(unit_id,
                              {.item = *offer, .last_hp = body->hp + body->bonus_hp, .last_ether = body->ether});
  }
  return true;
}

std::vector<PvpBuyProgress> get_pvp_buy_channels(const Battle& battle) {
  std::vector<PvpBuyProgress> channels;
  for (const auto& [unit_id, channel] : battle.campaign().buy_channels) {
    const double total_ms = offer_channel_ms(channel.item);
    const double progress = total_ms > 0.0 ? bounded(channel.elapsed_ms / total_ms, 0.0, 1.0) : 1.0;
    channels.push_back({unit_id, offer_text(channel.item), progress, std::fmax(total_ms - channel.elapsed_ms, 0.0)});
  }
  return channels;
}

}  // namespace game::simulation
