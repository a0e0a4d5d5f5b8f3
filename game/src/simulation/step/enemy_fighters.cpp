#include "game/src/simulation/queries.hpp"
#include "game/src/simulation/step/phases.hpp"

namespace game::simulation {
namespace {

constexpr double kChainSlowFactor = 0.25;
constexpr double kGuardPostRadius = 40.0;  // a guard without an intruder rests this near its room's centre
constexpr double kDoorwayReached = 5.0;
constexpr double kWrongDoorwayCost = 200.0;  // added to the distance of a doorway that leads elsewhere

const DungeonSystem* running_dungeon(const Battle& battle) {
  return battle.dungeon_mode && battle.state.dungeon ? &*battle.state.dungeon : nullptr;
}

// In a dungeon, fighters sleep until their room is activated.
bool may_act(const Battle& battle, const Fighter& fighter) {
  if (!fighter.active) return false;
  if (!running_dungeon(battle)) return true;
  const std::string* room_id = battle.campaign().active_enemy_room_ids.find(fighter.id);
  const std::vector<std::string>& awake = battle.campaign().activated_rooms;
  return room_id && std::ranges::find(awake, *room_id) != awake.end();
}

std::vector<PlayerTargetInfo> visible_units(const Battle& battle) {
  const ProjectionSystem& units = battle.state.projections;
  std::vector<PlayerTargetInfo> targets;
  targets.reserve(units.projections.size());
  for (const auto& [id, body] : units.projections) {
    if (!body.is_deployed) continue;
    targets.push_back(
        {id, battle.unit_teams.get(id), body.x, body.y, body.hp, !battle.campaign_mode && units.active_id == id});
  }
  return targets;
}

CombatAIResult decide(Battle& battle, std::span<const PlayerTargetInfo> targets, Point focus) {
  GameSimulationState& state = battle.state;
  std::vector<Fighter*> acting;
  for (Fighter& fighter : state.enemies.fighters) {
    if (may_act(battle, fighter)) acting.push_back(&fighter);
  }
  std::vector<BulletInfo> rounds;
  if (!acting.empty()) {
    rounds.reserve(state.friendly_projectiles.size());
    for (const FriendlyProjectile& round : state.friendly_projectiles) {
      if (round.active) rounds.push_back({round.x, round.y, round.vx, round.vy});
    }
  }
  const CombatAIView view{rounds, targets, focus, state.arena.state.obstacles, &battle.campaign().garrison_team};
  return state.combat_ai.update(acting, view, kTickMs, state.rng);
}

std::optional<Point> nearest_foe(const Battle& battle, const Fighter& fighter,
                                 std::span<const PlayerTargetInfo> targets) {
  const std::string* team = battle.campaign().garrison_team.find(fighter.id);
  std::optional<Point> nearest;
  double nearest_squared = std::numeric_limits<double>::infinity();
  for (const PlayerTargetInfo& target : targets) {
    if (team && is_team_letter(*team, target.team)) continue;
    const double dx = target.x - fighter.x;
    const double dy = target.y - fighter.y;
    if (const double squared = dx * dx + dy * dy; squared < nearest_squared) {
      nearest = position_of(target);
      nearest_squared = squared;
    }
  }
  return nearest;
}

// Unlike DungeonRoomDef::contains, this leaves out the east and south edges.
bool lies_in(Point point, const DungeonRoomDef& room) {
  return point.x >= room.world_x && point.x < room.world_x + room.width && point.y >= room.world_y &&
         point.y < room.world_y + room.height;
}

std::optional<MoveInput> heading(Point from, Point to, double near_enough) {
  const double away = distance(from, to);
  if (away > near_enough) return MoveInput{(to.x - from.x) / away, (to.y - from.y) / away};
  return std::nullopt;
}

std::optional<MoveInput> head_for_doorway(const DungeonSystem& dungeon, Point from, const std::string& room_id,
                                          Point goal) {
  const std::vector<DungeonRoomDef>& rooms = dungeon.dungeon.rooms;
  const auto goal_room = std::ranges::find_if(rooms, [&](const DungeonRoomDef& room) { return lies_in(goal, room); });
  if (goal_room == rooms.end() || goal_room->id == room_id) return std::nullopt;

  std::optional<Point> best;
  double best_cost = 0.0;
  for (const DoorwayCenter& doorway : dungeon.get_doorway_centers(room_id)) {
    const double cost =
        distance(from, position_of(doorway)) + (doorway.to_room_id == goal_room->id ? 0.0 : kWrongDoorwayCost);
    if (!best || cost < best_cost) {
      best = position_of(doorway);
      best_cost = cost;
    }
  }
  return best ? heading(from, *best, kDoorwayReached) : std::nullopt;
}

// The direction that replaces the AI's when its target is in another room. Campaign guards never leave theirs.
std::optional<MoveInput> navigate_rooms(const Battle& battle, const Fighter& fighter,
                                        std::span<const PlayerTargetInfo> targets) {
  const DungeonSystem* dungeon = running_dungeon(battle);
  const std::string* room_id = battle.campaign().active_enemy_room_ids.find(fighter.id);
  if (!dungeon || !room_id || targets.empty()) return std::nullopt;

  const std::optional<Point> foe = nearest_foe(battle, fighter, targets);
  if (const DungeonRoomDef* post = battle.campaign_mode ? dungeon->find_room(*room_id) : nullptr) {
    if (foe && lies_in(*foe, *post)) return std::nullopt;
    return heading(fighter.position(), post->center(), kGuardPostRadius).value_or(MoveInput{});
  }
  return head_for_doorway(*dungeon, fighter.position(), *room_id, foe.value_or(fighter.position()));
}

void move_fighter(Battle& battle, const AIMovement& movement, std::span<const PlayerTargetInfo> targets) {
  Fighter* fighter = active_fighter(battle, movement.fighter_id);
  if (!fighter) return;
  const MoveInput direction =
      navigate_rooms(battle, *fighter, targets).value_or(MoveInput{movement.dir_x, movement.dir_y});
  double speed = fighter->speed * movement.speed_factor;
  if (battle.state.vampire_chain_slow.value_or(fighter->id, 0.0) > 0.0) speed *= kChainSlowFactor;
  fighter->move_to(battle.state.arena.apply_movement(fighter->position(), direction, kTickMs, speed));
}

}  // namespace

void update_enemy_fighters(Battle& battle, Point focus) {
  const std::vector<PlayerTargetInfo> targets = visible_units(battle);
  const CombatAIResult intents = decide(battle, targets, focus);

  for (const AIMovement& movement : intents.movements) move_fighter(battle, movement, targets);
  separate_bodies(battle);

  for (const AIMeleeIntent& intent : intents.melee_intents) {
    const Fighter* fighter = active_fighter(battle, intent.fighter_id);
    if (!fighter) continue;
    battle.state.melee.start_swing({.source_id = fighter->id,
                                    .source_is_player = false,
                                    .stats = intent.melee_stats.value_or(fighter->def.melee_stats),
                                    .x = fighter->x,
                                    .y = fighter->y,
                                    .angle = intent.angle});
  }
  for (const AIFireIntent& intent : intents.fire_intents) {
    const Fighter* fighter = active_fighter(battle, intent.fighter_id);
    if (fighter)
      battle.state.bullets.start_pattern(intent.pattern_id, fighter->x, fighter->y, intent.target_x, intent.target_y);
  }
}

}  // namespace game::simulation
