// The order of the campaign's phases, and the small ones among them.
#include "game/src/simulation/campaign/phases.hpp"

namespace game::simulation {
namespace {

constexpr double kMedkitHpPerMs = 0.02;

void show_last_purchases(Battle& battle) {
  for (const ExplosionEvent& blast : battle.state.pending_breach_blasts) battle.result.explosions.push_back(blast);
  for (const PositionEvent& flash : battle.state.pending_purchase_flashes) battle.result.parry_flashes.push_back(flash);
  battle.state.pending_breach_blasts.clear();
  battle.state.pending_purchase_flashes.clear();
}

void heal_from_medkits(Battle& battle) {
  battle.campaign().medkit_hots.retain([&](const std::string& unit_id, double& remaining_ms) {
    if (!living_body(battle, unit_id)) return false;
    battle.state.projections.heal_hp(unit_id, std::fmin(remaining_ms, kTickMs) * kMedkitHpPerMs);
    remaining_ms -= kTickMs;
    return remaining_ms > 0.0;
  });
}

// What was carried over waits until its unit is on the field.
void hand_out_carried_meters(Battle& battle) {
  battle.campaign().carried_super_pending.retain([&](const std::string& unit_id, double carried) {
    ProjectionState* body = deployed_body(battle, unit_id);
    if (body) body->super_meter = std::fmin(carried + body->super_meter, kFullSuperMeter);
    return !body;
  });
  battle.campaign().carried_bonus_pending.retain([&](const std::string& unit_id, const PlayerBonus& bonus) {
    ProjectionState* body = deployed_body(battle, unit_id);
    if (!body) return true;
    body->bonus_hp = bonus.hp;
    body->bonus_hp_max = bonus.max_hp;
    return false;
  });
}

}  // namespace

void update_pvp_campaign(Battle& battle) {
  using namespace campaign;
  const PvpCampaignSimState& state = battle.campaign();
  if (!state.domination || !state.economy || !state.fog || !state.effects) return;

  show_last_purchases(battle);
  advance_buy_channels(battle);
  heal_from_medkits(battle);
  expire_ai_orders(battle);
  advance_respawns(battle);
  track_rooms(battle);
  run_room_auras(battle);
  const DominationUpdateResult control = contest_rooms(battle);
  update_item_spawns(battle);
  update_hunt(battle);
  for (const CaptureEvent& capture : control.captures) break_seal_at(battle, capture.room_id, capture.team);
  battle.state.projections.bonus_absorbed.clear();
  hand_out_carried_meters(battle);
  bleed_hearts(battle);
  end_round_if_decided(battle, control.winner);
}

}  // namespace game::simulation
