#include "game/src/simulation/combat/verbs.hpp"
#include "game/src/simulation/input/walking.hpp"
#include "game/src/simulation/queries.hpp"
#include "game/src/simulation/step/phases.hpp"

namespace game::simulation {
namespace {

constexpr double kDroppedStaggerMs = 1200.0;  // the most that is left when a juggle's super ends under it

constexpr double kHeavyFighterHp = 400.0;
constexpr double kChainHitMemoryMs = 3000.0;
constexpr std::uint64_t kHitsForFirstShove = 4;  // each later shove takes one more
constexpr std::uint64_t kMostHitsForShove = 8;
constexpr double kShoveRadius = 180.0;
constexpr double kShoveDistance = 150.0;
constexpr double kShoveStaggerMs = 800.0;
constexpr double kShoveCooldownMs = 2500.0;

void drop_from_air(Battle& battle, const std::string& id) {
  if (find_body(battle, id)) {
    CombatState* timers = battle.state.projections.combat_states.find(id);
    if (!timers || !(timers->stagger_timer > kDroppedStaggerMs)) return;
    timers->stagger_timer = kDroppedStaggerMs;
    timers->recovery_timer = 0.0;
  } else if (Fighter* fighter = active_fighter(battle, id)) {
    fighter->stagger_timer = std::fmin(fighter->stagger_timer, kDroppedStaggerMs);
  }
}

bool can_shove(const Fighter& fighter) {
  return fighter.active && fighter.def.hp >= kHeavyFighterHp && fighter.chain_hit_log &&
         fighter.pushback_cooldown.value_or(0.0) <= 0.0 && fighter.stagger_timer <= 0.0;
}

void shove(Battle& battle, Fighter& fighter) {
  ProjectionSystem& units = battle.state.projections;
  for (auto&& [id, body] : units.projections) {
    if (!body.is_deployed || distance(fighter.position(), position_of(body)) > kShoveRadius) continue;
    knock_back(battle, body, angle_to(fighter.position(), position_of(body)), kShoveDistance);
    units.apply_stagger(id, kShoveStaggerMs);
    end_chain(battle, id);
    if (CombatState* timers = units.combat_states.find(id)) timers->heat = 0.0;
  }
  fighter.stagger_timer = 0.0;
  fighter.chain_hit_log.emplace();
  fighter.pushback_cooldown = kShoveCooldownMs;
  fighter.pushback_trigger_count = saturating_add(fighter.pushback_trigger_count.value_or(0), 1);
  battle.result.emit_explosion(fighter.position(), kShoveRadius);
}

// A unit's own recovery does not keep a combo on it going.
bool is_stunned(const Battle& battle, std::string_view id) {
  const ProjectionSystem& units = battle.state.projections;
  if (find_body(battle, id)) return units.is_staggered(id) && !units.is_recovering(id);
  return std::ranges::any_of(battle.state.enemies.fighters, [&](const Fighter& fighter) {
    return fighter.active && fighter.stagger_timer > 0.0 && fighter.id == id;
  });
}

void tech_away(Battle& battle, Fighter& dummy) {
  std::vector<Target> units;
  for (const auto& [id, body] : battle.state.projections.projections) {
    if (living_body(battle, id)) units.push_back({id, position_of(body), TargetKind::Unit});
  }
  const std::optional<Target> nearest = nearest_target(units, dummy.position(), kAnyRange);
  const double angle = nearest ? angle_to(nearest->at, dummy.position()) : 0.0;
  knock_back(battle, dummy, angle, kTechDistance);
  battle.state.enemies.apply_fighter_stagger(dummy.id, kTechRecoveryMs);
  battle.result.combo_techs.push_back({dummy.id, dummy.x, dummy.y, angle});
}

}  // namespace

void update_juggles(Battle& battle) {
  battle.state.juggles.retain([&](const std::string& id, JuggleEntry& juggle) {
    juggle.remaining_ms -= kTickMs;
    if (!entity_pos(battle, id)) return false;
    if (juggle.requires_super && !battle.state.super_buffs.contains(juggle.juggler_id)) {
      drop_from_air(battle, id);
      return false;
    }
    if (juggle.remaining_ms <= 0.0) return false;
    stagger(battle, id, juggle.remaining_ms);
    return true;
  });
}

void shove_away_attackers(Battle& battle) {
  for (Fighter& fighter : battle.state.enemies.fighters) {
    if (!can_shove(fighter)) continue;
    std::erase_if(*fighter.chain_hit_log,
                  [&](const ChainHitEntry& hit) { return battle.now() - hit.time >= kChainHitMemoryMs; });
    const std::uint64_t hits_needed =
        std::min(kHitsForFirstShove + fighter.pushback_trigger_count.value_or(0), kMostHitsForShove);
    if (fighter.chain_hit_log->size() >= hits_needed) shove(battle, fighter);
  }
}

void settle_combos(Battle& battle) {
  ComboSystem& combo = battle.state.combo;
  combo.settle([&](std::string_view id) { return is_stunned(battle, id); }, battle.now());
  if (battle.dummy_mode != DummyMode::Tech) return;
  for (Fighter& fighter : battle.state.enemies.fighters) {
    if (fighter.active && combo.tech_windows.erase(fighter.id)) tech_away(battle, fighter);
  }
}

}  // namespace game::simulation
