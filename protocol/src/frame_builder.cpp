#include "protocol/src/frame_builder.hpp"

#include "game/src/simulation/classes/witch/witch.hpp"
#include "game/src/simulation/combat/verbs.hpp"
#include "game/src/simulation/queries.hpp"
#include "protocol/src/builder/parts.hpp"

namespace protocol {
namespace {

namespace sim = game::simulation;

constexpr double kAimDeadZone = 12.0;

ServerFrameFighter extract_fighter(const sim::Battle& battle, const sim::Fighter& fighter) {
  return {.id = fighter.id,
          .x = fighter.x,
          .y = fighter.y,
          .hp = fighter.hp,
          .max_hp = fighter.max_hp,
          .role = text_of(fighter.def.role),
          .stagger_timer = fighter.stagger_timer,
          .facing_angle = fighter.facing_angle,
          .name = fighter.def.name,
          .juggled = is_juggled(battle, fighter.id)};
}

ServerFrameSwing extract_swing(const sim::MeleeAttack& swing) {
  return {.source_id = swing.source_id,
          .x = swing.x,
          .y = swing.y,
          .angle = swing.angle,
          .arc_width = swing.arc_width,
          .range = swing.range,
          .progress = swing.duration > 0.0 ? swing.elapsed / swing.duration : 1.0,
          .weapon_type = swing.weapon_type.value_or(""),
          .chain_level = text_of(swing.chain_level.value_or(sim::ChainLevel::A)),
          .swing_direction = static_cast<double>(swing.swing_direction),
          .recovering = swing.recovering,
          .frozen = swing.frozen,
          .unblockable = swing.unblockable};
}

std::optional<double> life_fraction(const sim::Battle& battle, const sim::FriendlyProjectile& round) {
  if (round.kind == "heiress_saber_toss" && round.max_age_ms > 0.0) {
    return sim::bounded(round.age / *round.max_age_ms, 0.0, 1.0);
  }
  if (round.kind == "witch_heat_burst" && round.source_id) return witch_heat_burst_power(battle, *round.source_id);
  return std::nullopt;
}

ServerFrameProjectile extract_projectile(const sim::Battle& battle, const sim::FriendlyProjectile& round) {
  return {.x = round.x,
          .y = round.y,
          .vx = round.vx,
          .vy = round.vy,
          .radius = round.radius,
          .bouncy = round.bouncy.value_or(false),
          .is_semtex = round.is_semtex.value_or(false),
          .kind = round.kind,
          .source_id = round.source_id,
          .life_frac = life_fraction(battle, round)};
}

void add_bodies(ServerFrame& frame, const sim::Battle& battle, const OrderedMap<double>& facing) {
  for (const auto& [id, body] : battle.state.projections.projections) {
    frame.units.push_back(extract_unit(battle, body, facing.value_or(id, 0.0)));
    if (battle.state.genei_jin_state.contains(id)) frame.genei_jin_active.push_back(id);
  }
  for (const sim::Fighter& fighter : battle.state.enemies.fighters) {
    if (fighter.active) frame.fighters.push_back(extract_fighter(battle, fighter));
  }
}

void add_objects(ServerFrame& frame, const sim::Battle& battle) {
  const sim::GameSimulationState& state = battle.state;
  for (const sim::MeleeAttack& swing : state.melee.attacks) {
    if (swing.active || swing.recovering) frame.swings.push_back(extract_swing(swing));
  }
  for (const sim::Bullet& bullet : state.bullets.bullets) {
    // A spent bullet stays in the simulation's list for up to 50 ticks.
    if (bullet.active) frame.bullets.push_back({bullet.x, bullet.y, bullet.vx, bullet.vy, bullet.radius});
  }
  for (const sim::FriendlyProjectile& round : state.friendly_projectiles) {
    frame.friendly_projectiles.push_back(extract_projectile(battle, round));
  }
  for (const sim::PlacedEntity& placed : state.class_specials.placements) {
    frame.placements.push_back({placed.id, text_of(placed.type), placed.x, placed.y, placed.owner_id});
  }
  for (const auto& [victim, combo] : state.combo.combos) {
    frame.combos.push_back({victim, combo.attacker, combo.distinct, combo.hits, combo.scale});
  }
  frame.tech_offers = state.combo.tech_windows.keys();
}

ArenaState extract_arena(const sim::GameSimulationState& state) {
  const sim::ArenaState& field = state.arena.state;
  ArenaState arena{.width = field.width, .height = field.height};
  arena.obstacles = converted(field.obstacles, [](const sim::Obstacle& obstacle) {
    return ArenaObstacle{obstacle.x, obstacle.y, obstacle.width, obstacle.height};
  });
  if (state.dungeon) {
    arena.rooms = converted(state.dungeon->dungeon.rooms, [](const sim::DungeonRoomDef& room) {
      return ArenaRoom{room.id, text_of(room.type), room.world_x, room.world_y, room.width, room.height};
    });
  }
  return arena;
}

SpecialFlashEvent extract_flash(const sim::SpecialFlashEvent& flash) {
  return {.x = flash.x,
          .y = flash.y,
          .move_name = flash.move_name,
          .unit_class = text_of(flash.unit_class),
          .special_type = text_of(flash.special_type),
          .attack_angle = flash.attack_angle};
}

}  // namespace

ServerFrameEvents extract_events(const SimTickResult& result) {
  return {.melee_hits = result.melee_hits,
          .explosions = result.explosions,
          .parry_flashes = result.parry_flashes,
          .block_effects = result.block_effects,
          .damage_numbers = result.damage_numbers,
          .deaths = result.deaths,
          .super_activations = converted(result.super_activations,
                                         [](const sim::SuperActivation& super) {
                                           return SuperActivationEvent{super.unit_id, super.unit_class, std::nullopt};
                                         }),
          .directional_impacts = result.directional_impacts,
          .graze_flashes = result.graze_flashes,
          .special_flashes = converted(result.special_flashes, extract_flash),
          .combo_techs = result.combo_techs};
}

ServerFrame extract_server_frame(const GameSimulation& simulation, FrameMeta meta) {
  const sim::Battle& battle = simulation.battle();
  const sim::IndexesInUse indexes(battle);  // a frame asks for every unit's class, among others
  ServerFrame frame{.tick = meta.tick,
                    .timestamp = meta.timestamp,
                    .events = extract_events(battle.result),
                    .active_specials = std::move(meta.active_specials),
                    .input_ack = std::move(meta.input_ack),
                    .battle_ended = battle.state.battle_ended,
                    .match_over = battle.result.match_over,
                    .pre_round_countdown = battle.state.pre_round_countdown,
                    .super_freeze_frames = battle.state.super_freeze_frames};
  // From the state rather than the tick's result, which a load leaves behind.
  if (battle.state.battle_ended) frame.battle_result = battle.state.last_battle_result;
  add_bodies(frame, battle, meta.facing);
  add_objects(frame, battle);
  if (meta.with_arena == WithArena::Yes) frame.arena_state = extract_arena(battle.state);
  if (battle.campaign_mode) frame.pvp_campaign = extract_campaign(battle, meta.tick);
  return frame;
}

void update_facing(OrderedMap<double>& facing, const GameSimulation& simulation,
                   std::span<const InputSnapshot> inputs) {
  for (const InputSnapshot& input : inputs) {
    const sim::ProjectionState* body = find_body(simulation.battle(), input.player_id);
    if (!body) continue;
    const double dx = input.aim_x - body->x;
    const double dy = input.aim_y - body->y;
    if (std::hypot(dx, dy) > kAimDeadZone) facing.insert(input.player_id, std::atan2(dy, dx));
  }
}

void SpecialAnimTracker::update(const SimTickResult& result) {
  for (const sim::SpecialFlashEvent& flash : result.special_flashes) {
    if (flash.unit_id.empty() || flash.anim.empty()) continue;
    const Running* running = running_.find(flash.unit_id);
    const bool continues = running && flash.refresh && running->special.slot == flash.anim;
    const std::optional<std::uint64_t> seq = continues ? running->special.seq : ++casts_;
    running_.insert(flash.unit_id, {{flash.anim, flash.attack_angle, seq}, flash.duration_ms});
  }
  for (const std::string& id : result.deaths) running_.erase(id);
  running_.retain([](const std::string&, Running& running) {
    running.remaining_ms -= sim::kTickMs;
    return running.remaining_ms > 0.0;
  });
}

OrderedMap<ActiveSpecial> SpecialAnimTracker::active_specials() const {
  OrderedMap<ActiveSpecial> specials;
  for (const auto& [id, running] : running_) specials.insert(id, running.special);
  return specials;
}

void FrameRecorder::tick(GameSimulation& simulation, std::span<const InputSnapshot> inputs) {
  update_facing(facing_, simulation, inputs);
  simulation.tick(inputs);
  animations_.update(simulation.tick_result());
}

ServerFrame FrameRecorder::frame(const GameSimulation& simulation, WithArena with_arena) const {
  const std::uint64_t tick = simulation.state().frame_number;
  return extract_server_frame(simulation, {.active_specials = animations_.active_specials(),
                                           .facing = facing_,
                                           .tick = tick,
                                           .timestamp = static_cast<double>(tick) * sim::kTickMs,
                                           .with_arena = with_arena});
}

}  // namespace protocol
