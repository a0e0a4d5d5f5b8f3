// Which room each unit is in, and what the rooms do to those who enter or stay.
#include "game/src/simulation/campaign/phases.hpp"
#include "game/src/systems/room_effect.hpp"
#include "game/src/utils/overloaded.hpp"

namespace game::simulation::campaign {
namespace {

constexpr double kFullRefill = 9999.0;

void reveal_room(Battle& battle, TeamId team, std::string_view room_id) {
  add_once(battle.campaign().fog->visible(team), room_id);
}

void flash_on(Battle& battle, std::string_view unit_id) {
  if (const ProjectionState* body = find_body(battle, unit_id)) battle.result.emit_parry_flash(position_of(*body));
}

void take_item(Battle& battle, const room_event::ItemPickup& pickup) {
  ProjectionSystem& bodies = battle.state.projections;
  const std::string& unit_id = pickup.unit_id;
  const double strength = pickup.strength;
  if (pickup.item == RoomCardType::GoldenGun) {
    bodies.heal_hp(unit_id, kFullRefill);
    bodies.regen_ether(unit_id, kFullRefill);
    bodies.apply_invuln(unit_id, 1000.0 + 300.0 * strength);
  } else if (pickup.item == RoomCardType::Weapon) {
    bodies.regen_ether(unit_id, kFullRefill);
    bodies.heal_hp(unit_id, 20.0 + 10.0 * strength);
  } else {
    bodies.apply_invuln(unit_id, 1200.0 + 400.0 * strength);
    bodies.heal_hp(unit_id, 15.0);
  }
  flash_on(battle, unit_id);
}

void teleport(Battle& battle, const room_event::Teleport& jump) {
  const DungeonRoomDef* room = find_room(battle, jump.target_room_id);
  if (!room) return;
  battle.state.projections.move_projection(jump.unit_id, room->center().x, room->center().y);
  battle.campaign().unit_current_room.insert(jump.unit_id, room->id);

  // Arriving uses up the teleporter at the far end too.
  std::vector<RoomEffect>& effects = *battle.campaign().effects;
  const auto far_end = std::ranges::find_if(effects, [&](const RoomEffect& effect) {
    return effect.room_id == room->id && effect.card_type == RoomCardType::Teleport;
  });
  if (far_end != effects.end()) mark_entry(*far_end, jump.unit_id);
  if (const auto team = battle.unit_teams.get(jump.unit_id)) reveal_room(battle, *team, room->id);
  flash_on(battle, jump.unit_id);
}

void detonate(Battle& battle, const room_event::SelfDestructDetonate& blast) {
  for (const auto& [unit_id, body] : battle.state.projections.projections) {
    if (!body.is_deployed || battle.campaign().unit_current_room.get(unit_id) != blast.room_id) continue;
    battle.state.projections.apply_melee_damage(unit_id, blast.damage);
    battle.result.emit_damage_taken(unit_id, position_of(body), blast.damage);
  }
  if (const DungeonRoomDef* room = find_room(battle, blast.room_id))
    battle.result.explosions.push_back(blast_over(*room));
}

void process_room_effect_event(Battle& battle, const RoomEffectEvent& event) {
  using namespace room_event;
  std::visit(Overloaded{
                 [&](const SpawnGuards& guards) { spawn_guards(battle, guards.room_id, guards.level, guards.count); },
                 [&](const SpawnBoss& boss) { spawn_boss(battle, boss.room_id, boss.level); },
                 [&](const ItemPickup& pickup) { take_item(battle, pickup); },
                 [&](const Teleport& jump) { teleport(battle, jump); },
                 [&](const SelfDestructDetonate& blast) { detonate(battle, blast); },
                 [&](const AuraHeal& aura) { battle.state.projections.heal_hp(aura.unit_id, aura.amount); },
                 [&](const AuraEther& aura) { battle.state.projections.regen_ether(aura.unit_id, aura.amount); },
             },
             event);
}

// The first raid on a team's spawn room each round is met by a free garrison.
void defend_spawn_room(Battle& battle, const std::string& room_id, TeamId visitor) {
  const auto home_team = battle.spawn_room_teams.get(room_id);
  if (home_team && home_team != visitor && add_once(battle.campaign().free_garrison_done, room_id)) {
    deploy_garrison(battle, room_id, *home_team);
  }
}

void record_room(Battle& battle, const std::string& unit_id, const std::string& room_id) {
  PvpCampaignSimState& state = battle.campaign();
  const std::string* previous = state.unit_current_room.find(unit_id);
  if (previous && *previous == room_id) return;
  const bool walked_in = previous != nullptr;  // spawning in a room sets nothing off
  state.unit_current_room.insert(unit_id, room_id);

  const auto team = battle.unit_teams.get(unit_id);
  if (!team) return;
  reveal_room(battle, *team, room_id);
  if (!walked_in) return;
  if (const auto event = on_unit_enter_room(*state.effects, room_id, unit_id))
    process_room_effect_event(battle, *event);
  defend_spawn_room(battle, room_id, *team);
}

}  // namespace

void track_rooms(Battle& battle) {
  for (const auto& [unit_id, body] : battle.state.projections.projections) {
    if (!body.is_deployed) continue;
    if (const DungeonRoomDef* room = room_at(battle, position_of(body))) record_room(battle, unit_id, room->id);
  }
}

void run_room_auras(Battle& battle) {
  std::vector<UnitInRoom> units;
  units.reserve(battle.state.projections.projections.size());
  for (const auto& [unit_id, body] : battle.state.projections.projections) {
    if (is_in_the_fight(body)) units.push_back({unit_id, current_room(battle, unit_id), body.hp, body.max_hp});
  }
  for (const RoomEffectEvent& event : tick_auras(*battle.campaign().effects, units, kTickMs))
    process_room_effect_event(battle, event);
}

}  // namespace game::simulation::campaign
