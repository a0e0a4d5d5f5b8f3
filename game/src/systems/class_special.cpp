#include "game/src/systems/class_special.hpp"

#include <algorithm>

#include "game/src/utils/arithmetic.hpp"

namespace game::systems {
namespace {

// For a received placement whose move lacks the member.
constexpr double kMineTriggerRadius = 30.0;
constexpr double kMineBlastRadius = 50.0;
constexpr double kTurretShotsPerSecond = 3.0;
constexpr double kTurretRange = 150.0;
constexpr double kTurretDamage = 6.0;

// Calls `keep` on each element from the last to the first, and removes those that it refuses.
template <class Element, class Keep>
void retain_backwards(std::vector<Element>& elements, Keep keep) {
  for (auto i = std::ssize(elements); i-- > 0;) {
    if (!keep(elements.begin()[i])) elements.erase(elements.begin() + i);
  }
}

// The nearest active enemy strictly within `range`; the first of equals.
const EnemyRef* nearest_enemy(std::span<const EnemyRef> enemies, const PlacedEntity& placed, double range) {
  const EnemyRef* nearest = nullptr;
  for (const EnemyRef& enemy : enemies) {
    const double gap = distance({placed.x, placed.y}, {enemy.x, enemy.y});
    if (enemy.active && gap < range) {
      nearest = &enemy;
      range = gap;
    }
  }
  return nearest;
}

// Whether the poison lives on.
bool age_dot(DotEffect& dot, double dt_ms, ClassSpecialUpdateResult& result) {
  if (!(dot.tick_ms > 0.0)) return false;
  dot.remaining_ms -= dt_ms;
  dot.tick_timer -= dt_ms;
  for (CatchUp rounds; dot.tick_timer <= 0.0 && rounds.next();) {
    result.dot_ticks.push_back({dot.target_id, dot.damage});
    dot.tick_timer += dot.tick_ms;
  }
  return dot.remaining_ms > 0.0;
}

void run_turret(PlacedEntity& turret, double dt_ms, std::span<const EnemyRef> enemies,
                ClassSpecialUpdateResult& result) {
  turret.turret_fire_timer = turret.turret_fire_timer.value_or(0.0) - dt_ms;
  if (*turret.turret_fire_timer > 0.0) return;

  // It reloads even when it finds nothing to shoot.
  turret.turret_fire_timer = 1000.0 / turret.def.turret_fire_rate.value_or(kTurretShotsPerSecond);
  if (const EnemyRef* target = nearest_enemy(enemies, turret, turret.def.turret_range.value_or(kTurretRange))) {
    result.turret_shots.push_back(
        {turret.x, turret.y, target->x, target->y, turret.def.turret_damage.value_or(kTurretDamage)});
  }
}

// Whether the placement lives on.
bool age_placement(PlacedEntity& placed, double dt_ms, std::span<const EnemyRef> enemies,
                   ClassSpecialUpdateResult& result) {
  if (placed.remaining_ms > 0.0) {
    placed.remaining_ms -= dt_ms;
    if (placed.remaining_ms <= 0.0) {
      result.expired_placements.push_back(placed.id);
      return false;
    }
  }
  if (placed.type == PlacementType::Mine &&
      nearest_enemy(enemies, placed, placed.def.trigger_radius.value_or(kMineTriggerRadius))) {
    result.triggered_mines.push_back({placed.id, placed.x, placed.y, placed.def.placement_damage.value_or(0.0),
                                      placed.def.aoe_radius.value_or(kMineBlastRadius)});
    return false;
  }
  if (placed.type == PlacementType::Turret) run_turret(placed, dt_ms, enemies, result);
  return true;
}

}  // namespace

double ClassSpecialSystem::get_cooldown(std::string_view unit_id, SpecialSlot slot) const {
  return cooldowns.value_or(unit_id, {})[slot];
}

void ClassSpecialSystem::start_cooldown(std::string_view unit_id, SpecialSlot slot, UnitClass unit_class) {
  start_cooldown_ms(unit_id, slot, get_special_def(unit_class, slot).cooldown_ms);
}

void ClassSpecialSystem::start_cooldown_ms(std::string_view unit_id, SpecialSlot slot, double ms) {
  if (ms > 0.0) cooldowns[unit_id][slot] = ms;
}

void ClassSpecialSystem::start_movement(const ActiveMovement& movement) {
  movements.insert(movement.unit_id, movement);
}

std::optional<Point> ClassSpecialSystem::get_movement_position(std::string_view unit_id) const {
  const ActiveMovement* move = movements.find(unit_id);
  if (!move) return std::nullopt;
  const double t = std::fmin(move->elapsed / move->duration_ms, 1.0);  // 0 / 0 gives 1
  return Point{move->start_x + t * (move->target_x - move->start_x),
               move->start_y + t * (move->target_y - move->start_y)};
}

void ClassSpecialSystem::add_dot(std::string_view target_id, double damage, double duration_ms, double tick_ms) {
  dots.push_back({std::string(target_id), damage, duration_ms, tick_ms, tick_ms});
}

void ClassSpecialSystem::plant_c4(std::string_view unit_id, Point at) { c4_state.insert(unit_id, {at.x, at.y}); }

std::optional<C4Detonation> ClassSpecialSystem::detonate_c4(std::string_view unit_id) {
  const std::optional<C4Position> charge = c4_state.take(unit_id);
  if (!charge) return std::nullopt;
  std::erase_if(placements, [&](const PlacedEntity& placed) {
    return placed.owner_id == unit_id && placed.type == PlacementType::C4;
  });
  const SpecialMoveDef& def = get_special_def(UnitClass::Striker, SpecialSlot::B);
  return C4Detonation{charge->x, charge->y, *def.placement_damage, *def.aoe_radius};
}

ClassSpecialUpdateResult ClassSpecialSystem::update(double dt_ms, std::span<const EnemyRef> enemies) {
  ClassSpecialUpdateResult result;
  for (auto&& [unit_id, slots] : cooldowns) {
    for (double* remaining : {&slots.a, &slots.b, &slots.c}) {
      if (*remaining > 0.0) *remaining = std::fmax(*remaining - dt_ms, 0.0);
    }
  }
  retain_backwards(dots, [&](DotEffect& dot) { return age_dot(dot, dt_ms, result); });
  retain_backwards(placements, [&](PlacedEntity& placed) { return age_placement(placed, dt_ms, enemies, result); });
  movements.retain([&](const std::string&, ActiveMovement& move) {
    move.elapsed += dt_ms;
    if (move.elapsed < move.duration_ms) return true;
    result.finished_movements.push_back(std::move(move));
    return false;
  });
  return result;
}

}  // namespace game::systems
