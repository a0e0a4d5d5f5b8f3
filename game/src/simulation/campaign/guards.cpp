// The fighters that hold rooms: bought or granted sentries, and the guards and wardens of room cards.
#include <fmt/format.h>

#include "game/src/simulation/campaign/phases.hpp"

namespace game::simulation::campaign {
namespace {

constexpr std::uint32_t kSentriesPerGarrison = 3;

MeleeStats guard_swing(double damage, double cooldown_ms) {
  return {.damage = damage,
          .range = 44.0,
          .arc_width = 0.8,
          .swing_duration = 180.0,
          .cooldown = cooldown_ms,
          .knockback = 10.0};
}

FighterDef sentry() {
  return {.name = "Sentry",
          .hp = 65.0,
          .speed = 130.0,
          .melee_stats = guard_swing(11.0, 480.0),
          .fire_rate = 2000.0,
          .preferred_range = 65.0,
          .melee_threshold = 70.0,
          .dodge_skill = 0.12,
          .aggression = 0.85};
}

// A plain enemy room's guards rush in; those of any other room keep their distance.
FighterDef guard(double level, std::optional<RoomCardType> card) {
  const bool rushes = card == RoomCardType::Pve;
  return {.name = "Guard",
          .hp = 30.0 + 15.0 * level,
          .speed = rushes ? 140.0 : 110.0,
          .melee_stats = rushes ? guard_swing(12.0, 420.0) : guard_swing(10.0, 500.0),
          .fire_rate = 2000.0,
          .preferred_range = rushes ? 60.0 : 100.0,
          .melee_threshold = rushes ? 70.0 : 50.0,
          .dodge_skill = rushes ? 0.1 : 0.2,
          .aggression = rushes ? 0.9 : 0.7};
}

FighterDef warden(double level) {
  const PhaseModifier enraged{.hp_threshold = 0.5,
                              .speed_multiplier = 1.4,
                              .aggression_override = 1.0,
                              .damage_multiplier = 1.3,
                              .recovery_multiplier = 0.8};
  return {.name = "Warden",
          .hp = 400.0 + 80.0 * level,
          .speed = 70.0,
          .melee_stats = {.damage = 20.0 + 4.0 * level,
                          .range = 72.0,
                          .arc_width = 1.0,
                          .swing_duration = 300.0,
                          .cooldown = 700.0,
                          .knockback = 30.0},
          .fire_rate = 99999.0,
          .preferred_range = 50.0,
          .melee_threshold = 90.0,
          .aggression = 0.85,
          .phase_modifiers = std::vector{enraged},
          .frontal_dr = 0.3};
}

// Within the middle 40% of the room each way.
Point random_post(const DungeonRoomDef& room, SeededRng& rng) {
  const double across = rng.next_fraction();
  const double down = rng.next_fraction();
  return {room.world_x + room.width * (0.3 + 0.4 * across), room.world_y + room.height * (0.3 + 0.4 * down)};
}

// A fighter without a team attacks everyone.
void post(Battle& battle, FighterDef def, const std::string& room_id, Point at, std::optional<TeamId> team) {
  PvpCampaignSimState& state = battle.campaign();
  state.active_enemy_room_ids.insert(def.id, room_id);
  if (team) state.garrison_team.insert(def.id, std::string(json::name_of(*team)));
  add_once(state.activated_rooms, room_id);
  battle.state.enemies.add_fighter(std::move(def), at);
}

struct Squad {
  std::string_view id_prefix;
  FighterDef def;
  std::uint32_t count = 0;
  std::optional<TeamId> team;
};

void post_squad(Battle& battle, const std::string& room_id, Squad squad) {
  const DungeonRoomDef* room = find_room(battle, room_id);
  if (!room) return;
  for (std::uint32_t i = 0; i < squad.count; ++i) {
    squad.def.id = fmt::format("{}_{}_{}_{}", squad.id_prefix, room_id, i, battle.state.frame_number);
    post(battle, squad.def, room_id, random_post(*room, battle.state.rng), squad.team);
  }
}

std::optional<RoomCardType> card_in(const Battle& battle, std::string_view room_id) {
  const std::vector<RoomEffect>& effects = *battle.campaign().effects;
  const auto effect = std::ranges::find(effects, room_id, &RoomEffect::room_id);
  return effect == effects.end() ? std::nullopt : std::optional(effect->card_type);
}

}  // namespace

void deploy_garrison(Battle& battle, const std::string& room_id, TeamId team) {
  post_squad(battle, room_id, {"garr", sentry(), kSentriesPerGarrison, team});
}

void spawn_guards(Battle& battle, const std::string& room_id, double level, std::uint32_t count) {
  post_squad(battle, room_id, {"pve", guard(level, card_in(battle, room_id)), count, room_owner(battle, room_id)});
}

void spawn_boss(Battle& battle, const std::string& room_id, double level) {
  const DungeonRoomDef* room = find_room(battle, room_id);
  if (!room) return;
  FighterDef def = warden(level);
  def.id = fmt::format("boss_{}_{}", room_id, battle.state.frame_number);
  post(battle, std::move(def), room_id, room->center(), room_owner(battle, room_id));
}

}  // namespace game::simulation::campaign
